#include "ui/house_ads.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ads {

namespace {

using widgets::palette::ink;
using widgets::palette::white;

// A decorative image: drawn, but presses go to the screen's shade.
eng::GameObject& art(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                     eng::Vec2 size, const std::string& sprite, eng::Color color = eng::Color::white()) {
    eng::GameObject& o = widgets::image(e, parent, name, pos, size, sprite, color);
    o.get<eng::Image>()->raycastTarget = false;
    return o;
}

// The largest size of the sprite's proportions that fits the box (the box when unknown).
eng::Vec2 fitted(const std::string& sprite, eng::Vec2 box) {
    eng::SpriteInfo info = eng::spriteInfo(sprite);
    if (!info.exists || info.nativeSize.x <= 0 || info.nativeSize.y <= 0) return box;
    float k = std::min(box.x / info.nativeSize.x, box.y / info.nativeSize.y);
    return info.nativeSize * k;
}

// The small "Ad" mark every ad carries.
void adTag(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos) {
    eng::GameObject& tag = art(e, parent, "ads.tag", pos, {76, 40}, "", widgets::palette::yellow);
    widgets::label(e, &tag, "ads.tag.text", {0, 0}, {76, 40}, "Ad", 26, ink);
}

eng::GameObject& fullScreen(eng::Engine& e, eng::GameObject& root, const std::string& name, eng::Color shade) {
    eng::GameObject& s = e.createUI(name, {1920, 1080}, &root);
    s.rect().stretch = true;
    s.layer = HouseAdsProvider::kLayerScreens;
    s.add<eng::Image>("", shade);  // takes every press
    s.setActive(false);
    return s;
}

}  // namespace

HouseAdsProvider::HouseAdsProvider(eng::Engine& e, HouseAdsTuning t) : HouseAds(t), mEngine(e) {}

HouseAdsProvider::~HouseAdsProvider() = default;

eng::GameObject* HouseAdsProvider::object(uint64_t id) const {
    eng::GameObject* o = id ? mEngine.byId(id) : nullptr;
    return o && !o->removed() ? o : nullptr;
}

bool HouseAdsProvider::buildScreens() {
    if (object(mRootId)) return false;
    eng::GameObject& root = mEngine.createUI("ads.overlay", {1920, 1080});
    root.rect().stretch = true;
    root.layer = widgets::kLayerAds;
    root.surviveSceneLoads();
    mRootId = root.id();
    buildBanner(root);
    buildFull(root);
    buildVideo(root);
    return true;
}

void HouseAdsProvider::buildBanner(eng::GameObject& root) {
    eng::GameObject& b = widgets::image(mEngine, &root, "ads.banner", {0, 0}, {1920, 120}, "ads/house_banner");
    b.rect().anchor = {0.5f, 0};
    b.rect().pivot = {0.5f, 0};
    adTag(mEngine, &b, {-900, 26});
    widgets::label(mEngine, &b, "ads.banner.text", {-120, 0}, {1100, 100}, "More puzzles every day!", 56, white);
    eng::GameObject& cta = art(mEngine, &b, "ads.banner.play", {760, 0}, {300, 96}, "ui/button");
    widgets::label(mEngine, &cta, "ads.banner.play.text", {0, 4}, {300, 96}, "PLAY", 44, white);
    b.setActive(false);
    mBannerId = b.id();
}

