// Drawing: hand-made draw lists rendered headless, checked pixel by pixel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>

#include "engine/backend/backend.h"
#include "engine/backend/sdl2/sdl_renderer.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "tests/harness/harness.h"

namespace {

using eng::Color;
using eng::DrawCommand;
using eng::FillMethod;
using eng::HAlign;
using eng::Picture;
using eng::VAlign;
using eng::Vec2;
using Px = Picture::Pixel;

constexpr Px kBlack{0, 0, 0, 255};
constexpr Px kWhite{255, 255, 255, 255};

DrawCommand quad(const std::string& sprite, Vec2 center, Vec2 size, Color color = Color::white()) {
    DrawCommand d{DrawCommand::Quad, {}, {}};
    d.quad.sprite = sprite;
    d.quad.center = center;
    d.quad.size = size;
    d.quad.color = color;
    return d;
}

DrawCommand text(const std::string& s, Vec2 center, Vec2 box, float px, Color color) {
    DrawCommand d{DrawCommand::Text, {}, {}};
    d.text.text = s;
    d.text.center = center;
    d.text.box = box;
    d.text.fontPx = px;
    d.text.color = color;
    return d;
}

bool near(Px a, Px b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string str(Px p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// An asset folder of our own for the duration of a test.
class TempAssets {
public:
    TempAssets() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zestoria-render-XXXXXX").string();
        if (mkdtemp(tmpl.data())) mDir = tmpl;
        std::filesystem::create_directories(mDir / "ui");
        eng::platform::setAssetRoot(mDir.string());
    }
    ~TempAssets() {
        eng::platform::setAssetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    void write(const std::string& rel, const std::string& contents) {
        std::ofstream(mDir / rel, std::ios::binary) << contents;
    }
    std::string dir() const { return mDir.string(); }

private:
    std::filesystem::path mDir;
};

// A headless backend that draws pictures of side x side pixels.
std::unique_ptr<eng::HeadlessBackend> pictureBackend(int side) {
    eng::HeadlessOptions o;
    o.width = o.height = side;
    auto backend = eng::makeHeadlessBackend(o);
    backend->requestPicture(true);
    return backend;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kSize = 200;

    void SetUp() override {
        eng::HeadlessOptions o;
        o.width = o.height = kSize;
        mBackend = eng::makeHeadlessBackend(o);
        mBackend->requestPicture(true);
    }

    Picture render(const std::vector<DrawCommand>& list, Color clear = Color::black()) {
        auto* r = dynamic_cast<eng::SdlRenderer*>(mBackend->renderer());
        if (!r) {
            ADD_FAILURE() << "headless backend has no SdlRenderer";
            return {};
        }
        r->draw(list, clear);
        return r->readPixels();
    }

    std::unique_ptr<eng::HeadlessBackend> mBackend;
};

TEST_F(RenderTest, SolidQuadsCoverTheirPixelsAndBlendByAlpha) {
    // 40x40 centred on (50, 50): pixels 30..69 both ways.
    Picture p = render({quad("", {50, 50}, {40, 40}, Color::rgb(0xff0000)),
                        quad("", {80, 80}, {40, 40}, Color{1, 1, 1, 0.5f}),
                        quad("", {150, 150}, {20, 20}, Color{0.2f, 0.4f, 0.6f, 1}),
                        quad("", {150.7f, 50.2f}, {20, 20}, Color::white())});
    ASSERT_EQ(p.width, kSize);
    EXPECT_TRUE(near(p.at(30, 30), {255, 0, 0, 255})) << str(p.at(30, 30));
    EXPECT_TRUE(near(p.at(59, 59), {255, 0, 0, 255}));
    EXPECT_EQ(p.at(29, 40), kBlack);
    EXPECT_EQ(p.at(40, 29), kBlack);
    // Half-white over red, and over black.
    EXPECT_TRUE(near(p.at(65, 65), {255, 128, 128, 255})) << str(p.at(65, 65));
    EXPECT_TRUE(near(p.at(95, 95), {128, 128, 128, 255})) << str(p.at(95, 95));
    EXPECT_EQ(p.at(100, 100), kBlack);
    EXPECT_TRUE(near(p.at(150, 150), {51, 102, 153, 255})) << str(p.at(150, 150));
    // Off the pixel grid, a quad covers the pixels whose centres it contains: x 140.7..160.7
    // is pixels 141..160, y 40.2..60.2 is pixels 40..59.
    EXPECT_EQ(p.at(140, 50), kBlack);
    EXPECT_EQ(p.at(141, 50), kWhite);
    EXPECT_EQ(p.at(160, 50), kWhite);
    EXPECT_EQ(p.at(161, 50), kBlack);
    EXPECT_EQ(p.at(150, 39), kBlack);
    EXPECT_EQ(p.at(150, 40), kWhite);
    EXPECT_EQ(p.at(150, 59), kWhite);
    EXPECT_EQ(p.at(150, 60), kBlack);
}

TEST_F(RenderTest, PlainColourAsATintedTexelIsTheSameAsAFill) {
    // What a GPU renderer does for plain rectangles: the same pixels as the software fill,
    // opaque or see-through, on the pixel grid or off it, partly off the output.
    const std::vector<DrawCommand> list{quad("", {60, 60}, {90, 70}, Color::rgb(0xd04020)),
                                        quad("", {90, 80}, {60, 60}, Color{0.1f, 0.8f, 0.4f, 0.5f}),
                                        quad("", {-10, 190}, {80, 40}, Color{1, 1, 1, 0.15f}),
                                        quad("", {150, 50}, {60, 60}, Color{0.3f, 0.2f, 0.9f, 0.8f}),
                                        quad("", {100.4f, 170.6f}, {33.3f, 11.2f}, Color::rgb(0xffffff))};
    auto* r = dynamic_cast<eng::SdlRenderer*>(mBackend->renderer());
    ASSERT_NE(r, nullptr);
    Picture filled = render(list, Color::rgb(0x102030));
    r->drawPlainAsTexel(true);
    Picture texel = render(list, Color::rgb(0x102030));
    r->drawPlainAsTexel(false);
    ASSERT_EQ(filled.width, kSize);
    EXPECT_TRUE(filled.rgba == texel.rgba);
    EXPECT_TRUE(near(texel.at(60, 60), {117, 134, 67, 255})) << str(texel.at(60, 60));  // green half over red
}

TEST_F(RenderTest, FillsKeepTheDocumentedPart) {
    // The quad spans 50..150; dx, dy are pixel centres relative to its centre (y down).
    struct Case {
        const char* name;
        FillMethod fill;
        float amount;
        int origin;
        std::function<bool(float dx, float dy)> kept;
    };
    auto angleCw = [](float dx, float dy) {  // from the top, clockwise on screen
        float a = std::atan2(dx, -dy) * eng::kRad2Deg;
        return a < 0 ? a + 360 : a;
    };
    const std::vector<Case> cases = {
        {"horizontal 0.5 from left", FillMethod::Horizontal, 0.5f, 0, [](float dx, float) { return dx < 0; }},
        {"horizontal 0.25 from right", FillMethod::Horizontal, 0.25f, 1, [](float dx, float) { return dx > 25; }},
        {"vertical 0.25 from bottom", FillMethod::Vertical, 0.25f, 0, [](float, float dy) { return dy > 25; }},
        {"vertical 0.5 from top", FillMethod::Vertical, 0.5f, 1, [](float, float dy) { return dy < 0; }},
        {"radial 0.25 clockwise", FillMethod::Radial, 0.25f, 0, [](float dx, float dy) { return dx > 0 && dy < 0; }},
        {"radial 0.25 counter-clockwise", FillMethod::Radial, 0.25f, 1, [](float dx, float dy) { return dx < 0 && dy < 0; }},
        {"radial 0.125 clockwise", FillMethod::Radial, 0.125f, 0,
         [&](float dx, float dy) { return angleCw(dx, dy) < 45; }},
        {"radial 0.75 clockwise", FillMethod::Radial, 0.75f, 0, [](float dx, float dy) { return !(dx < 0 && dy < 0); }},
        {"radial 0", FillMethod::Radial, 0.f, 0, [](float, float) { return false; }},
        {"none ignores amount", FillMethod::None, 0.f, 0, [](float, float) { return true; }},
    };
    for (const Case& c : cases) {
        DrawCommand d = quad("", {100, 100}, {100, 100}, Color::white());
        d.quad.fill = c.fill;
        d.quad.fillAmount = c.amount;
        d.quad.fillOrigin = c.origin;
        Picture p = render({d});
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = x + 0.5f - 100, dy = y + 0.5f - 100;
                // Leave out pixels within 2 px of an edge of the quad or of the kept part.
                bool edge = std::fabs(std::fabs(dx) - 50) < 2 || std::fabs(std::fabs(dy) - 50) < 2;
                for (float ex : {-2.f, 2.f})
                    for (float ey : {-2.f, 2.f})
                        edge = edge || c.kept(dx, dy) != c.kept(dx + ex, dy + ey);
                if (edge) continue;
                bool inside = std::fabs(dx) < 50 && std::fabs(dy) < 50 && c.kept(dx, dy);
                if (p.at(x, y) != (inside ? kWhite : kBlack)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST_F(RenderTest, RotationIsCounterClockwiseAboutTheCentre) {
    // A 120x10 bar turned 30 degrees: its right end rises on screen.
    DrawCommand bar = quad("", {100, 100}, {120, 10}, Color::white());
    bar.quad.rotation = 30;
    Picture p = render({bar});
    float c = std::cos(30 * eng::kDeg2Rad), s = std::sin(30 * eng::kDeg2Rad);
    EXPECT_EQ(p.at(int(100 + 50 * c), int(100 - 50 * s)), kWhite);
    EXPECT_EQ(p.at(int(100 - 50 * c), int(100 + 50 * s)), kWhite);
    EXPECT_EQ(p.at(int(100 + 50 * c), int(100 + 50 * s)), kBlack);
    EXPECT_EQ(p.at(160, 100), kBlack);

    // A sprite red on its left half, blue on its right: a quarter turn puts red at the bottom.
    TempAssets assets;
    assets.write("ui/halves.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                 "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
                 "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"#0000ff\"/></svg>");
    DrawCommand sprite = quad("ui/halves", {100, 100}, {100, 100});
    sprite.quad.rotation = 90;
    p = render({sprite});
    EXPECT_TRUE(near(p.at(100, 130), {255, 0, 0, 255}, 8)) << str(p.at(100, 130));
    EXPECT_TRUE(near(p.at(100, 70), {0, 0, 255, 255}, 8)) << str(p.at(100, 70));
}

TEST_F(RenderTest, SvgSpritesStretchToTheQuadAndTakeTheTint) {
    TempAssets assets;
    assets.write("ui/two.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" "
                 "viewBox=\"0 0 100 50\" preserveAspectRatio=\"xMidYMid meet\">"
                 "<rect width=\"50\" height=\"50\" fill=\"#ff8000\"/>"
                 "<rect x=\"50\" width=\"50\" height=\"50\" fill=\"#ffffff\"/></svg>");
    auto info = eng::spriteInfo("ui/two");
    ASSERT_TRUE(info.exists) << info.error;
    EXPECT_EQ(info.nativeSize, (Vec2{100, 50}));

    // Drawn at 60x120, twice its native aspect: the colours still reach every corner.
    Picture p = render({quad("ui/two", {50, 100}, {60, 120}),
                        quad("ui/two", {150, 100}, {60, 120}, Color{0.5f, 1, 1, 1}),
                        quad("ui/two", {100, 180}, {40, 20}, Color{1, 1, 1, 0.5f})});
    EXPECT_TRUE(near(p.at(24, 44), {255, 128, 0, 255}, 4)) << str(p.at(24, 44));
    EXPECT_TRUE(near(p.at(24, 155), {255, 128, 0, 255}, 4)) << str(p.at(24, 155));
    EXPECT_TRUE(near(p.at(75, 44), kWhite, 4)) << str(p.at(75, 44));
    EXPECT_TRUE(near(p.at(75, 155), kWhite, 4)) << str(p.at(75, 155));
    EXPECT_EQ(p.at(50, 30), kBlack);
    // Tinted copy: white becomes the tint, orange is multiplied by it.
    EXPECT_TRUE(near(p.at(175, 100), {128, 255, 255, 255}, 4)) << str(p.at(175, 100));
    EXPECT_TRUE(near(p.at(125, 100), {128, 128, 0, 255}, 4)) << str(p.at(125, 100));
    // Half-transparent copy over black.
    EXPECT_TRUE(near(p.at(90, 180), {128, 64, 0, 255}, 4)) << str(p.at(90, 180));
    EXPECT_TRUE(near(p.at(110, 180), {128, 128, 128, 255}, 4)) << str(p.at(110, 180));
}

TEST_F(RenderTest, EmojiDrawInColour) {
    auto info = eng::spriteInfo("emoji:🚗");
    ASSERT_TRUE(info.exists) << info.error;
    EXPECT_EQ(info.nativeSize, (Vec2{128, 128}));
    Picture p = render({quad("emoji:🚗", {100, 100}, {100, 100})});
    int coloured = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Px c = p.at(x, y);
            bool ink = c != kBlack;
            if (ink && (x < 50 || x >= 150 || y < 50 || y >= 150)) ++outside;
            if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80) ++coloured;
        }
    EXPECT_GT(coloured, 1000);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(eng::spriteInfo("emoji:x").exists);
}

// Every emoji the game's code names keeps its whole glyph: no opaque pixel on the raster's
// edge rows or columns (drawn scaled, ink on the edge ends in a hard straight line).
TEST(EmojiRaster, EveryEmojiOfTheGameKeepsAClearBorder) {
    std::set<std::string> emoji;
    const std::regex named("\"emoji:([^\"]+)\"");
    for (const char* dir : {"app", "core", "levels", "services", "ui"})
        for (auto& f : std::filesystem::recursive_directory_iterator(std::filesystem::path(ZESTORIA_SOURCE_DIR) / dir)) {
            if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
            std::ifstream in(f.path());
            std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(code.begin(), code.end(), named), end; it != end; ++it) emoji.insert((*it)[1]);
        }
    ASSERT_GT(emoji.size(), 10u);
    for (const std::string& e : emoji) {
        eng::sdl::Raster r = eng::sdl::renderEmoji(e);
        ASSERT_TRUE(r) << e;
        auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(r.pixels())[y * r.pitch() + x * 4 + 3]; };
        int onEdge = 0;
        for (int i = 0; i < r.w(); ++i) onEdge += (alpha(i, 0) == 255) + (alpha(i, r.h() - 1) == 255);
        for (int i = 0; i < r.h(); ++i) onEdge += (alpha(0, i) == 255) + (alpha(r.w() - 1, i) == 255);
        EXPECT_EQ(onEdge, 0) << e << ": " << r.w() << "x" << r.h();
    }
}

TEST_F(RenderTest, TextStaysInItsBoxAndFollowsAlignment) {
    struct Case {
        HAlign h;
        VAlign v;
    };
    // Box 160x80 centred on (100, 100): x 20..180, y 60..140.
    for (Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle},
                   Case{HAlign::Right, VAlign::Bottom}}) {
        DrawCommand t = text("Zest", {100, 100}, {160, 80}, 28, Color::black());
        t.text.halign = c.h;
        t.text.valign = c.v;
        Picture p = render({t}, Color::white());
        int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (p.at(x, y) != kWhite) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        std::string where = "h" + std::to_string(int(c.h)) + " v" + std::to_string(int(c.v));
        ASSERT_GE(x1, 0) << where << ": nothing drawn";
        EXPECT_GE(x0, 20) << where;
        EXPECT_LT(x1, 180) << where;
        EXPECT_GE(y0, 60) << where;
        EXPECT_LT(y1, 140) << where;
        EXPECT_GT(x1 - x0, 40) << where;  // four letters at 28 px
        float mid = (x0 + x1) / 2.f;
        float midY = (y0 + y1) / 2.f;
        switch (c.h) {
        case HAlign::Left: EXPECT_LT(x0, 26) << where; break;
        case HAlign::Center: EXPECT_NEAR(mid, 100, 4) << where; break;
        case HAlign::Right: EXPECT_GT(x1, 172) << where; break;
        }
        switch (c.v) {
        case VAlign::Top: EXPECT_LT(y0, 72) << where; break;
        case VAlign::Middle: EXPECT_NEAR(midY, 100, 8) << where; break;
        case VAlign::Bottom: EXPECT_GT(y1, 124) << where; break;
        }
    }
}

TEST_F(RenderTest, TextBreaksAtNewlinesAndWrapsAtTheBoxWidth) {
    auto inkRows = [](const Picture& p, int& x0, int& x1) {
        int rows = 0;
        x0 = kSize, x1 = -1;
        for (int y = 0; y < kSize; ++y) {
            bool any = false;
            for (int x = 0; x < kSize; ++x)
                if (p.at(x, y) != kBlack) any = true, x0 = std::min(x0, x), x1 = std::max(x1, x);
            rows += any;
        }
        return rows;
    };
    int x0, x1;
    Picture one = render({text("one line", {100, 100}, {190, 190}, 20, Color::white())});
    int oneRows = inkRows(one, x0, x1);
    Picture two = render({text("one\nline", {100, 100}, {190, 190}, 20, Color::white())});
    EXPECT_GT(inkRows(two, x0, x1), oneRows * 3 / 2);
    Picture wrapped = render({text("a few words that cannot fit", {100, 100}, {80, 190}, 20, Color::white())});
    EXPECT_GT(inkRows(wrapped, x0, x1), oneRows * 3);
    EXPECT_GE(x0, 60);
    EXPECT_LT(x1, 140);
}

TEST_F(RenderTest, MissingAndBrokenSpritesNameTheirFile) {
    TempAssets assets;
    assets.write("ui/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect");
    assets.write("ui/notsvg.svg", "just some words");
    // A broken install: a folder, a link to a device that never ends, a FIFO, and a picture
    // far past any sprite's size, each where a sprite should be.
    const std::string fifo = assets.dir() + "/ui/fifo.svg";
    std::filesystem::create_directory(assets.dir() + "/ui/folder.svg");
    std::filesystem::create_symlink("/dev/zero", assets.dir() + "/ui/endless.svg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    assets.write("ui/vast.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><!--" +
                                    std::string(5 << 20, '-') + "--></svg>");
    struct Case {
        std::string path, file, why;
    };
    EXPECT_TRUE(harness::finishesWithoutHanging(fifo, [&] {
        for (const Case& c : {Case{"ui/missing", "ui/missing.svg", "does not exist"},
                              Case{"ui/broken", "ui/broken.svg", "is not valid SVG"},
                              Case{"ui/notsvg", "ui/notsvg.svg", "is not valid SVG"},
                              Case{"ui/folder", "ui/folder.svg", "is not a regular file"},
                              Case{"ui/endless", "ui/endless.svg", "is not a regular file"},
                              Case{"ui/fifo", "ui/fifo.svg", "is not a regular file"},
                              Case{"ui/vast", "ui/vast.svg", "is larger than"}}) {
            auto info = eng::spriteInfo(c.path);
            EXPECT_FALSE(info.exists) << c.path;
            EXPECT_NE(info.error.find(assets.dir() + "/" + c.file + " " + c.why), std::string::npos) << info.error;
        }
    }));
    auto& named = eng::namedSprites();
    EXPECT_NE(std::find(named.begin(), named.end(), "ui/broken"), named.end());

    // Drawn, a missing sprite is a magenta box, reported once however often it is drawn.
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    Picture p = render({quad("ui/missing", {100, 100}, {50, 50})});
    render({quad("ui/missing", {100, 100}, {50, 50})});
    eng::setLogSink({});
    EXPECT_EQ(p.at(100, 100), (Px{255, 0, 255, 255}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ui/missing.svg"), std::string::npos) << lines[0];
}

// A picture may declare any size; only what lands on the output is drawn, and no raster is
// made larger than the output, so a giant costs no more than the screen.
TEST_F(RenderTest, PicturesFarLargerThanTheOutputDrawOnlyWhatIsOnIt) {
    TempAssets assets;
    assets.write("ui/halves.svg",  // red on the left, blue on the right
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\" viewBox=\"0 0 2 2\">"
                 "<rect width=\"1\" height=\"2\" fill=\"#ff0000\"/><rect x=\"1\" width=\"1\" height=\"2\" fill=\"#0000ff\"/>"
                 "</svg>");
    ASSERT_EQ(eng::spriteInfo("ui/halves").nativeSize, (Vec2{100000, 100000}));
    const Px red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // The output sees a small patch of one half or the other.
    Picture giant = render({quad("ui/halves", {25100, 100}, {100000, 100000})});
    EXPECT_TRUE(near(giant.at(100, 100), red, 4)) << str(giant.at(100, 100));
    giant = render({quad("ui/halves", {-24900, 100}, {100000, 100000})});
    EXPECT_TRUE(near(giant.at(100, 100), blue, 4)) << str(giant.at(100, 100));
    DrawCommand turned = quad("ui/halves", {100, 25100}, {100000, 100000});
    turned.quad.rotation = 90;  // counter-clockwise: the red half below, the blue above
    Picture t = render({turned});
    EXPECT_TRUE(near(t.at(100, 100), blue, 4)) << str(t.at(100, 100));
    // Partly off the output: the part on it is the right part. x -130..170, split at 20.
    Picture part = render({quad("ui/halves", {20, 100}, {300, 300})});
    EXPECT_TRUE(near(part.at(17, 100), red, 4)) << str(part.at(17, 100));
    EXPECT_TRUE(near(part.at(22, 100), blue, 4)) << str(part.at(22, 100));
    EXPECT_TRUE(near(part.at(169, 100), blue, 4)) << str(part.at(169, 100));
    EXPECT_EQ(part.at(171, 100), kBlack);
}

// Turned pictures that cover much of a full-size output, or run off it, are drawn (SDL's
// software renderer crashed filling such a textured triangle whole).
TEST_F(RenderTest, LargeTurnedPicturesDrawOnAFullSizeOutput) {
    TempAssets assets;
    assets.write("ui/halves.svg",  // red on the left, blue on the right
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 2 2\">"
                 "<rect width=\"1\" height=\"2\" fill=\"#ff0000\"/><rect x=\"1\" width=\"1\" height=\"2\" fill=\"#0000ff\"/>"
                 "</svg>");
    eng::HeadlessOptions o;
    o.width = 1920;
    o.height = 1080;
    mBackend = eng::makeHeadlessBackend(o);
    mBackend->requestPicture(true);
    const Px red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    struct Case {
        Vec2 at, size;
        float degrees;
        int probeX, probeY;
        Px colour;
    };
    for (const Case& c : {Case{{2100, 500}, {2000, 2000}, 1, 1500, 500, red},     // off the right edge
                          Case{{960, 540}, {1900, 1060}, 3, 700, 540, red},      // nearly the whole output
                          Case{{-300, 500}, {4000, 300}, -3, 1400, 540, blue},   // a long strip across it
                          Case{{1800, 900}, {2000, 2000}, 45, 1517, 900, red}}) {
        DrawCommand d = quad("ui/halves", c.at, c.size);
        d.quad.rotation = c.degrees;
        Picture p = render({d});
        EXPECT_TRUE(near(p.at(c.probeX, c.probeY), c.colour, 8)) << c.at.x << "," << c.at.y << " turned " << c.degrees;
    }
}

TEST(SpriteCatalogue, ShippedArtIsValidAtItsNativeSize) {
    struct Case {
        const char* path;
        Vec2 size;
    };
    for (const Case& c : {Case{"sandbox/crate", {200, 200}}, Case{"sandbox/star", {200, 200}},
                          Case{"ui/button", {360, 120}}, Case{"ui/panel", {800, 600}}}) {
        auto info = eng::spriteInfo(c.path);
        EXPECT_TRUE(info.exists) << info.error;
        EXPECT_EQ(info.nativeSize, c.size) << c.path;
    }
}

TEST(HeadlessPictures, AreDrawnOnlyWhenAskedAndAreBitIdentical) {
    std::vector<DrawCommand> list = {
        quad("", {320, 180}, {640, 360}, Color::rgb(0x9ed9f0)),
        quad("ui/panel", {200, 180}, {300, 240}),
        quad("sandbox/crate", {450, 120}, {120, 120}),
        quad("emoji:⭐", {560, 280}, {80, 80}),
        text("Zestoria!", {200, 150}, {260, 80}, 40, Color::rgb(0x5a3b1e)),
    };
    list[2].quad.rotation = 17;
    DrawCommand radial = quad("sandbox/star", {450, 280}, {120, 120});
    radial.quad.fill = FillMethod::Radial;
    radial.quad.fillAmount = 0.6f;
    list.push_back(radial);

    std::vector<std::vector<uint8_t>> pictures;
    for (int run = 0; run < 2; ++run) {
        eng::HeadlessOptions o;
        o.width = 640;
        o.height = 360;
        auto backend = eng::makeHeadlessBackend(o);
        EXPECT_EQ(backend->renderer(), nullptr);
        backend->requestPicture(true);
        auto* r = dynamic_cast<eng::SdlRenderer*>(backend->renderer());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->outputSize(), (Vec2{640, 360}));
        for (int frame = 0; frame < 2; ++frame) {
            r->draw(list, Color::black());
            pictures.push_back(r->readPixels().rgba);
        }
        backend->requestPicture(false);
        EXPECT_EQ(backend->renderer(), nullptr);
    }
    ASSERT_EQ(pictures[0].size(), size_t(640 * 360 * 4));
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_TRUE(pictures[i] == pictures[0]) << "picture " << i;
}

}  // namespace

// Rasters kept on disk between runs: a second run reads what the first made, a changed
// picture is made afresh, and a damaged or foreign file is never shown, but made again.
TEST_F(RenderTest, RastersKeptOnDiskAreUsedOnlyWhenTheyMatchTheirPicture) {
    const std::string cache = harness::makeTempDir() + "/sprites";
    eng::platform::setCacheDir(cache);
    auto svg = [](const char* fill) {
        return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                           "<rect width=\"30\" height=\"20\" fill=\"") + fill + "\"/></svg>";
    };
    struct Run {
        Px centre;
        uint64_t rasterised, fromDisk;
    };
    // One launch: a fresh asset folder (so the sprite is read again) holding the picture.
    auto launch = [&](const std::string& picture) {
        TempAssets assets;
        assets.write("ui/card.svg", picture);
        eng::sdl::RasterCounters before = eng::sdl::rasterCounters();
        // An odd width: its rows end inside the hash's eight-byte steps.
        Picture p = render({quad("ui/card", {100, 100}, {121, 81})});
        const eng::sdl::RasterCounters& now = eng::sdl::rasterCounters();
        return Run{p.at(100, 100), now.rasterised - before.rasterised, now.fromDisk - before.fromDisk};
    };
    auto cacheFile = [&] {
        auto names = eng::platform::listDir(cache);
        std::erase_if(names, [](const std::string& n) { return n.find(".tmp") != std::string::npos; });
        return names.size() == 1 ? cache + "/" + names[0] : std::string();
    };
    const Px kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

