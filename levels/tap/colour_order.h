// What the two colour-order levels (scenes 44 and 46) share: a row of round coloured
// buttons to be pressed in an order the picture shows, and the question card at the end of
// that order, which says "Wrong" for a moment after a wrong press, turns into the solved
// picture once the whole order is pressed, and is then the win button.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "levels/level.h"

namespace colour_order {

// The level script of both levels; each level's own class (GS44, GS46) only says how long
// "Wrong" stays. Buttons check no game status: an open panel covers them anyway.
class OrderScript : public eng::Component {
public:
    // Authored.
    eng::Image* mImgWin = nullptr;   // the solved picture; transparent until solved
    eng::Text* mTextWin = nullptr;   // the question label: "?" in play, "Wrong" after a wrong press
    std::vector<int> arrAnswer;      // entry i: the index of the button due i-th
    // Set by code.
    bool isCanWin = false;           // solved
    int inC = 0;                     // right presses so far

    void awake() override;
    void start() override;
    // Bound to the coloured buttons, each passing its own index.
    void btnGames(int inB);
    // Bound to the question card; wins only once solved.
    void btnWin();
    // Puts the question back; called by a delayed call after a wrong press.
    void resetText();

protected:
    explicit OrderScript(float wrongSeconds) : mWrongSeconds(wrongSeconds) {}

private:
    float mWrongSeconds;             // game seconds "Wrong" stays after a wrong press
};

// A button colour; its button is the object "button.<name>" with the sprite
// "i/<scene>_button_<name>".
struct Paint {
    const char* name;
    eng::Color color;
};

// The buttons in a row centred at (0, y), index i for paints[i], bound to btnGames(i).
void buttons(eng::Engine& e, OrderScript* gs, int scene, const std::vector<Paint>& paints, float y);
// The steps of the order in a row at height y: one card each (made by makeStep, which
// returns the card), an arrow after each, and the question card "btn.win" at the end with
// the solved picture (sprite `solved`) on it. Sets the script's mImgWin and mTextWin.
void orderRow(eng::Engine& e, OrderScript* gs, int steps, float y, float stepWidth,
              const std::function<void(int step, eng::Vec2 at)>& makeStep, const std::string& solved);

// Walkthrough of both levels: presses, for every step of the order as the picture shows
// it, the button that step names (readButton turns step i into a button's name), then the
// question card.
void solve(level::Player& p, int steps, const std::function<std::string(int step)>& readButton);

}  // namespace colour_order
