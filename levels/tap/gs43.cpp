// Level 42 — scene GS43: card suits.
//
// The picture: four big playing cards in a row, a club, a spade, a diamond and a heart,
//              each suit painted in a wrong colour.
// The trick:   tap each suit to cycle its colour (black, red, blue, green) until the club
//              and the spade are black and the diamond and the heart are red; a trophy
//              then appears, and tapping it wins.
// Objects:     "suit.0" … "suit.3" (the patches of colour seen through each card's suit,
//              GS43.btnGames(index); their child "card" is the card drawn over them, which
//              takes no hits), "question" (the question label, faded out once solved),
//              "btn.win" (the trophy, GS43.btnWin, see-through until solved), "GS43".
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

class GS43 : public patch::PatchLevel {
public:
    // Authored.
    std::vector<std::string> arrSprite;  // the colours a suit cycles through, in order
    eng::Image* mImgWin = nullptr;       // the solved picture, see-through until solved
    eng::Text* mTextQues = nullptr;      // the question label

    void sendWinOpen() { openWin(mImgWin, mTextQues); }

protected:
    const std::vector<std::string>& pictures() const override { return arrSprite; }
    void solved() override { sendWinOpen(); }
};

// ---- sounds: the level has only the button click.

// ---- scene (canvas units)
const std::vector<std::string> kColours = {"i/43_black", "i/43_red", "i/43_blue", "i/43_green"};
constexpr int kBlack = 0, kRed = 1, kBlue = 2, kGreen = 3;
struct Card { const char* suit; int start; int answer; };
constexpr Card kCards[4] = {{"i/43_club", kRed, kBlack}, {"i/43_spade", kBlue, kBlack},
                            {"i/43_diamond", kBlack, kRed}, {"i/43_heart", kGreen, kRed}};
constexpr eng::Vec2 kCardSize{240, 340};

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0x2f8f5b));   // the green of a card table

    widgets::picture(e, nullptr, "table", {-180, -20}, {1300, 480}, "", eng::Color::rgb(0x277a4d));
    eng::GameObject& question = widgets::label(e, nullptr, "question", {-180, 300}, {1300, 80},
                                               "What colour is each suit?", 56, pal::white);

    auto* gs = e.create("GS43").add<GS43>();
    gs->arrSprite = kColours;
    for (int i = 0; i < 4; ++i) {
        const Card& c = kCards[i];
        eng::GameObject& patch = widgets::image(e, nullptr, "suit." + std::to_string(i),
                                                {-630.f + 300 * float(i), -20}, kCardSize, kColours[size_t(c.start)]);
        widgets::picture(e, &patch, "card", {0, 0}, kCardSize, c.suit);
        colour_help::mark(e, patch, {0, -110}, 64);
        patch.add<eng::Button>()->bind<patch::PatchLevel>(gs, &GS43::btnGames, i);
        gs->arrImg.push_back(patch.get<eng::Image>());
        gs->arrValue.push_back(c.start);    // matches the colour the card shows at start
        gs->arrAnswer.push_back(c.answer);
    }
    eng::GameObject& win = widgets::image(e, nullptr, level::kWin, {660, -20}, {260, 260}, "emoji:🏆",
                                          eng::Color{1, 1, 1, 0});
    win.add<eng::Button>()->bind<patch::PatchLevel>(gs, &GS43::btnWin);
    gs->mImgWin = win.get<eng::Image>();
    gs->mTextQues = question.get<eng::Text>();
}

// ---- walkthrough: reads each card's suit off the table, taps it until it shows the colour
//      the hint gives that suit, then the trophy.
void solve(level::Player& p) {
    for (int i = 0; i < 4; ++i) {
        const std::string patch = "suit." + std::to_string(i);
        const std::string suit = p.obj(patch + "/card").get<eng::Image>()->sprite;
        const bool red = suit == "i/43_diamond" || suit == "i/43_heart";
        const std::string want = red ? "i/43_red" : "i/43_black";
        for (int k = 0; k < 4 && p.obj(patch).get<eng::Image>()->sprite != want; ++k) p.tap(patch);
    }
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs43{.scene = 43, .build = build, .solve = solve};
