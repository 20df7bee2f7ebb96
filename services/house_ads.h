// The desktop's advertising providers, their rules without their pictures.
//
// HouseAds: the rules of the game's own house ads; HouseAdsProvider (ui/house_ads.h) draws
// them. A banner shows once loaded unless hidden. The interstitial counts down closeAfter
// seconds before it can be closed. The rewarded video pays out (rewarded) when it has been
// watched for rewardAfter seconds; closing early pays nothing; closing always sends closed.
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
#include <string>
#include <vector>

#include "services/ads_provider.h"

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

class HouseAds : public AdsProvider {
public:
    explicit HouseAds(HouseAdsTuning tuning = {}) : tuning(tuning) {}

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

    bool fullScreenOpen() const override { return mFullOpen || mVideoOpen; }
    bool interstitialOpen() const { return mFullOpen; }
    bool rewardedOpen() const { return mVideoOpen; }
    // The close buttons' actions. The interstitial stays until its countdown has ended.
    void closeInterstitial();
    void closeRewarded();

    HouseAdsTuning tuning;

protected:
    enum class Screen { Full, Video };
    // The pictures, drawn by the subclass.
    // Makes the banner and both screens (closed) if they are not there; true when it did.
    virtual bool buildScreens() = 0;
    virtual void drawBanner(bool shown) = 0;
    virtual bool hasScreen(Screen s) const = 0;
    virtual void drawScreen(Screen s, bool open) = 0;
    // The open interstitial: seconds until it can be closed (0 or less: closable).
    virtual void drawInterstitial(float closeLeft) = 0;
    // The open rewarded video: share watched (0..1), seconds to the reward, paid yet.
    virtual void drawRewarded(float watched, float rewardLeft, bool paid) = 0;

private:
    struct Load {
        enum State { None, Loading, Loaded, Failed } state = None;
        float left = 0;  // seconds until the load ends (or, after a failure, the retry)
    };
    enum class Event { Rewarded, Closed, FailedToLoad };

    // Builds the screens, at the second frame after an ad was asked for or when one is to be
    // shown before that: none of their set-up is paid for before the game's first frame.
    void ensureBuilt();
    void startLoad(Load& l);
    bool tickLoad(Load& l, float dt);  // true when it ended this frame
    void refreshBanner();
    void tickScreens(float dt);  // countdowns
    void deliver();

    int mUpdates = 0;  // frames seen, up to 2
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
    bool fullScreenOpen() const override { return false; }
    void update(float) override;

private:
    bool mBanner = false, mInterstitial = false;
    int mFailures = 0;  // failedToLoad notifications still to deliver
    RewardedEvents mEvents;
};

}  // namespace ads
