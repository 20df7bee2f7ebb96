// What the advertising manager asks of an advertising network. On the desktop the game
// shows its own house ads (services/house_ads.h, drawn by ui/house_ads.h); tests use a
// recorder (FakeAdsProvider); a phone build would put the network's SDK behind this same
// interface.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ads {

enum class BannerPosition { Bottom };

class AdsProvider {
public:
    virtual ~AdsProvider() = default;
    virtual void initialize(const std::string& appId) = 0;
    // Banner: created with a unit id at the standard size and a position, then loaded.
    virtual void createBanner(const std::string& unitId, BannerPosition pos) = 0;
    virtual void loadBanner() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual bool hasBanner() const = 0;
    // Interstitial: one object at a time, created with a unit id, loaded, shown once.
    virtual void createInterstitial(const std::string& unitId) = 0;
    virtual void loadInterstitial() = 0;
    virtual bool hasInterstitial() const = 0;
    virtual bool isInterstitialLoaded() const = 0;
    virtual void showInterstitial() = 0;
    // Rewarded video: a single object with three notifications, delivered on the main
    // thread (from update, or from the provider's own input handling), never from inside
    // one of the calls above.
    struct RewardedEvents {
        std::function<void()> rewarded, closed, failedToLoad;
    };
    virtual void subscribeRewarded(RewardedEvents events) = 0;
    virtual void loadRewarded(const std::string& unitId) = 0;
    virtual bool isRewardedLoaded() const = 0;
    virtual void showRewarded() = 0;
    // True while an interstitial or a rewarded video covers the game (the manager holds the
    // scene under it).
    virtual bool fullScreenOpen() const = 0;
    // Called once a frame by the advertising manager with real seconds (loads take a
    // while; screens count down on real time, whatever the game's time scale).
    virtual void update(float /*realSeconds*/) {}
    // Asking to show something that is not loaded does nothing; no call ever fails loudly.
};

// Records every call; loads finish when the test says so.
class FakeAdsProvider : public AdsProvider {
public:
    std::vector<std::string> calls;  // "initialize:ID", "createBanner:UNIT", "showBanner", ...
    bool interstitialExists = false, interstitialLoaded = false;
    bool bannerExists = false, bannerShown = false;
    bool rewardedLoaded = false;
    // A shown interstitial or video is gone at once, unless keepScreensOpen: then it covers
    // the game (screenOpen) until the test closes it.
    bool keepScreensOpen = false, screenOpen = false;
    RewardedEvents events;

    void initialize(const std::string& appId) override { calls.push_back("initialize:" + appId); }
    void createBanner(const std::string& unitId, BannerPosition) override {
        calls.push_back("createBanner:" + unitId);
        bannerExists = true;
    }
    void loadBanner() override { calls.push_back("loadBanner"); }
    void showBanner() override { calls.push_back("showBanner"); bannerShown = true; }
    void hideBanner() override { calls.push_back("hideBanner"); bannerShown = false; }
    bool hasBanner() const override { return bannerExists; }
    void createInterstitial(const std::string& unitId) override {
        calls.push_back("createInterstitial:" + unitId);
        interstitialExists = true;
        interstitialLoaded = false;
    }
    void loadInterstitial() override { calls.push_back("loadInterstitial"); }
    bool hasInterstitial() const override { return interstitialExists; }
    bool isInterstitialLoaded() const override { return interstitialLoaded; }
    void showInterstitial() override {
        calls.push_back("showInterstitial");
        interstitialLoaded = false;
        screenOpen = keepScreensOpen;
    }
    void subscribeRewarded(RewardedEvents e) override { calls.push_back("subscribeRewarded"); events = std::move(e); }
    void loadRewarded(const std::string& unitId) override { calls.push_back("loadRewarded:" + unitId); }
    bool isRewardedLoaded() const override { return rewardedLoaded; }
    void showRewarded() override {
        calls.push_back("showRewarded");
        rewardedLoaded = false;
        screenOpen = keepScreensOpen;
    }
    bool fullScreenOpen() const override { return screenOpen; }
    int count(const std::string& call) const;
};

// The provider the game uses; the manager asks it on every operation. Null means no ads at
// all. Not owned: whoever installs a provider keeps it alive while it is installed.
AdsProvider* provider();
void setProvider(AdsProvider* p);

}  // namespace ads