    Run first = launch(svg("#ff0000"));
    EXPECT_EQ(first.centre, kRed);
    EXPECT_EQ(first.rasterised, 1u);
    const std::string file = cacheFile();
    ASSERT_FALSE(file.empty());
    Run second = launch(svg("#ff0000"));
    EXPECT_EQ(second.centre, kRed);
    EXPECT_EQ(second.rasterised, 0u) << "the second run reads the raster back";
    EXPECT_EQ(second.fromDisk, 1u);

    Run changed = launch(svg("#0000ff"));
    EXPECT_EQ(changed.centre, kBlue) << "a changed picture, not the kept one";
    EXPECT_EQ(changed.rasterised, 1u);

    const std::string good = *eng::platform::readDataFile(file);
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"a pixel changed", good.substr(0, good.size() / 2) + char(good[good.size() / 2] ^ 0x40) +
                                good.substr(good.size() / 2 + 1)},
        {"cut short", good.substr(0, good.size() - 7)},
        {"one byte more", good + "x"},
        {"someone else's file", std::string(good.size(), 'z')},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : damages) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        Run damaged = launch(svg("#ff0000"));
        EXPECT_EQ(damaged.centre, kRed) << what;
        EXPECT_EQ(damaged.rasterised, 1u) << what << ": made again";
        Run after = launch(svg("#ff0000"));
        EXPECT_EQ(after.fromDisk, 1u) << what << ": and written over with a good one";
    }
    eng::platform::setCacheDir("");
    harness::removeTree(cache.substr(0, cache.size() - 8));
}

