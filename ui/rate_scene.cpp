/*
 * Runs a one-choice rating screen and builds its scene. buildRateScene binds the stars to btnStar
 * by index and hands their images and the texts to RateScene. A low star changes the card in place
 * and starts StarPop on the lit stars; a high one, like the leave button, ends in goOn, which
 * loads the next scene.
 */
#include "ui/rate_scene.h"

#include <algorithm>
#include <cmath>

#include "core/control_data.h"
#include "services/store.h"
#include "ui/widgets.h"

namespace {

// Lit stars swell once, one after another (real time).
class StarPop : public eng::Component {
public:
    float delay = 0;
    void play(float after) {
        delay = after;
        mAge = 0;
        mPlaying = true;
    }
    void update() override {
        if (!mPlaying) return;
        mAge += eng::time().unscaledDt;
        // t stays 0 until mAge passes delay, then reaches 1 in 0.3 s. With delay 0.16, an age of
        // 0.31 gives t = 0.5 and the peak scale 1.3; the half sine brings the scale back to 1 at
        // the end.
        float t = std::clamp((mAge - delay) / 0.3f, 0.f, 1.f);
        float k = 1 + 0.3f * std::sin(t * eng::kPi);
        gameObject().setLocalScale({k, k});
        if (t >= 1) mPlaying = false;
    }
private:
    float mAge = 0;
    bool mPlaying = false;
};

}  // namespace

void RateScene::btnStar(int inStar) {
    // Keeps a second press after a low star from lighting more stars or opening the store.
    if (isChoose) return;
    isChoose = true;
    if (inStar < 3) {
        ControlData::SetRate();
        if (mText) mText->text = "Thank you very much!";
        if (mTextButton) mTextButton->text = "CLOSE";
        for (int i = 0; i <= inStar && i < int(arrImgStar.size()); ++i) {
            arrImgStar[size_t(i)]->sprite = mSpriteOn;
            // Pressing the third star (inStar 2) gives delays of 0, 0.08 and 0.16 s.
            if (auto* pop = arrImgStar[size_t(i)]->gameObject().get<StarPop>()) pop->play(0.08f * float(i));
        }
        return;
    }
    ControlData::SetRate();
    store::openPage();
    goOn();
}

// Not gated by isChoose: after a low star this is the way off the screen.
void RateScene::btnCancel() { goOn(); }

// On to the current level; should its scene fail to load, to the menu rather than nowhere.
void RateScene::goOn() {
    if (!ControlData::sendSceneGames()) static_cast<void>(eng::engine().loadScene("SceneMenu"));
}

void buildRateScene(eng::Engine& e) {
    using namespace widgets;
    e.create("camera").add<eng::Camera>()->background = eng::Color::rgb(0xffe9b8);

    eng::GameObject& bg = image(e, nullptr, "rate.bg", {0, 0}, {1920, 1080}, "ui/menu_bg");
    bg.rect().stretch = true;
    bg.get<eng::Image>()->raycastTarget = false;

    auto* rate = e.create("RateScene").add<RateScene>();

    constexpr eng::Vec2 kCard{1120, 680};
    eng::GameObject& card = image(e, nullptr, "rate.card", {0, -10}, kCard, "ui/panel");
    card.get<eng::Image>()->raycastTarget = false;
    label(e, &card, "rate.title", {0, 240}, {1000, 110}, "Enjoying Zestoria?", 76, palette::orange);
    rate->mText = label(e, &card, "rate.text", {0, 125}, {980, 90},
                        "Tap a star to tell us how you like it!", 44, palette::ink, false)
                      .get<eng::Text>();
    for (int i = 0; i < 5; ++i) {
        eng::GameObject& star = button(e, &card, "rate.star" + std::to_string(i + 1),
                                       {float(i - 2) * 180, -25}, {160, 160}, "ui/star_off");
        star.get<eng::Button>()->bind(rate, &RateScene::btnStar, i);
        star.add<StarPop>();
        // Push order must match the bound index, since btnStar lights arrImgStar[0..inStar].
        rate->arrImgStar.push_back(star.get<eng::Image>());
    }
    eng::GameObject& leave = button(e, &card, "rate.leave", {0, -215}, {420, 120}, "ui/button", "NOT NOW");
    leave.get<eng::Button>()->bind(rate, &RateScene::btnCancel);
    eng::GameObject* leaveLabel = leave.child("label");
    // Renamed only after the lookup, which needs the name widgets::button gives its text.
    leaveLabel->name = "rate.leaveText";
    rate->mTextButton = leaveLabel->get<eng::Text>();
}
