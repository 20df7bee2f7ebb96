// The advertising manager: one object for the whole run that drives the ad network — a
// banner at the bottom, an interstitial when the player leaves a level (at most one per
// `delay` seconds of game time) and rewarded videos that grant a hint or a skip. The
// identifiers and the interval are build settings (CMake cache variables).
#pragma once
#include <string>

#include "engine/engine.h"

class AdsManager : public eng::Component {
public:
    static AdsManager* _instance;
    static bool isRewardsAds;   // set when a rewarded video paid out; the header clears it
    static AdsManager* Instance() { return _instance; }
    static void resetStatics();

    // Build settings.
    std::string ID;
    std::string idBannerAndroid;
    std::string idFullAndroid, idFullIos;
    std::string idRewardAndroid, idRewardIos;
    std::string os = "android";
    int delay = 30;  // seconds between interstitials

    void awake() override;
    void start() override;
    void update() override;

    void showBanner();
    void hideBanner();
    void showFullAds();
    bool showRewardAdsVideo();
    bool isHaveReward();

    // Builds the manager object with the build's settings (not yet woken).
    static eng::GameObject& create(eng::Engine& e);

    float timeUntilNextAd() const { return timeUpdateAds; }

private:
    void loadRewardVideo();
    int timeBetweenShowAds = 0;
    float timeUpdateAds = 0;
};