// The sprites of a frame with no rasters yet are made side by side, and a large one is read
// back from the cache directory a band at a time: the picture is the same as when they are
// made one by one, as when none is kept on disk, and as when all are read back from it.
TEST(SpriteBatch, AFrameLooksTheSameHoweverItsRastersAreMade) {
    TempAssets assets;
    assets.write("ui/sky.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                               "<defs><linearGradient id=\"g\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#9cf\"/>"
                               "<stop offset=\"1\" stop-color=\"#fe9\"/></linearGradient></defs>"
                               "<rect width=\"100\" height=\"100\" fill=\"url(#g)\"/>"
                               "<circle cx=\"70\" cy=\"30\" r=\"20\" fill=\"#fff\" opacity=\"0.6\"/></svg>");
    assets.write("ui/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<circle cx=\"5\" cy=\"5\" r=\"4.5\" fill=\"#c33\"/></svg>");
    assets.write("ui/leaf.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                                "<ellipse cx=\"10\" cy=\"5\" rx=\"9\" ry=\"4\" fill=\"#3a3\"/></svg>");
    constexpr int kSide = 1024;  // the sky's raster is 4 MiB: large enough to go through the disk
    // The dot at 150 and 152 px gets two rasters; at 151 it uses the one made first.
    const std::vector<DrawCommand> frame = {
        quad("ui/sky", {512, 512}, {1024, 1024}), quad("ui/dot", {200, 200}, {150, 150}),
        quad("ui/leaf", {600, 300}, {220, 110}), quad("ui/dot", {400, 600}, {152, 152}),
        quad("ui/dot", {700, 700}, {151, 151}),   quad("ui/leaf", {300, 800}, {40, 20})};
    struct Launch {
        Picture picture;
        uint64_t rasterised, fromDisk;
    };
    // A fresh renderer (no rasters in memory); oneByOne first draws each sprite on its own.
    auto launch = [&](const std::string& cache, bool oneByOne) {
        eng::platform::setCacheDir(cache);
        auto backend = pictureBackend(kSide);
        auto* r = dynamic_cast<eng::SdlRenderer*>(backend->renderer());
        if (!r) return Launch{};
        eng::sdl::RasterCounters before = eng::sdl::rasterCounters();
        if (oneByOne)
            for (const DrawCommand& c : frame) r->draw({c}, Color::black());
        r->draw(frame, Color::black());
        const eng::sdl::RasterCounters& now = eng::sdl::rasterCounters();
        Launch l{r->readPixels(), now.rasterised - before.rasterised, now.fromDisk - before.fromDisk};
        eng::platform::setCacheDir("");
        return l;
    };
    const std::string cache = harness::makeTempDir() + "/sprites";
    Launch reference = launch("", true);
    ASSERT_EQ(reference.picture.width, kSide);
    EXPECT_EQ(reference.rasterised, 5u);
    Launch together = launch("", false);
    EXPECT_EQ(together.rasterised, 5u);
    EXPECT_TRUE(together.picture.rgba == reference.picture.rgba) << "made side by side";
    Launch first = launch(cache, false);
    EXPECT_EQ(first.rasterised, 5u);
    EXPECT_EQ(first.fromDisk, 1u) << "the sky, read back as it is uploaded";
    EXPECT_TRUE(first.picture.rgba == reference.picture.rgba) << "a first launch";
    Launch second = launch(cache, false);
    EXPECT_EQ(second.rasterised, 0u);
    EXPECT_EQ(second.fromDisk, 5u);
    EXPECT_TRUE(second.picture.rgba == reference.picture.rgba) << "everything read back";
    harness::removeTree(cache.substr(0, cache.size() - 8));
}

