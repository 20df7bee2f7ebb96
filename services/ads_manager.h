// The advertising manager: one object for the whole run that drives the ad network — a
// banner at the bottom, an interstitial when the player leaves a level (at most one per
// `delay` seconds of play) and rewarded videos that grant a hint or a skip. The
// identifiers and the interval are build settings (CMake cache variables; the interval is
// ZESTORIA_ADS_DELAY).
//
// The interval counts play only: game time while a level's game control is in the scene
// and its status is playing, so neither the menu, nor a header panel, nor a won or lost
// level, nor an ad counts.
//
// While an interstitial or a rewarded video is open the manager holds the scene
// (eng::Engine::holdScene): the level under it takes no time and no input, as a phone's
// game does under the platform's full-screen ad, and goes on when it closes. The manager
// asks for the hold as it shows one and puts it right every frame after; its own object
// survives scene loads, so it runs while the scene is held.
//
// Every operation goes to ads::provider(); with no provider (ads off) each one does
// nothing, isHaveReward() and showRewardAdsVideo() answer false.
//
// Callers: the in-level header, through Instance(): showBanner / hideBanner at its start,
// showFullAds on back, replay and next, isHaveReward and showRewardAdsVideo from the video
// button, and it clears isRewardsAds when it grants the reward. The manager itself runs the
// provider's update() once a frame (real seconds), which is where the provider delivers the
// rewarded-video notifications, so the reward flag is only ever set on the main thread.
#pragma once
#include <string>

#include "engine/engine.h"

class AdsManager : public eng::Component {
public:
    static AdsManager* _instance;
    static bool isRewardsAds;   // set when a rewarded video paid out; the header clears it
    static AdsManager* Instance() { return _instance; }
    // Program-start values: no instance, no reward, and no provider installed (so that a
    // test's provider never outlives its test).
    static void resetStatics();

    // Build settings.
    std::string ID;
    std::string idBannerAndroid;
    std::string idFullAndroid, idFullIos;
    std::string idRewardAndroid, idRewardIos;
    std::string os = "android";  // exactly "android" selects the Android unit ids
    int delay = 90;              // least seconds of play between interstitials

    // A later copy removes itself at once; the first initialises the provider with ID and
    // survives scene loads.
    void awake() override;
    // Loads an interstitial, a banner (hidden at once) and a rewarded video, subscribes to
    // the rewarded video, and calls showBanner after 1 s of game time.
    void start() override;
    // Counts the interval down in seconds of play (below 0 freely), runs the provider and
    // holds the scene while one of its full-screen ads is open.
    void update() override;

    // Shows the banner, except on early levels: while the highest unlocked level is 2 or
    // less and the current level is below 3 it leaves the banner as it is.
    void showBanner();
    void hideBanner();
    // Shows a loaded interstitial once the interval has passed; one not loaded is loaded
    // afresh (and shows at a later call).
    void showFullAds();
    // Shows a loaded rewarded video (true), or starts loading one (false).
    bool showRewardAdsVideo();
    bool isHaveReward();

    // Builds the manager object with the build's settings (not yet woken).
    static eng::GameObject& create(eng::Engine& e);

    float timeUntilNextAd() const { return timeUpdateAds; }

private:
    void loadFullAds();
    void holdUnderAd();
    void loadRewardVideo();
    static constexpr float kRewardRetrySeconds = 10;
    float timeRetryReward = 0;  // real seconds until a failed rewarded video is loaded again
    int timeBetweenShowAds = 0;
    float timeUpdateAds = 0;
    bool rewardedTaken = false;  // the provider's rewarded-video object is subscribed to
};
