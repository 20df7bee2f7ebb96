// The rate screen, scene "SceneRate": the header's next button brings the player here now
// and then before the next level. Five stars; a press on one of the first three thanks the
// player and stays, a press on the fourth or fifth opens the game's store page and goes on
// to the current level at once. Either sets the rate-done flag (ControlData::SetRate), after
// which the header no longer offers the screen. The leave button goes on to the current
// level without setting it.
//
// Objects, by stable name: "rate.card", "rate.title", "rate.text" (mText),
// "rate.star1" .. "rate.star5" (the star buttons, arrImgStar in order),
// "rate.leave" with its label "rate.leaveText" (mTextButton).
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

class RateScene : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrImgStar;       // from the first star
    std::string mSpriteOn = "ui/star_on";      // a lit star
    eng::Text* mText = nullptr;                // the message
    eng::Text* mTextButton = nullptr;          // the leave button's label

    // Bound to the stars, each with its 0-based index. Only the first press counts.
    // Below 3: SetRate, "Thank you very much!" / "CLOSE", stars 0..inStar lit; the screen
    // stays. Otherwise: SetRate, store::openPage(), then the current level's scene.
    void btnStar(int inStar);
    // Bound to the leave button: the current level's scene (the flag stays as it is). Where
    // that scene cannot be loaded, both go to the menu instead.
    void btnCancel();

private:
    void goOn();
    bool isChoose = false;
};

// Builds "SceneRate".
void buildRateScene(eng::Engine& e);