// On the software renderer a large raster kept in the cache directory is drawn from its file,
// a band of rows at a time, frame after frame, instead of being held as a texture: the same
// pictures as from a texture (opaque and see-through, blended, cut by the output's edge, and
// scaled, which takes a texture after all), and a file that can no longer be read is made
// again within the frame.
TEST(SpriteFile, ALargeRasterDrawnFromItsFileDrawsAsItsTexture) {
    TempAssets assets;
    constexpr int kSide = 1024;
    // Soft round edges (rows of partly covered pixels at every band's seam) over a gradient.
    assets.write("ui/pane.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                "<defs><linearGradient id=\"g\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#9cf\"/>"
                                "<stop offset=\"1\" stop-color=\"#fe9\"/></linearGradient></defs>"
                                "<rect x=\"3\" y=\"3\" width=\"94\" height=\"94\" rx=\"30\" fill=\"url(#g)\"/>"
                                "<circle cx=\"60\" cy=\"40\" r=\"25.3\" fill=\"#fff\" opacity=\"0.6\"/></svg>");
    assets.write("ui/sky.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                               "<rect width=\"100\" height=\"100\" fill=\"#39c\"/>"
                               "<circle cx=\"30\" cy=\"70\" r=\"17.7\" fill=\"#fe9\"/></svg>");
    const std::vector<std::vector<DrawCommand>> frames = {
        {quad("ui/sky", {512, 512}, {1024, 1024}), quad("ui/pane", {500, 520}, {900, 880})},
        {quad("ui/sky", {512, 512}, {1024, 1024}), quad("ui/pane", {500, 520}, {900, 880}, Color{1, 0.8f, 0.9f, 0.5f})},
        {quad("ui/sky", {512, 512}, {1024, 1024}), quad("ui/pane", {300, 900}, {900, 880})},
        {quad("ui/sky", {512, 512}, {1024, 1024}), quad("ui/pane", {500, 520}, {896, 876})},
    };
    auto drawAll = [&](const std::string& cache) {
        eng::platform::setCacheDir(cache);
        auto renderer = eng::makeSoftwareRenderer(kSide, kSide);
        auto* r = dynamic_cast<eng::SdlRenderer*>(renderer.get());
        std::vector<std::vector<uint8_t>> out;
        for (const auto& frame : frames) {
            r->draw(frame, Color::rgb(0x336699));
            out.push_back(r->readPixels().rgba);
        }
        eng::platform::setCacheDir("");
        return out;
    };
    const std::string cache = harness::makeTempDir() + "/sprites";
    const auto reference = drawAll("");  // no cache directory: textures
    ASSERT_EQ(reference.size(), frames.size());
    const char* kWhat[] = {"at their sizes", "tinted, see-through", "cut by the edge", "scaled"};
    for (const char* launch : {"a first launch", "read back"}) {
        const auto got = drawAll(cache);
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(got[i] == reference[i]) << launch << ", " << kWhat[i];
    }

    // A file cut short under a renderer drawing from it: the raster is made again at once.
    eng::platform::setCacheDir(cache);
    auto renderer = eng::makeSoftwareRenderer(kSide, kSide);
    auto* r = dynamic_cast<eng::SdlRenderer*>(renderer.get());
    r->draw(frames[0], Color::rgb(0x336699));
    for (const std::string& name : eng::platform::listDir(cache)) std::ofstream(cache + "/" + name, std::ios::trunc);
    const uint64_t rasterised = eng::sdl::rasterCounters().rasterised;
    r->draw(frames[0], Color::rgb(0x336699));
    EXPECT_TRUE(r->readPixels().rgba == reference[0]) << "made again";
    EXPECT_EQ(eng::sdl::rasterCounters().rasterised - rasterised, 2u);

    // More of them than the files a renderer holds open: the oldest are let go, and read back
    // when drawn again.
    const int kMany = 80;
    for (int i = 0; i < kMany; ++i)
        assets.write("ui/tile" + std::to_string(i) + ".svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "
                     "height=\"10\" rx=\"3\" fill=\"#" + std::to_string(100000 + i * 7919) + "\"/></svg>");
    auto tile = [](int i) { return quad("ui/tile" + std::to_string(i), {300, 300}, {300, 300}); };
    std::vector<uint8_t> firstTile;
    for (int i = 0; i < kMany; ++i) {
        r->draw({tile(i)}, Color::black());
        if (i == 0) firstTile = r->readPixels().rgba;
    }
    const uint64_t fromDisk = eng::sdl::rasterCounters().fromDisk;
    r->draw({tile(0)}, Color::black());
    EXPECT_TRUE(r->readPixels().rgba == firstTile);
    EXPECT_EQ(eng::sdl::rasterCounters().fromDisk - fromDisk, 1u) << "let go, and read back";
    renderer.reset();
    eng::platform::setCacheDir("");
    harness::removeTree(cache.substr(0, cache.size() - 8));
}

