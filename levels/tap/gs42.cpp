// Level 41 — scene GS42: mixing paints.
//
// The picture: three sums of paint blobs on a sheet of paper: yellow + red = ?,
//              red + blue = ?, blue + yellow = ?, each "?" an empty blob.
// The trick:   tap each empty blob to cycle it through the paints until it shows the colour
//              the two blobs before it make (orange, purple, green); a painter's palette
//              then appears, and tapping it wins.
// Objects:     "mix.0" … "mix.2" (the patches, GS42.btnGames(index)), "question" (the
//              question label, faded out once solved), "btn.win" (the palette, GS42.btnWin,
//              see-through until solved), "GS42" (the level script).
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "levels/tap/patch_level.h"
#include "ui/colour_help.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

class GS42 : public patch::PatchLevel {
public:
    // Authored.
    std::vector<std::string> arrSpri;  // the pictures a patch cycles through, in order
    eng::Image* mWin = nullptr;        // the solved picture, see-through until solved
    eng::Text* mText = nullptr;        // the question label

    void sendWin() { openWin(mWin, mText); }

protected:
    const std::vector<std::string>& pictures() const override { return arrSpri; }
    void solved() override { sendWin(); }
};

// ---- sounds: the level has only the button click.

// ---- scene (canvas units). Each row: paint, "+", paint, "=", the patch.
const std::vector<std::string> kPaints = {"i/42_empty", "i/42_green", "i/42_orange",
                                          "i/42_pink",  "i/42_purple", "i/42_brown"};
constexpr int kOrange = 2, kPurple = 4, kGreen = 1;
struct Sum { const char* a; const char* b; int answer; };
constexpr Sum kSums[3] = {{"i/42_yellow", "i/42_red", kOrange},
                          {"i/42_red", "i/42_blue", kPurple},
                          {"i/42_blue", "i/42_yellow", kGreen}};
constexpr float kRowY[3] = {170, -10, -190};
constexpr float kBlob = 160;

// One row of the sum; returns the patch.
eng::GameObject& sumRow(eng::Engine& e, eng::GameObject& sheet, int row) {
    const float y = kRowY[row] + 40;   // the sheet sits 40 below the canvas centre
    const std::string n = std::to_string(row);
    eng::GameObject& a = widgets::picture(e, &sheet, "paint.a." + n, {-300, y}, {kBlob, kBlob}, kSums[row].a);
    widgets::label(e, &sheet, "plus." + n, {-170, y}, {90, 120}, "+", 96, pal::ink);
    eng::GameObject& b = widgets::picture(e, &sheet, "paint.b." + n, {-40, y}, {kBlob, kBlob}, kSums[row].b);
    widgets::label(e, &sheet, "equals." + n, {90, y}, {90, 120}, "=", 96, pal::ink);
    eng::GameObject& patch = widgets::image(e, &sheet, "mix." + n, {230, y}, {kBlob + 10, kBlob + 10}, kPaints[0]);
    for (eng::GameObject* blob : {&a, &b, &patch}) colour_help::mark(e, *blob, {0, 0}, 60);
    return patch;
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xd8ecf2));

    eng::GameObject& sheet = widgets::picture(e, nullptr, "sheet", {-120, -40}, {900, 640}, "", pal::cream);
    widgets::picture(e, nullptr, "brush", {380, -290}, {150, 150}, "emoji:🖌️");
    eng::GameObject& question = widgets::label(e, nullptr, "question", {-120, 320}, {1300, 80},
                                               "What colour does each pair make?", 52, pal::ink);

    auto* gs = e.create("GS42").add<GS42>();
    gs->arrSpri = kPaints;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& patch = sumRow(e, sheet, i);
        patch.add<eng::Button>()->bind<patch::PatchLevel>(gs, &GS42::btnGames, i);
        gs->arrImg.push_back(patch.get<eng::Image>());
        gs->arrValue.push_back(0);          // every patch starts empty, picture 0
        gs->arrAnswer.push_back(kSums[i].answer);
    }
    eng::GameObject& win = widgets::image(e, nullptr, level::kWin, {640, -40}, {300, 300}, "emoji:🎨",
                                          eng::Color{1, 1, 1, 0});
    win.add<eng::Button>()->bind<patch::PatchLevel>(gs, &GS42::btnWin);
    gs->mWin = win.get<eng::Image>();
    gs->mText = question.get<eng::Text>();
}

// ---- walkthrough: reads each sum off the paper and mixes its two paints by the hint's rules,
//      taps the patch until it shows that paint, then the palette.
std::string mixOf(const std::string& a, const std::string& b) {
    auto is = [&](const char* x, const char* y) { return (a == x && b == y) || (a == y && b == x); };
    if (is("i/42_yellow", "i/42_red")) return "i/42_orange";
    if (is("i/42_red", "i/42_blue")) return "i/42_purple";
    if (is("i/42_blue", "i/42_yellow")) return "i/42_green";
    return "";
}

void solve(level::Player& p) {
    auto sprite = [&](const std::string& name) { return p.obj(name).get<eng::Image>()->sprite; };
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i), patch = "mix." + n;
        const std::string want = mixOf(sprite("paint.a." + n), sprite("paint.b." + n));
        for (int k = 0; k < 6 && sprite(patch) != want; ++k) p.tap(patch);
    }
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs42{.scene = 42, .build = build, .solve = solve};
