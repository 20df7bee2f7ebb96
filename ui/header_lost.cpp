// The look of a lost level until its replay: "Try again!", the replay arrow turning, a bar
// filling over the wait.
#include <algorithm>

#include "ui/game_header.h"
#include "ui/header_parts.h"

using namespace header;

namespace {

// The look of a lost level while its replay is coming: the replay arrow turns and a bar
// fills over the wait. On game time, like the replay it waits for.
class LostLook : public widgets::Animation {
public:
    LostLook() { gameTime = true; }
    float seconds = 3;
    eng::Image* bar = nullptr;
    eng::GameObject* arrow = nullptr;
    eng::GameObject* card = nullptr;

private:
    void apply(float age) override {
        if (bar) bar->fillAmount = std::clamp(age / seconds, 0.f, 1.f);
        if (arrow) arrow->setLocalRotation(-age * 200);
        if (card) {
            float t = std::min(age / 0.25f, 1.f);
            float k = 0.85f + 0.15f * (1 - (1 - t) * (1 - t));
            card->setLocalScale({k, k});
        }
    }
};

}  // namespace

// Under the bar, whose back and replay stay at hand, over the level, taking no presses.
void header::buildLostLook(eng::Engine& e, GameHeader* h) {
    eng::GameObject& look = e.createUI("header.lost", {1920, 1080});
    look.rect().stretch = true;
    look.layer = widgets::kLayerHeader - 1;
    look.add<eng::Image>("", eng::Color{0.1f, 0.05f, 0.08f, 0.38f})->raycastTarget = false;
    auto* lost = look.add<LostLook>();
    lost->seconds = kReplayDelay;
    eng::GameObject& card = widgets::picture(e, &look, "lost.card", {0, -20}, {760, 400}, "ui/panel");
    lost->card = &card;
    widgets::label(e, &card, "lost.title", {0, 95}, {700, 120}, "Try again!", 84, widgets::palette::red);
    eng::GameObject& arrow = widgets::picture(e, &card, "lost.arrow", {0, -35}, {120, 120}, "ui/btn_replay");
    lost->arrow = &arrow;
    eng::GameObject& track = widgets::picture(e, &card, "lost.track", {0, -140}, {520, 26}, "",
                                              eng::Color::rgb(0xe6dccb));
    eng::GameObject& bar = widgets::picture(e, &track, "lost.bar", {0, 0}, {520, 26}, "", widgets::palette::red);
    bar.rect().stretch = true;
    bar.get<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
    lost->bar = bar.get<eng::Image>();
    look.setActive(false);
    h->mLostLook = &look;
}
