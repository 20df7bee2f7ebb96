// The house ads as the player sees them (their rules: services/house_ads.h), drawn with
// engine UI objects under one overlay object that survives scene loads ("ads.overlay",
// built on first use):
//   "ads.banner"   a promo strip at widgets::kBannerCentre, kBannerSize (the bottom centre,
//                  768x120), layer kLayerHeader: over the level, dimmed by a panel's shade
//                  like the rest of the screen; it shows once loaded unless hidden, and takes
//                  the presses that land on it (levels keep their hit targets clear of it).
//   "ads.full"     the interstitial: full-screen promo art over a shade that takes every
//                  press; a countdown "Close in 3…" ("ads.full.countdown", its text
//                  "ads.full.countdown.text"), then the close button "ads.full.close".
//   "ads.video"    the rewarded video: a card with the clip ("ads.video.clip": a five-second
//                  cartoon, "ads.video.lemon" bouncing onto the crates, with its sound track
//                  under the game's sound switch), a progress bar ("ads.video.bar") and a
//                  countdown ("ads.video.countdown"). The close button "ads.video.close" is
//                  there from the start.
// The two full-screen screens draw on kLayerScreens, above every layer of the game
// (notices included), so nothing under them can be pressed while one is open, nor for
// widgets::kShieldSeconds after it closes ("ads.shield", a widgets::PressShield).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "services/house_ads.h"
#include "ui/widgets.h"

namespace ads {

class HouseAdsProvider final : public HouseAds {
public:
    static constexpr int kLayerScreens = widgets::kLayerNotice + 100;

    // Builds its objects in e, on first use.
    explicit HouseAdsProvider(eng::Engine& e, HouseAdsTuning tuning = {});
    ~HouseAdsProvider() override;

    bool bannerVisible() const;

private:
    bool buildScreens() override;
    void drawBanner(bool shown) override;
    bool hasScreen(Screen s) const override;
    void drawScreen(Screen s, bool open) override;
    void drawInterstitial(float closeLeft) override;
    void drawRewarded(float watched, float rewardLeft, bool paid) override;

    void buildBanner(eng::GameObject& root);
    void buildFull(eng::GameObject& root);
    void buildVideo(eng::GameObject& root);
    eng::GameObject* object(uint64_t id) const;

    eng::Engine& mEngine;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);  // buttons check it before calling in
    uint64_t mRootId = 0, mBannerId = 0, mFullId = 0, mVideoId = 0;
    uint64_t mShieldId = 0;   // "ads.shield": takes the presses for a moment after a screen closes
    uint64_t mFullCountdownId = 0, mFullCloseId = 0, mVideoCountdownId = 0, mVideoBarId = 0;
};

}  // namespace ads
