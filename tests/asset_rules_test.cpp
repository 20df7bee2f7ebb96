// Rules for the SVG art that the renderer cannot check while drawing: a gradient in the
// box's own units (the default) must give its coordinates in percent. Written as plain
// fractions ("0" to "1") the renderer draws the whole shape in the last stop's colour, so
// the picture comes out flat without any error. And a circle is never dashed: the
// rasteriser's dashing of a circle reads memory it never wrote, so stray strokes come and
// go from run to run (seen in level 8's start ring); dashes are drawn as arcs instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
// Every SVG of the assets, path and text.
std::vector<std::pair<std::string, std::string>> svgAssets() {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& f : fs::recursive_directory_iterator(fs::path(ZESTORIA_SOURCE_DIR) / "assets")) {
        if (f.path().extension() != ".svg") continue;
        std::ifstream in(f.path());
        std::stringstream ss;
        ss << in.rdbuf();
        out.emplace_back(f.path().string(), ss.str());
    }
    return out;
}
}  // namespace

TEST(AssetRules, NoCircleIsDashed) {
    const std::regex dashedCircle(R"(<circle\b[^>]*stroke-dasharray)");
    for (const auto& [path, svg] : svgAssets()) EXPECT_FALSE(std::regex_search(svg, dashedCircle)) << path;
}

TEST(AssetRules, BoxGradientsGiveTheirCoordinatesInPercent) {
    const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
    const std::regex fraction(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="-?[0-9]*\.?[0-9]+")");
    const auto svgs = svgAssets();
    for (const auto& [path, svg] : svgs) {
        for (std::sregex_iterator it(svg.begin(), svg.end(), gradient), end; it != end; ++it) {
            const std::string tag = it->str();
            if (tag.find("userSpaceOnUse") != std::string::npos) continue;
            EXPECT_FALSE(std::regex_search(tag, fraction)) << path << ": " << tag;
        }
    }
    EXPECT_GT(svgs.size(), 0u);
}