// A large raster's texture holds only the part that shows (the box round its visible pixels,
// or one pixel a row where every row is one colour), in memory and in the cache directory;
// drawn, it makes the same picture as the whole raster. Each sprite has a twin with faint
// specks at its corners (so its texture is the whole raster); the pictures are compared
// away from the specks.
TEST(SpritePart, ATextureOfItsVisiblePartDrawsAsTheWholeRaster) {
    TempAssets assets;
    constexpr int kSide = 1024;  // 4 MiB rasters: cut, and going through the disk
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"1024\">";
    const std::string specks = "<g fill=\"#fff\" fill-opacity=\"0.05\"><rect width=\"1\" height=\"1\"/>"
                               "<rect x=\"1023\" width=\"1\" height=\"1\"/><rect y=\"1023\" width=\"1\" height=\"1\"/>"
                               "<rect x=\"1023\" y=\"1023\" width=\"1\" height=\"1\"/></g>";
    const std::string stars = "<g fill=\"#ffe98a\"><circle cx=\"400\" cy=\"300\" r=\"6.5\"/>"
                              "<circle cx=\"620\" cy=\"420\" r=\"3.2\"/><path d=\"M500 350 Q500 370 520 370 "
                              "Q500 370 500 390 Q500 370 480 370 Q500 370 500 350 Z\"/></g>";
    std::string bands;
    for (int i = 0; i < 16; ++i)
        bands += "<rect y=\"" + std::to_string(i * 64) + "\" width=\"1024\" height=\"" + std::to_string(1024 - i * 64) +
                 "\" fill=\"#" + std::to_string(102030 + i * 30101) + "\"/>";
    assets.write("ui/stars.svg", head + stars + "</svg>");
    assets.write("ui/stars_whole.svg", head + stars + specks + "</svg>");
    assets.write("ui/bands.svg", head + bands + "</svg>");
    assets.write("ui/bands_whole.svg", head + bands + specks + "</svg>");

    struct Draw {
        const char* what;
        Vec2 at, size;
        float degrees, alpha;
    };
    // The first draw makes the raster; the second, a little smaller, is drawn from it scaled.
    const std::vector<Draw> draws = {{"at its size", {512, 512}, {1024, 1024}, 0, 1},
                                     {"scaled", {500, 520}, {1018, 1020}, 0, 1},
                                     {"see-through", {512, 512}, {1024, 1024}, 0, 0.5f},
                                     {"turned", {512, 512}, {1024, 1024}, 30, 1},
                                     {"moved off the edge", {300, 700}, {1024, 1024}, 0, 1}};
    // ahead: the first draw's rasters made ahead (as while a window opens), all of its draws.
    auto drawAll = [&](const std::string& cache, const std::string& sprite, bool whole, bool ahead = false) {
        eng::platform::setCacheDir(cache);
        auto renderer = eng::makeSoftwareRenderer(kSide, kSide);
        auto* r = dynamic_cast<eng::SdlRenderer*>(renderer.get());
        std::vector<Picture> out;
        std::vector<DrawCommand> list;
        for (const Draw& d : draws) {
            list.push_back(quad(sprite + (whole ? "_whole" : ""), d.at, d.size, Color{1, 1, 1, d.alpha}));
            list.back().quad.rotation = d.degrees;
        }
        if (ahead) r->usePrepared(eng::sdl::PreparedFrame::start(list, kSide, kSide));
        for (const DrawCommand& c : list) {
            r->draw({c}, Color::rgb(0x336699));
            out.push_back(r->readPixels());
        }
        eng::platform::setCacheDir("");
        return out;
    };
    // Pixels of a and b that differ, away from the twin's specks (their spot on the output,
    // turned or not, within a few pixels of any corner of the drawn quad).
    auto differing = [&](const Picture& a, const Picture& b, const Draw& d) {
        float rad = d.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        std::vector<Vec2> corners;
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                float x = sx * d.size.x, y = sy * d.size.y;
                corners.push_back({d.at.x + x * cs + y * sn, d.at.y - x * sn + y * cs});
            }
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                bool speck = std::any_of(corners.begin(), corners.end(), [&](Vec2 c) {
                    return std::abs(c.x - float(x)) < 4 && std::abs(c.y - float(y)) < 4;
                });
                if (!speck && !(a.at(x, y) == b.at(x, y))) ++n;
            }
        return n;
    };
    const std::string cache = harness::makeTempDir() + "/sprites";
    for (const char* sprite : {"ui/stars", "ui/bands"}) {
        std::vector<Picture> whole = drawAll("", sprite, true);
        std::vector<std::pair<std::string, std::vector<Picture>>> cuts = {
            {"made in memory", drawAll("", sprite, false)},
            {"a first launch", drawAll(cache, sprite, false)},
            {"read back from the disk", drawAll(cache, sprite, false)},
            {"made ahead, read back", drawAll(cache, sprite, false, true)},
            {"made ahead", drawAll("", sprite, false, true)}};
        for (auto& [how, pictures] : cuts)
            for (size_t i = 0; i < draws.size(); ++i) {
                ASSERT_EQ(pictures[i].width, kSide) << sprite << ", " << how;
                EXPECT_EQ(differing(pictures[i], whole[i], draws[i]), 0) << sprite << " " << draws[i].what << ", " << how;
            }
        // What is kept on disk is the part: the stars' box, the bands' one pixel a row (a
        // turned draw wants the whole raster, which is kept in its place).
        harness::removeTree(cache);
        {
            eng::platform::setCacheDir(cache);
            pictureBackend(kSide)->renderer()->draw({quad(sprite, {512, 512}, {1024, 1024})}, Color::black());
            eng::platform::setCacheDir("");
        }
        int kept = 0;
        for (const std::string& name : eng::platform::listDir(cache)) {
            auto bytes = eng::platform::readDataFile(cache + "/" + name);
            ASSERT_TRUE(bytes);
            ++kept;
            EXPECT_LT(bytes->size(), size_t(kSide) * kSide * 4 / 4) << name;
        }
        EXPECT_EQ(kept, 1) << sprite;
        harness::removeTree(cache);
    }
    harness::removeTree(cache.substr(0, cache.size() - 8));
}

