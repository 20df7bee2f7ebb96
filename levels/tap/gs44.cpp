// Level 43 — scene GS44: colours, not words.
//
// The picture: four dark cards in a row, joined by arrows, each with a colour's name
//              written in the ink of another colour (BLUE in yellow, GREEN in red, RED in
//              blue, YELLOW in green), ending in a card with a big "?"; below them a red, a
//              yellow, a green and a blue button.
// The trick:   press the buttons in the order of the inks, not of the words: yellow, red,
//              blue, green. A wrong press turns the "?" into "Wrong" for a second and starts
//              the order over; the last right press turns the card into a palette, which wins.
// Objects:     "button.red", "button.yellow", "button.green", "button.blue" (buttons 0 … 3,
//              GS44.btnGames(index)), "word.0" … "word.3" (the cards; the word is the child
//              "label"), "btn.win" (the question card, GS44.btnWin, with the label
//              "question", mTextWin, and the picture "solved", mImgWin), "GS44".
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "levels/tap/colour_order.h"
#include "ui/colour_help.h"
#include "ui/widgets.h"

namespace {

// ---- scripts: the ordered presses and the question card (levels/tap/colour_order.h);
//      this level keeps "Wrong" up for a second, and sets the time scale to 1 at its start
//      in case the scene before left it slowed.
class GS44 : public colour_order::OrderScript {
public:
    GS44() : OrderScript(1.0f) {}
    void start() override {
        eng::time().scale = 1;
        OrderScript::start();
    }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units)
const std::vector<colour_order::Paint> kPaints = {{"red", eng::Color::rgb(0xef4b4b)},
                                                   {"yellow", eng::Color::rgb(0xffd23f)},
                                                   {"green", eng::Color::rgb(0x4cbf5e)},
                                                   {"blue", eng::Color::rgb(0x3f8fe0)}};
// Each card: the word written on it and the paint (index into kPaints) of its ink.
struct Word { const char* text; int ink; };
constexpr Word kWords[4] = {{"BLUE", 1}, {"GREEN", 0}, {"RED", 3}, {"YELLOW", 2}};
constexpr float kRowY = 150;
constexpr float kButtonsY = -230;

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xdff1e6));

    widgets::picture(e, nullptr, "floor", {0, -480}, {1920, 120}, "", eng::Color::rgb(0xc6e3cf));
    auto* gs = e.create("GS44").add<GS44>();
    colour_order::orderRow(
        e, gs, 4, kRowY, 260,
        [&](int k, eng::Vec2 at) {
            eng::GameObject& card = widgets::picture(e, nullptr, "word." + std::to_string(k), at, {260, 150}, "i/44_card");
            widgets::label(e, &card, "label", {0, 4}, {240, 120}, kWords[k].text, 44, kPaints[size_t(kWords[k].ink)].color);
            const colour_help::Hue ink = colour_help::hueNamed(kPaints[size_t(kWords[k].ink)].name);
            colour_help::mark(e, card, {0, -46}, 44, [ink] { return ink; });
        },
        "emoji:🎨");
    for (const Word& w : kWords) gs->arrAnswer.push_back(w.ink);
    colour_order::buttons(e, gs, 44, kPaints, kButtonsY);
}

// ---- walkthrough: reads the ink of every card and presses the button of that colour.
void solve(level::Player& p) {
    colour_order::solve(p, 4, [&](int k) {
        eng::Color ink = p.script<eng::Text>("word." + std::to_string(k) + "/label").color;
        for (const auto& paint : kPaints)
            if (paint.color == ink) return "button." + std::string(paint.name);
        return std::string("no paint");
    });
}

}  // namespace

const level::Definition levels::gs44{.scene = 44, .build = build, .solve = solve};
