// The header's level-complete panel: a trophy, two stars, and the ways on (next, the menu,
// another go).
#include <cmath>
#include <string>

#include "core/control_data.h"
#include "core/control_games.h"
#include "ui/game_header.h"
#include "ui/header_parts.h"

using namespace header;

namespace {

// Bobs an object up and down around where it was placed.
class Bob : public eng::Component {
public:
    float amplitude = 10;   // canvas units
    float period = 1.6f;    // real seconds: the panel opens while the game may be slowed
    void start() override { mBase = gameObject().anchoredPosition(); }
    void update() override {
        mClock += eng::time().unscaledDt;
        float y = amplitude * std::sin(mClock * 2 * eng::kPi / period);
        gameObject().setAnchoredPosition({mBase.x, mBase.y + y});
    }
private:
    eng::Vec2 mBase;
    float mClock = 0;
};

}  // namespace

namespace {
const char* const kLevelTitle = "Level complete!";
}  // namespace

// Made last of the panels, so it lies above a hint panel still open when the win is settled.
// Its card lies above the win's confetti (marks::winBursts, kLayerPanel + 50), which flies
// over the shade and around the card, never over its title or its buttons.
void header::buildCompletePanel(eng::Engine& e, GameHeader* h) {
    using widgets::image;
    eng::GameObject& p = panel(e, "panel.gameover", {1000, 760}, kLevelTitle);
    eng::GameObject& card = cardOf(p);
    card.layer = widgets::kLayerPanel + 60;
    eng::GameObject& glow = image(e, &card, "gameover.glow", {0, 20}, {330, 330}, "", eng::Color{1, 0.85f, 0.3f, 0.35f});
    glow.get<eng::Image>()->ellipse = true;
    glow.get<eng::Image>()->raycastTarget = false;
    card.child("title")->get<eng::Text>()->fontSize = 70;
    decor(e, card, "gameover.trophy", {0, 20}, {250, 250}, "ui/trophy");
    card.child("gameover.trophy")->add<Bob>();
    for (int side : {-1, 1}) {
        std::string name = side < 0 ? "gameover.starLeft" : "gameover.starRight";
        decor(e, card, name, {side * 300.f, 60}, {130, 130}, "ui/star_on");
        card.child(name)->setLocalRotation(-14.f * side);
    }
    iconPill(e, &card, "gameover.next", {0, -250}, {460, 172}, "ui/btn_next", "Next", h, &GameHeader::btnNext);
    // The other ways on from here, beside next: the menu and another go.
    boundButton(e, &card, "gameover.back", {-350, -250}, {130, 130}, "ui/btn_back", h, &GameHeader::btnBack);
    boundButton(e, &card, "gameover.replay", {350, -250}, {130, 130}, "ui/btn_replay", h, &GameHeader::btnReplay);
    // The end of the game's tally, under the trophy.
    widgets::label(e, &card, "gameover.tally", {0, -140}, {940, 50}, "", 38, widgets::palette::orange).setActive(false);
    h->mPanelGameover = &p;
}

void header::showGameComplete(GameHeader& h, bool complete) {
    if (!h.mPanelGameover) return;
    eng::GameObject& card = cardOf(*h.mPanelGameover);
    const int all = ControlGames::LEVEL_AMOUNT;
    card.child("title")->get<eng::Text>()->text =
        complete ? "All " + std::to_string(all) + " levels solved!" : std::string(kLevelTitle);
    eng::GameObject* tally = card.child("gameover.tally");
    tally->setActive(complete);
    tally->get<eng::Text>()->text = std::to_string(ControlData::solvedWithoutHelp()) + " solved without a hint or a skip";
}
