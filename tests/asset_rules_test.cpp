// Rules for the SVG art that the renderer cannot check while drawing: a gradient in the
// box's own units (the default) must give its coordinates in percent. Written as plain
// fractions ("0" to "1") the renderer draws the whole shape in the last stop's colour, so
// the picture comes out flat without any error. And a circle or ellipse is never dashed: the
// rasteriser's dashing of a circle reads memory it never wrote, so stray strokes come and
// go from run to run (seen in level 8's start ring); dashes are drawn as arcs instead. And
// a sprite draws inside its own picture: a shape, stroke or shadow past the viewBox is cut
// off flat where the picture ends. A picture cut on purpose says so on its root: a piece
// of a whole picture (data-cut="piece"), or a picture that fills the screen and runs off
// its edges (data-cut="bleed"). And what is solid stays solid at any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl2/sdl_renderer.h"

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
    const std::regex dashedCircle(R"(<(circle|ellipse)\b[^>]*stroke-dasharray)");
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

TEST(AssetRules, SpritesDrawInsideTheirOwnPicture) {
    // Each sprite is rasterised with its viewBox widened by a quarter on every side; no
    // pixel of the widened ring may show ink (half a pixel of smoothing allowed).
    const std::regex root(R"(<svg\b[^>]*>)");
    const std::regex viewBox(R"(\bviewBox="\s*([-0-9.eE]+)[ ,]+([-0-9.eE]+)[ ,]+([-0-9.eE]+)[ ,]+([-0-9.eE]+)\s*")");
    const std::regex cut(R"(\bdata-cut=")");
    int checked = 0;
    for (const auto& [path, svg] : svgAssets()) {
        std::smatch tag, box;
        ASSERT_TRUE(std::regex_search(svg, tag, root)) << path;
        const std::string head = tag.str();
        if (std::regex_search(head, cut)) continue;
        ASSERT_TRUE(std::regex_search(head, box, viewBox)) << path << ": no viewBox";
        const float x = std::stof(box[1]), y = std::stof(box[2]), w = std::stof(box[3]), h = std::stof(box[4]);
        const float m = std::max(w, h) / 4;
        const std::string wide = std::to_string(x - m) + " " + std::to_string(y - m) + " " +
                                 std::to_string(w + 2 * m) + " " + std::to_string(h + 2 * m);
        const std::string widened = svg.substr(0, size_t(tag.position())) +
                                    std::regex_replace(head, viewBox, "viewBox=\"" + wide + "\"") +
                                    svg.substr(size_t(tag.position() + tag.length()));
        const float scale = 320 / std::max(w, h);  // pixels per unit of the picture
        const int pw = int(std::lround((w + 2 * m) * scale)), ph = int(std::lround((h + 2 * m) * scale));
        eng::sdl::Raster r = eng::sdl::rasteriseSvg(widened, pw, ph);
        ASSERT_TRUE(r) << path;
        const float sx = float(r.w()) / (w + 2 * m), sy = float(r.h()) / (h + 2 * m);
        const float left = m * sx - 1, right = (m + w) * sx + 1, top = m * sy - 1, bottom = (m + h) * sy + 1;
        // How far past each side (left, top, right, bottom) the ink reaches, in the picture's units.
        float past[4] = {0, 0, 0, 0};
        for (int py = 0; py < r.h(); ++py) {
            const auto* row = static_cast<const uint8_t*>(r.pixels()) + size_t(py) * size_t(r.pitch());
            for (int px = 0; px < r.w(); ++px) {
                if (row[px * 4 + 3] <= 16) continue;
                past[0] = std::max(past[0], (left - float(px)) / sx);
                past[1] = std::max(past[1], (top - float(py)) / sy);
                past[2] = std::max(past[2], (float(px) + 1 - right) / sx);
                past[3] = std::max(past[3], (float(py) + 1 - bottom) / sy);
            }
        }
        EXPECT_TRUE(std::max({past[0], past[1], past[2], past[3]}) < 0.01f)
            << path << " draws past its viewBox by (left, top, right, bottom) " << past[0] << ", " << past[1]
            << ", " << past[2] << ", " << past[3];
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(AssetRules, WhatIsSolidAtItsOwnSizeStaysSolidAtAnySize) {
    // Shapes laid edge to edge (bands of a sky, stripes of a bar) are smoothed one by one, so
    // where their shared edge falls inside a pixel, both cover it only in part and the scene
    // behind shows through as a faint line (seen across level 23's sky). The picture is drawn
    // at whatever size the screen asks for, so each sprite is rasterised at its own size and
    // at two sizes whose pixels fall across its units; a pixel solid two pixels around at its own
    // size must be solid at the others too. The cure: the shape underneath reaches under the
    // next one.
    const std::regex root(R"re(<svg\b[^>]*\bwidth="([0-9.]+)"[^>]*\bheight="([0-9.]+)")re");
    const auto alpha = [](const eng::sdl::Raster& r, int x, int y) {
        return static_cast<const uint8_t*>(r.pixels())[size_t(y) * size_t(r.pitch()) + size_t(x) * 4 + 3];
    };
    int checked = 0;
    for (const auto& [path, svg] : svgAssets()) {
        std::smatch m;
        if (!std::regex_search(svg, m, root)) continue;
        const int w = int(std::lround(std::stof(m[1]))), h = int(std::lround(std::stof(m[2])));
        eng::sdl::Raster own = eng::sdl::rasteriseSvg(svg, w, h);
        ASSERT_TRUE(own) << path;
        const auto solidAround = [&](int x, int y) {
            if (x < 2 || y < 2 || x + 2 >= w || y + 2 >= h) return false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (alpha(own, x + dx, y + dy) != 255) return false;
            return true;
        };
        for (float scale : {0.613f, 0.83f}) {
            const int sw = std::max(1, int(std::lround(float(w) * scale))), sh = std::max(1, int(std::lround(float(h) * scale)));
            eng::sdl::Raster r = eng::sdl::rasteriseSvg(svg, sw, sh);
            ASSERT_TRUE(r) << path;
            std::vector<bool> through(size_t(sw) * size_t(sh));
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    const int ox = int((float(x) + 0.5f) * float(w) / float(sw));
                    const int oy = int((float(y) + 0.5f) * float(h) / float(sh));
                    through[size_t(y) * size_t(sw) + size_t(x)] = alpha(r, x, y) < 250 && solidAround(ox, oy);
                }
            // A line is what shows: a run of kLine such pixels along a row or a column (a lone
            // speck where two thin strokes cross is not one).
            constexpr int kLine = 6;
            const auto runFrom = [&](int x, int y, int dx, int dy) {
                int n = 0;
                while (x < sw && y < sh && through[size_t(y) * size_t(sw) + size_t(x)]) ++n, x += dx, y += dy;
                return n;
            };
            int lines = 0, firstX = 0, firstY = 0;
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x)
                    if (runFrom(x, y, 1, 0) >= kLine || runFrom(x, y, 0, 1) >= kLine)
                        if (lines++ == 0) firstX = x, firstY = y;
            EXPECT_EQ(lines, 0) << path << " at " << sw << "x" << sh << " lets the scene through along a line, first at ("
                                << firstX << ", " << firstY << ")";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
