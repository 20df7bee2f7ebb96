// Level 45 — scene GS46: letters for colours.
//
// The picture: four wooden letter tiles in a row, joined by arrows: P, O, R, P, ending in a
//              card with a big "?"; below them a purple, a red, a pink and an orange button.
// The trick:   each letter stands for a colour, as the hint says (P pink, R red, O orange):
//              press pink, orange, red, pink. Purple also starts with P, and pressing it
//              for a P turns the "?" into "Wrong" for a moment and starts the order over.
//              The last right press turns the card into a flower, which wins.
// Objects:     "button.purple", "button.red", "button.pink", "button.orange" (buttons 0 … 3,
//              GS46.btnGames(index)), "letter.0" … "letter.3" (the tiles; the letter is the
//              child "label"), "btn.win" (the question card, GS46.btnWin, with the label
//              "question", mTextWin, and the picture "solved", mImgWin), "GS46".
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "levels/tap/colour_order.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts: the ordered presses and the question card (levels/tap/colour_order.h);
//      this level keeps "Wrong" up for 0.3 s and leaves the time scale alone.
class GS46 : public colour_order::OrderScript {
public:
    GS46() : OrderScript(0.3f) {}
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units)
const std::vector<colour_order::Paint> kPaints = {{"purple", eng::Color::rgb(0x8e4fd0)},
                                                   {"red", eng::Color::rgb(0xe83a3a)},
                                                   {"pink", eng::Color::rgb(0xff94c8)},
                                                   {"orange", eng::Color::rgb(0xff8a1d)}};
constexpr const char* kLetters[4] = {"P", "O", "R", "P"};
constexpr float kRowY = 150;
constexpr float kButtonsY = -230;

// The button a letter names, read as the hint reads it.
std::string buttonOf(const std::string& letter) {
    if (letter == "P") return "button.pink";
    if (letter == "R") return "button.red";
    if (letter == "O") return "button.orange";
    return "";
}

int paintIndex(const std::string& button) {
    for (size_t i = 0; i < kPaints.size(); ++i)
        if (button == "button." + std::string(kPaints[i].name)) return int(i);
    return -1;
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xfbe9ef));

    widgets::picture(e, nullptr, "floor", {0, -480}, {1920, 120}, "", eng::Color::rgb(0xf2d3de));
    auto* gs = e.create("GS46").add<GS46>();
    colour_order::orderRow(
        e, gs, 4, kRowY, 180,
        [&](int k, eng::Vec2 at) {
            eng::GameObject& tile = widgets::picture(e, nullptr, "letter." + std::to_string(k), at, {180, 180}, "i/46_tile");
            widgets::label(e, &tile, "label", {0, 6}, {160, 150}, kLetters[k], 110, pal::ink);
        },
        "emoji:🌺");
    for (const char* letter : kLetters) gs->arrAnswer.push_back(paintIndex(buttonOf(letter)));
    colour_order::buttons(e, gs, 46, kPaints, kButtonsY);
}

// ---- walkthrough: reads every tile's letter and presses the colour the hint gives it.
void solve(level::Player& p) {
    colour_order::solve(p, 4, [&](int k) { return buttonOf(p.script<eng::Text>("letter." + std::to_string(k) + "/label").text); });
}

}  // namespace

const level::Definition levels::gs46{.scene = 46, .build = build, .solve = solve};