void HouseAdsProvider::buildFull(eng::GameObject& root) {
    eng::GameObject& s = fullScreen(mEngine, root, "ads.full", {0.07f, 0.09f, 0.13f, 0.94f});
    art(mEngine, &s, "ads.full.art", {0, 0}, fitted("ads/house_full", {1920, 1080}), "ads/house_full");
    eng::GameObject& pitch = art(mEngine, &s, "ads.full.pitch", {0, -410}, {1200, 150}, "ui/panel");
    widgets::label(mEngine, &pitch, "ads.full.pitch.text", {0, 4}, {1120, 110},
                   "Can you solve all 52 puzzles?", 56, ink);
    eng::GameObject& tagHolder = mEngine.createUI("ads.full.corner", {200, 100}, &s);
    tagHolder.rect().anchor = {0, 1};
    tagHolder.setAnchoredPosition({90, -60});
    adTag(mEngine, &tagHolder, {0, 0});

    eng::GameObject& count = art(mEngine, &s, "ads.full.countdown", {0, 0}, {300, 84}, "", {0, 0, 0, 0.55f});
    count.rect().anchor = {1, 1};
    count.setAnchoredPosition({-190, -82});
    widgets::label(mEngine, &count, "ads.full.countdown.text", {0, 0}, {300, 84}, "", 40, white);

    auto alive = std::weak_ptr<int>(mAlive);
    eng::GameObject& close = widgets::button(mEngine, &s, "ads.full.close", {0, 0}, {120, 120}, "ui/btn_close", "",
                                             [this, alive] { if (alive.lock()) closeInterstitial(); });
    close.rect().anchor = {1, 1};
    close.setAnchoredPosition({-90, -90});
    mFullId = s.id();
    mFullCountdownId = count.id();
    mFullCloseId = close.id();
}

void HouseAdsProvider::buildVideo(eng::GameObject& root) {
    eng::GameObject& s = fullScreen(mEngine, root, "ads.video", widgets::palette::shade);
    eng::GameObject& card = art(mEngine, &s, "ads.video.card", {0, 0}, {1400, 940}, "ui/panel");
    adTag(mEngine, &card, {-585, 388});
    widgets::label(mEngine, &card, "ads.video.title", {0, 392}, {1000, 90}, "Watch the clip, earn a reward!", 52, ink);
    art(mEngine, &card, "ads.video.clip", {0, 40}, fitted("ads/house_video", {1180, 560}), "ads/house_video");

    eng::GameObject& track = art(mEngine, &card, "ads.video.track", {0, -285}, {1000, 30}, "",
                                 eng::Color::rgb(0xe6dccb));
    eng::GameObject& bar = art(mEngine, &track, "ads.video.bar", {0, 0}, {1000, 30}, "", widgets::palette::green);
    bar.rect().stretch = true;
    bar.get<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
    bar.get<eng::Image>()->fillAmount = 0;
    eng::GameObject& count = widgets::label(mEngine, &card, "ads.video.countdown", {0, -365}, {1100, 80}, "", 44, ink);

    auto alive = std::weak_ptr<int>(mAlive);
    widgets::button(mEngine, &card, "ads.video.close", {640, 410}, {110, 110}, "ui/btn_close", "",
                    [this, alive] { if (alive.lock()) closeRewarded(); });
    mVideoId = s.id();
    mVideoBarId = bar.id();
    mVideoCountdownId = count.id();
}

// ---------------------------------------------------------------- what shows

bool HouseAdsProvider::bannerVisible() const {
    eng::GameObject* b = object(mBannerId);
    return b && b->activeInHierarchy();
}

void HouseAdsProvider::drawBanner(bool shown) {
    if (eng::GameObject* b = object(mBannerId)) b->setActive(shown);
}

bool HouseAdsProvider::hasScreen(Screen s) const { return object(s == Screen::Full ? mFullId : mVideoId); }

void HouseAdsProvider::drawScreen(Screen s, bool open) {
    if (eng::GameObject* o = object(s == Screen::Full ? mFullId : mVideoId)) o->setActive(open);
}

void HouseAdsProvider::drawInterstitial(float closeLeft) {
    bool counting = closeLeft > 0;
    if (eng::GameObject* c = object(mFullCountdownId)) {
        c->setActive(counting);
        int secs = int(std::ceil(closeLeft));
        c->child("ads.full.countdown.text")->get<eng::Text>()->text = "Close in " + std::to_string(secs) + "\u2026";
    }
    if (eng::GameObject* b = object(mFullCloseId)) b->setActive(!counting);
}

void HouseAdsProvider::drawRewarded(float watched, float rewardLeft, bool paid) {
    if (eng::GameObject* bar = object(mVideoBarId)) bar->get<eng::Image>()->fillAmount = watched;
    if (eng::GameObject* c = object(mVideoCountdownId))
        c->get<eng::Text>()->text =
            paid ? "Reward earned! Close the video to carry on."
                 : "Reward in " + std::to_string(int(std::ceil(rewardLeft))) + " \u2022 closing now gives no reward";
}

}  // namespace ads