// A frame's pixels made ahead on a worker thread (as while a window opens) are the pixels the
// renderer makes itself: the picture is byte for byte the same whether they were made ahead
// for this frame, for part of it, for another output size or not at all, on a first launch
// and from the cache directory; what was made ahead is taken, never made again.
TEST(PreparedFrame, AFrameMadeAheadLooksTheSameAsOneMadeInPlace) {
    TempAssets assets;
    assets.write("ui/sky.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                               "<rect width=\"100\" height=\"100\" fill=\"#9cf\"/>"
                               "<circle cx=\"70\" cy=\"30\" r=\"20\" fill=\"#fff\" opacity=\"0.6\"/></svg>");
    assets.write("ui/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<circle cx=\"5\" cy=\"5\" r=\"4.5\" fill=\"#c33\"/></svg>");
    constexpr int kSide = 400;
    DrawCommand disc = quad("", {300, 300}, {90, 60}, Color::rgb(0x3366cc));
    disc.quad.ellipse = true;
    DrawCommand title = text("Lemons\nand limes", {200, 80}, {300, 120}, 40, Color::white());
    title.text.bold = true;
    const std::vector<DrawCommand> frame = {
        quad("ui/sky", {200, 200}, {400, 400}), quad("ui/dot", {100, 300}, {150, 150}), disc,
        quad("ui/dot", {300, 120}, {40, 40}),   quad("emoji:🍋", {80, 80}, {64, 64}), title,
        text("01", {320, 340}, {60, 40}, 24, Color::rgb(0x222222))};
    struct Launch {
        Picture picture;
        uint64_t rasterised, fromDisk, uploads, madeAhead;
    };
    // A fresh renderer (nothing in memory), given what was made ahead of `ahead` at aheadSide.
    auto launch = [&](const std::string& cache, const std::vector<DrawCommand>* ahead, int aheadSide = 400) {
        eng::platform::setCacheDir(cache);
        auto r = eng::makeSoftwareRenderer(kSide, kSide);
        auto* sr = dynamic_cast<eng::SdlRenderer*>(r.get());
        if (!sr) return Launch{};
        eng::sdl::RasterCounters before = eng::sdl::rasterCounters();
        if (ahead) sr->usePrepared(eng::sdl::PreparedFrame::start(*ahead, aheadSide, aheadSide));
        sr->draw(frame, Color::black());
        const eng::sdl::RasterCounters& now = eng::sdl::rasterCounters();
        Launch l{sr->readPixels(), now.rasterised - before.rasterised, now.fromDisk - before.fromDisk,
                 now.uploads - before.uploads, now.madeAhead - before.madeAhead};
        eng::platform::setCacheDir("");
        return l;
    };
    const std::vector<DrawCommand> part = {frame[0], frame[5]};
    const Launch reference = launch("", nullptr);
    ASSERT_EQ(reference.picture.width, kSide);
    EXPECT_EQ(reference.rasterised, 4u) << "the sky, the dot at two sizes, the disc";
    struct Case {
        const char* what;
        const std::vector<DrawCommand>* ahead;
        int aheadSide;
        uint64_t taken;
    };
    // At 300 px the sky's raster is made 300 px wide, not 400: the renderer makes its own.
    for (const Case& c : {Case{"the whole frame", &frame, kSide, 7}, Case{"part of it", &part, kSide, 2},
                          Case{"another output size", &frame, 300, 6}}) {
        Launch l = launch("", c.ahead, c.aheadSide);
        EXPECT_EQ(l.madeAhead, c.taken) << c.what;
        EXPECT_TRUE(l.picture.rgba == reference.picture.rgba) << c.what;
        EXPECT_EQ(l.rasterised, reference.rasterised) << c.what << ": each raster counted once, made once";
        EXPECT_EQ(l.uploads, reference.uploads) << c.what;
    }
    const std::string cache = harness::makeTempDir() + "/sprites";
    Launch first = launch(cache, &frame);
    EXPECT_TRUE(first.picture.rgba == reference.picture.rgba) << "a first launch";
    EXPECT_EQ(first.rasterised, 4u);
    EXPECT_EQ(first.madeAhead, 7u);
    Launch warm = launch(cache, &frame);
    EXPECT_TRUE(warm.picture.rgba == reference.picture.rgba) << "read back from the cache directory";
    EXPECT_EQ(warm.fromDisk, 3u) << "the sky and the dot's two sizes (the disc is not kept)";
    EXPECT_EQ(warm.rasterised, 1u);
    EXPECT_EQ(warm.madeAhead, 7u);
    harness::removeTree(cache.substr(0, cache.size() - 8));
}

