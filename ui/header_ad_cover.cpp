// The ad cover: a dark shade over every panel with three waiting dots, shown while the
// header leaves the level.
#include <cmath>

#include "ui/game_header.h"
#include "ui/header_parts.h"

using namespace header;

namespace {

// The three dots of the ad cover, lighting up in turn. On real time.
class WaitingDots : public eng::Component {
public:
    std::vector<eng::Image*> dots;
    void onShow() override { mClock = 0; }
    void update() override {
        mClock += eng::time().unscaledDt;
        for (size_t i = 0; i < dots.size(); ++i) {
            float phase = mClock * 5.f - float(i) * 0.9f;
            float lit = 0.5f + 0.5f * std::sin(phase);
            dots[i]->color.a = 0.35f + 0.65f * lit;
            float k = 0.8f + 0.3f * lit;
            dots[i]->gameObject().setLocalScale({k, k});
        }
    }
private:
    float mClock = 0;
};

}  // namespace

void header::buildAdCover(eng::Engine& e, GameHeader* h) {
    eng::GameObject& cover = e.createUI("panel.ads", {1920, 1080});
    cover.rect().stretch = true;
    cover.layer = widgets::kLayerAds;
    cover.add<eng::Image>("", eng::Color{0.05f, 0.06f, 0.1f, 0.72f});
    auto* dots = cover.add<WaitingDots>();
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& d = widgets::image(e, &cover, "ads.dot" + std::to_string(i), {float(i - 1) * 70, 0}, {40, 40}, "");
        d.get<eng::Image>()->ellipse = true;
        d.get<eng::Image>()->raycastTarget = false;
        dots->dots.push_back(d.get<eng::Image>());
    }
    cover.setActive(false);
    h->mPanelShowAds = &cover;
}
