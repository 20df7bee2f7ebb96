// The header's hint panels (the question, the hint itself, the video offer), the hint of
// every scene, and the operations that open and reveal them.
#include <iterator>

#include "core/control_data.h"
#include "core/control_games.h"
#include "ui/game_header.h"
#include "ui/header_parts.h"

using namespace header;

namespace {

// Scene numbers 1 to 46; 28 is not a scene of the game.
const char* const kHints[] = {
    nullptr,
    "Move the car to the right.",
    "Pull up the chains.",
    "Move the dark clouds.",
    "Rang the doorbell.",
    "Lift up the cups.",
    "Touch the train.",
    "Touch to control the car.",
    "Follow the path to open the elevator door.",
    "Touch to detonate all bombs in order.",
    "Touch the musician to complete the notes.",
    "The word PLAY.",
    "Open all eggs.",
    "Touch the dots with numbers from large to small.",
    "Move the Knight to all chess board tiles.",
    "Poke bottles.",
    "Touch the screw to remove it.",
    "Traffic light.",
    "Touch to detonate the bomb.",
    "Flush water to clean the toilet.",
    "Flush hot water.",
    "Make all emoji change color in the direction of the eye.",
    "Move the balls into the bucket of water.",
    "Move the moon down.",
    "Move the white circle and the black triangle into the concrete mixer.",
    "Choose the right hats for the characters.",
    "Rotate the pieces.",
    "Pumping balloons.",
    nullptr,
    "Touch the pieces to change positions.",
    "Touch the pieces to move it.",
    "Drink the strawberry juice from the cup on the left.",
    "Use a pin to burst all the balloons.",
    "Use a plunger to unclog the toilet.",
    "Turn on 6 lights.",
    "Turn on all the lights in the direction of the arrow.",
    "Spin the wheel with 2 buttons.",
    "Monsters eye.",
    "Find the black triangle and drag it onto the white circle.",
    "Turn on 4 lights as directed.",
    "Remove dress on female icon.",
    "Delete number 5 on the traffic sign.",
    "Yellow + Red = Orange, Red + Blue = Purple, Blue + Yellow = Green.",
    "Club is black, Spade is black, Diamond is red, Heart is red.",
    "Press the button according to the color indicated.",
    "Touch the corners of the paper as directed.",
    "P = Pink, R = Red, O = Orange.",
};

}  // namespace

const char* GameHeader::hintForScene(int scene) {
    if (scene < 1 || scene >= int(std::size(kHints))) return nullptr;
    return kHints[scene];
}

void GameHeader::btnHint() {
    // A lost level shows its loss until the replay: no panel opens over it (and none could
    // slow the replay down or let the level play on when it closed).
    if (ControlGames::inStatus == ControlGames::GAMES_LOSE) return;
    click();
    isHints = true;
    eng::time().scale = kPanelTimeScale;
    removeTouchMarks();
    int status = ControlData::getLevelStatus(ControlGames::mLevel);
    bool revealed = status == ControlGames::LEVEL_HINT || status == ControlGames::LEVEL_SKIP_AND_HINT ||
                    status == ControlGames::LEVEL_WIN_HINTS;
    bool none = ControlData::mHintAmount <= 0;
    show(mHint, revealed);
    show(mHintQuestion, !revealed && !none);
    show(mHintShop, !revealed && none);
    show(mSkipShop, false);
    show(mSkipQuestion, false);
    if (ControlGames::inStatus == ControlGames::GAMES_PLAY) ControlGames::inStatus = ControlGames::GAMES_PAUSE;
}

void GameHeader::mHintShow() {
    click();
    if (ControlData::mHintAmount <= 0) return;
    ControlData::mHintAmount -= 1;
    ControlData::setLevelStatusHint(ControlGames::mLevel);
    show(mHintShop, false);
    show(mHintQuestion, false);
    show(mHint, true);
    ControlData::setHintAmount();
    refreshCounters();
}

void header::buildHintPanels(eng::Engine& e, GameHeader* h) {
    {
        eng::GameObject& p = offer(e, h, "hintQuestion", "Need a hint?", "ui/hint_bulb", "Use 1 hint to see the hint?");
        boundButton(e, &cardOf(p), "hintQuestion.reveal", kOfferButton, {440, 146}, "ui/button", h,
                    &GameHeader::mHintShow, "Show hint");
        h->mHintQuestion = &p;
    }
    {
        eng::GameObject& p = panel(e, "panel.hint", {1100, 700}, "Hint");
        eng::GameObject& card = cardOf(p);
        decor(e, card, "hint.icon", {-400, 262}, {120, 120}, "ui/hint_bulb");
        h->mHintText = widgets::label(e, &card, "hint.text", {0, 40}, {900, 300}, "", 56, ink, true).get<eng::Text>();
        iconPill(e, &card, "hint.ok", kOfferButton, {360, 136}, "ui/btn_ok", "OK", h, &GameHeader::btnClose);
        closeButton(e, p, "hint.close", h);
        h->mHint = &p;
    }
    h->mHintShop = &videoShop(e, h, "hintShop", "Out of hints", "ui/hint_bulb", "Watch a video for a free hint.");
}