// Frame after frame at one size, a sprite is rasterised once; a size that creeps by a pixel
// (an animation) reuses the raster it has, and a size well off gets one of its own. An
// emoji is drawn from its one raster.
TEST_F(RenderTest, ASpriteIsRasterisedOncePerSizeNotPerFrame) {
    TempAssets assets;
    assets.write("ui/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#fff\"/></svg>");
    auto rasterised = [&](std::vector<float> sides) {
        uint64_t before = eng::sdl::rasterCounters().rasterised;
        for (float side : sides) render({quad("ui/dot", {100, 100}, {side, side})});
        return eng::sdl::rasterCounters().rasterised - before;
    };
    EXPECT_EQ(rasterised({40, 40, 40}), 1u);
    EXPECT_EQ(rasterised({110, 110, 110}), 1u);
    EXPECT_EQ(rasterised({180, 181, 180.4f, 40, 110}), 1u);
    EXPECT_EQ(rasterised({120}), 1u);

    // An emoji has one raster, the font's strike, whatever size it is drawn at.
    uint64_t uploads = eng::sdl::rasterCounters().uploads;
    for (float side : {40.f, 90.f, 300.f, 40.f}) render({quad("emoji:🚗", {100, 100}, {side, side})});
    EXPECT_EQ(eng::sdl::rasterCounters().uploads - uploads, 1u);
}

// A quad wholly under an opaque one is not drawn, but its raster is in use all the same: while
// a sprite at a new size each frame fills the renderer's cache past its bound (the oldest
// rasters go), each frame makes that one raster and nothing else; the covered sprite keeps
// its raster, and when the cover goes it shows without being made again.
TEST_F(RenderTest, AQuadUnderAnOpaqueOneKeepsItsRasterWhileTheCacheFills) {
    TempAssets assets;
    assets.write("ui/wall.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                "<rect x=\"-1\" y=\"-1\" width=\"12\" height=\"12\" fill=\"#33aa77\"/></svg>");
    assets.write("ui/under.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                 "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ff0000\"/></svg>");
    assets.write("ui/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#fff\"/></svg>");
    const DrawCommand under = quad("ui/under", {100, 100}, {80, 80});
    auto frame = [&](int i) {  // 600 sizes of the dot: more rasters than the cache keeps
        return render({under, quad("ui/wall", {100, 100}, {200, 200}),
                       quad("ui/dot", {20, 20}, {float(1 + i % 30), float(1 + i / 30)})});
    };
    ASSERT_EQ(frame(0).at(100, 100), (Px{0x33, 0xaa, 0x77, 255})) << "the wall covers it";
    const eng::sdl::RasterCounters before = eng::sdl::rasterCounters();
    for (int i = 1; i < 600; ++i) frame(i);
    const eng::sdl::RasterCounters& now = eng::sdl::rasterCounters();
    EXPECT_EQ(now.rasterised - before.rasterised, 599u) << "a raster let go and made again";
    EXPECT_EQ(now.uploads - before.uploads, 599u);
    const uint64_t uploads = now.uploads;
    Picture p = render({under});
    EXPECT_EQ(eng::sdl::rasterCounters().uploads - uploads, 0u);
    EXPECT_EQ(p.at(100, 100), (Px{255, 0, 0, 255}));
}

