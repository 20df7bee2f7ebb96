// The desktop's advertising providers.
//
// HouseAdsProvider shows the game's own house ads, drawn with engine UI objects under one
// overlay object that survives scene loads ("ads.overlay", built on first use):
//   "ads.banner"   a 1920x120 promo strip at the bottom of the canvas, layer kLayerAds; it
//                  shows once loaded unless hidden, and takes the presses that land on it.
//   "ads.full"     the interstitial: full-screen promo art over a shade that takes every
//                  press; a countdown "Close in 3…" ("ads.full.countdown", its text
//                  "ads.full.countdown.text"), then the close button "ads.full.close".
//   "ads.video"    the rewarded video: a card with the clip, a progress bar ("ads.video.bar")
//                  and a countdown ("ads.video.countdown"). When the countdown ends it pays
//                  out (rewarded). The close button "ads.video.close" is there from the
//                  start; closing early pays nothing. Closing always sends closed.
// The two full-screen screens draw on kLayerScreens, above every layer of the game
// (notices included), so nothing under them can be pressed while one is open.
//
// Everything here runs on real time (update's realSeconds), so the ads behave the same
// while a header panel has slowed the game to 0.02. A load takes a random time within
// [loadMin, loadMax] and fails with chance failChance (the game's seeded random source);
// a failed rewarded load reports failedToLoad, a failed banner tries again later, a
// failed interstitial stays not loaded. Rewarded notifications are delivered from update()
// on the main thread. Asking to show what is not loaded logs one line and does nothing.
//
// NoFillAdsProvider: an ad network with nothing to offer. Nothing ever loads; every
// rewarded load reports failedToLoad at the next update.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/ads_provider.h"
#include "ui/widgets.h"

namespace ads {

// Real seconds and chances of the house ads.
struct HouseAdsTuning {
    float loadMin = 0.5f;        // a load takes between loadMin and loadMax seconds
    float loadMax = 1.5f;
    float failChance = 0.05f;    // 0..1, per load
    float bannerRetry = 10;      // a failed banner loads again after this
    float closeAfter = 3;        // the interstitial's close button appears after this
    float rewardAfter = 5;       // the rewarded video pays out after this
};

class HouseAdsProvider : public AdsProvider {
public:
    static constexpr int kLayerScreens = widgets::kLayerNotice + 100;

    // Builds its objects in e, on first use.
    explicit HouseAdsProvider(eng::Engine& e, HouseAdsTuning tuning = {});
    ~HouseAdsProvider() override;

    void initialize(const std::string& appId) override;
    void createBanner(const std::string& unitId, BannerPosition pos) override;
    void loadBanner() override;
    void showBanner() override;
    void hideBanner() override;
    bool hasBanner() const override { return mBannerExists; }
    void createInterstitial(const std::string& unitId) override;
    void loadInterstitial() override;
    bool hasInterstitial() const override { return mInterstitialExists; }
    bool isInterstitialLoaded() const override { return mInterstitial.state == Load::Loaded; }
    void showInterstitial() override;
    void subscribeRewarded(RewardedEvents events) override { mEvents = std::move(events); }
    void loadRewarded(const std::string& unitId) override;
    bool isRewardedLoaded() const override { return mRewarded.state == Load::Loaded; }
    void showRewarded() override;
    void update(float realSeconds) override;

    // What the player sees.
    bool bannerVisible() const;
    bool interstitialOpen() const { return mFullOpen; }
    bool rewardedOpen() const { return mVideoOpen; }
    // The close buttons' actions. The interstitial stays until its countdown has ended.
    void closeInterstitial();
    void closeRewarded();

    HouseAdsTuning tuning;

private:
    struct Load {
        enum State { None, Loading, Loaded, Failed } state = None;
        float left = 0;  // seconds until the load ends (or, after a failure, the retry)
    };
    enum class Event { Rewarded, Closed, FailedToLoad };

    void ensureBuilt();
    void buildBanner(eng::GameObject& root);
    void buildFull(eng::GameObject& root);
    void buildVideo(eng::GameObject& root);
    void startLoad(Load& l);
    bool tickLoad(Load& l, float dt);  // true when it ended this frame
    void refreshBanner();
    void tickScreens(float dt);  // countdowns and their labels
    eng::GameObject* object(uint64_t id) const;
    void deliver();

    eng::Engine& mEngine;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);  // buttons check it before calling in
    uint64_t mRootId = 0, mBannerId = 0, mFullId = 0, mVideoId = 0;
    uint64_t mFullCountdownId = 0, mFullCloseId = 0, mVideoCountdownId = 0, mVideoBarId = 0;

    bool mBannerExists = false, mBannerWanted = false;
    Load mBanner;
    bool mInterstitialExists = false;
    Load mInterstitial;
    Load mRewarded;
    RewardedEvents mEvents;
    std::vector<Event> mPending;

    bool mFullOpen = false;
    float mFullLeft = 0;     // seconds until the interstitial can be closed
    bool mVideoOpen = false;
    float mVideoWatched = 0; // seconds of the rewarded video seen
    bool mVideoPaid = false;
};

class NoFillAdsProvider : public AdsProvider {
public:
    void initialize(const std::string&) override {}
    void createBanner(const std::string&, BannerPosition) override { mBanner = true; }
    void loadBanner() override {}
    void showBanner() override {}
    void hideBanner() override {}
    bool hasBanner() const override { return mBanner; }
    void createInterstitial(const std::string&) override { mInterstitial = true; }
    void loadInterstitial() override {}
    bool hasInterstitial() const override { return mInterstitial; }
    bool isInterstitialLoaded() const override { return false; }
    void showInterstitial() override {}
    void subscribeRewarded(RewardedEvents events) override { mEvents = std::move(events); }
    void loadRewarded(const std::string&) override { ++mFailures; }
    bool isRewardedLoaded() const override { return false; }
    void showRewarded() override {}
    void update(float) override;

private:
    bool mBanner = false, mInterstitial = false;
    int mFailures = 0;  // failedToLoad notifications still to deliver
    RewardedEvents mEvents;
};

}  // namespace ads
