// Rules for the SVG art that the renderer cannot check while drawing: a gradient in the
// box's own units (the default) must give its coordinates in percent. Written as plain
// fractions ("0" to "1") the renderer draws the whole shape in the last stop's colour, so
// the picture comes out flat without any error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

TEST(AssetRules, BoxGradientsGiveTheirCoordinatesInPercent) {
    namespace fs = std::filesystem;
    const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
    const std::regex fraction(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="-?[0-9]*\.?[0-9]+")");
    int files = 0;
    for (auto& f : fs::recursive_directory_iterator(fs::path(ZESTORIA_SOURCE_DIR) / "assets")) {
        if (f.path().extension() != ".svg") continue;
        ++files;
        std::ifstream in(f.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string svg = ss.str();
        for (std::sregex_iterator it(svg.begin(), svg.end(), gradient), end; it != end; ++it) {
            const std::string tag = it->str();
            if (tag.find("userSpaceOnUse") != std::string::npos) continue;
            EXPECT_FALSE(std::regex_search(tag, fraction)) << f.path().string() << ": " << tag;
        }
    }
    EXPECT_GT(files, 0);
}