// Leaving out what is covered and drawing a texture's quads in a row change no pixel: frames
// of layers, bars, overlapping and separate sprites of two textures, tints, see-through and
// turned quads, discs and texts are the same drawn with those shortcuts and without.
TEST(DrawingShortcuts, ChangeNoPixel) {
    TempAssets assets;
    assets.write("ui/wall.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"9\">"
                                "<rect width=\"16\" height=\"9\" fill=\"#2a6\"/>"
                                "<rect y=\"6\" width=\"16\" height=\"3\" fill=\"#a62\"/></svg>");
    assets.write("ui/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<circle cx=\"5\" cy=\"5\" r=\"4.5\" fill=\"#fd4\" stroke=\"#420\"/></svg>");
    assets.write("ui/ring.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                "<circle cx=\"5\" cy=\"5\" r=\"3.5\" fill=\"none\" stroke=\"#08f\" stroke-width=\"2\"/></svg>");
    auto tinted = [](DrawCommand d, Color c, float rotation = 0) {
        d.quad.color = c;
        d.quad.rotation = rotation;
        return d;
    };
    std::vector<DrawCommand> row;  // the dots and rings of a scoreboard, some overlapping
    for (int i = 0; i < 12; ++i) {
        row.push_back(quad(i % 3 == 2 ? "ui/ring" : "ui/dot", {130.f + i * 34, 90.f + (i % 2) * 12}, {40, 40}));
        row.push_back(quad("ui/ring", {130.f + i * 34, 240}, {30, 30}, Color{1, 1, 1, 0.6f}));
    }
    DrawCommand disc = quad("", {300, 300}, {90, 60}, Color::rgb(0x8844cc));
    disc.quad.ellipse = true;
    std::vector<DrawCommand> scene = {
        quad("ui/dot", {320, 180}, {200, 200}),          // under the wall: not drawn
        text("hidden", {320, 180}, {300, 60}, 30, Color::white()),
        quad("ui/wall", {320, 180}, {640, 360}),         // the background, opaque
        quad("", {60, 180}, {40, 80}, Color::rgb(0xff0000)),  // under the bar
    };
    scene.insert(scene.end(), row.begin(), row.end());
    scene.push_back(text("Zestoria", {320, 160}, {400, 60}, 36, Color::rgb(0x112233)));
    scene.push_back(tinted(quad("ui/dot", {200, 160}, {50, 50}), Color{0.5f, 1, 1, 0.8f}, 30));
    scene.push_back(disc);
    scene.push_back(quad("ui/dot", {480, 300}, {44, 44}));
    scene.push_back(quad("", {320, 330}, {640, 20}, Color{0, 0, 0, 0.5f}));
    scene.push_back(quad("", {50, 180}, {100, 360}, Color::rgb(0x101010)));  // bars
    scene.push_back(quad("", {590, 180}, {100, 360}, Color::rgb(0x101010)));
    std::vector<DrawCommand> bars(scene.begin() + 3, scene.end());  // no wall: the clear shows

    std::vector<std::vector<uint8_t>> pictures[2];
    for (bool shortcuts : {true, false}) {
        eng::HeadlessOptions o;
        o.width = 640;
        o.height = 360;
        auto backend = eng::makeHeadlessBackend(o);
        backend->requestPicture(true);
        auto* r = dynamic_cast<eng::SdlRenderer*>(backend->renderer());
        ASSERT_NE(r, nullptr);
        r->useDrawingShortcuts(shortcuts);
        for (const auto* list : {&scene, &scene, &bars, &row, &scene}) {
            r->draw(*list, Color::rgb(0x305080));
            pictures[shortcuts].push_back(r->readPixels().rgba);
        }
    }
    for (size_t i = 0; i < pictures[0].size(); ++i) EXPECT_TRUE(pictures[0][i] == pictures[1][i]) << "frame " << i;
}

// The cache's bound: the least recently changed of its own files go first; folders and
// every file it does not own stay, and do not count.
TEST(CacheDir, TrimmingRemovesTheOldestOwnFilesUntilTheRestFit) {
    const std::string dir = harness::makeTempDir();
    auto file = [&](const std::string& name, size_t bytes, int ageSeconds) {
        std::ofstream(dir + "/" + name, std::ios::binary) << std::string(bytes, 'x');
        std::filesystem::last_write_time(dir + "/" + name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    auto ours = [](const std::string& name) { return name.rfind("c-", 0) == 0; };
    file("c-old", 100, 300);
    file("c-older", 100, 400);
    file("c-new", 100, 10);
    file("players-oldest", 1000, 900);
    std::filesystem::create_directory(dir + "/c-folder");
    eng::platform::trimDir(dir, 250, ours);
    EXPECT_EQ(eng::platform::listDir(dir), (std::vector<std::string>{"c-folder", "c-new", "c-old", "players-oldest"}));
    eng::platform::trimDir(dir, 0, ours);
    EXPECT_EQ(eng::platform::listDir(dir), (std::vector<std::string>{"c-folder", "players-oldest"}));
    harness::removeTree(dir);
}

// A cache directory that is a folder of the player's (--cache-dir ~/Docs): when the cache
// trims itself, its own oldest raster goes and none of the player's files, however old
// and large they are.
TEST_F(RenderTest, ACacheInAFolderOfThePlayersDeletesNoneOfTheirFiles) {
    TempAssets assets;
    assets.write("ui/cache_dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#0f0\"/></svg>");
    const std::string docs = harness::makeTempDir();
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    // Sparse files: their size counts, no disk is used. Together far past the cache's bound.
    auto bigFile = [&](const std::string& name, std::uintmax_t bytes) {
        std::ofstream(docs + "/" + name, std::ios::binary).put('x');
        std::filesystem::resize_file(docs + "/" + name, bytes);
        std::filesystem::last_write_time(docs + "/" + name, longAgo);
    };
    std::vector<std::string> players;
    for (int i = 1; i <= 12; ++i) {
        players.push_back("thesis-" + std::to_string(i) + ".pdf");
        bigFile(players.back(), std::uintmax_t(10) << 20);
    }
    players.push_back("0123456789abcdef-10x10.argb");  // a name like the cache's, without its prefix
    bigFile(players.back(), std::uintmax_t(10) << 20);
    const std::string stale = "zestoria-sprite2-0123456789abcdef-4000x4000.argb";
    bigFile(stale, std::uintmax_t(200) << 20);

    eng::platform::setCacheDir(docs);
    render({quad("ui/cache_dot", {100, 100}, {40, 40})});
    eng::platform::setCacheDir("");
    std::vector<std::string> left = eng::platform::listDir(docs);
    for (const std::string& name : players) EXPECT_TRUE(std::count(left.begin(), left.end(), name)) << name;
    EXPECT_FALSE(std::count(left.begin(), left.end(), stale)) << "the cache's own old raster is trimmed";
    EXPECT_EQ(left.size(), players.size() + 1) << testing::PrintToString(left) << ": the new raster beside them";
    harness::removeTree(docs);
}
