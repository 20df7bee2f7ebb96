/*
 * Passes the game's ad requests to the installed ads::provider() and decides when each ad may
 * appear. awake() settles which copy stays and initialises the provider, start() requests the
 * first ads and subscribes to the rewarded notifications, and update() then counts the timers,
 * runs the provider and sets the scene hold. Notifications come back through the statics
 * isRewardsAds and _instance. The provider is looked up anew for each operation rather than
 * stored.
 */
#include "services/ads_manager.h"

#include "build_settings.h"
#include "core/control_data.h"
#include "core/control_games.h"
#include "services/ads_provider.h"

AdsManager* AdsManager::_instance = nullptr;
bool AdsManager::isRewardsAds = false;

void AdsManager::resetStatics() {
    _instance = nullptr;
    isRewardsAds = false;
    ads::setProvider(nullptr);
}

void AdsManager::awake() {
    if (_instance && _instance != this) {
        gameObject().destroy();
        return;
    }
    _instance = this;
    defineOp("showBanner", [this] { showBanner(); });
    if (auto* p = ads::provider()) p->initialize(ID);
    gameObject().surviveSceneLoads();
}

void AdsManager::start() {
    timeUpdateAds = 0;
    if (auto* p = ads::provider()) {
        loadFullAds();
        p->createBanner(idBannerAndroid, ads::BannerPosition::Bottom);
        p->loadBanner();
        // A house banner appears by itself once loaded unless hidden, so this keeps it off the
        // screen until showBanner() has checked the level.
        p->hideBanner();
        // Through the instance, not this: a notification never reaches a removed manager.
        p->subscribeRewarded({
            .rewarded = [] { isRewardsAds = true; },
            .closed = [] { if (_instance) _instance->loadRewardVideo(); },
            // A failed load is tried again a little later (real time), so that one bad
            // moment does not leave the player without videos for the rest of the run.
            .failedToLoad = [] { if (_instance) _instance->timeRetryReward = kRewardRetrySeconds; },
        });
        rewardedTaken = true;
        loadRewardVideo();
    }
    timeBetweenShowAds = delay;
    invoke("showBanner", 1);
}

void AdsManager::update() {
    if (ControlGames::mGames && ControlGames::inStatus == ControlGames::GAMES_PLAY) timeUpdateAds -= eng::time().dt;
    // Above 0 only while a retry is pending, so the load is asked for once, in the frame that
    // reaches 0: from 10, frames of 0.5 s get there on the twentieth.
    if (timeRetryReward > 0) {
        timeRetryReward -= eng::time().unscaledDt;
        if (timeRetryReward <= 0) loadRewardVideo();
    }
    if (auto* p = ads::provider()) p->update(eng::time().unscaledDt);
    // Comes after the provider's update, so a screen that closed there releases the scene in the
    // same frame.
    holdUnderAd();
}

void AdsManager::holdUnderAd() {
    ads::AdsProvider* p = ads::provider();
    eng::engine().holdScene(p && p->fullScreenOpen());
}

void AdsManager::loadFullAds() {
    ads::AdsProvider* p = ads::provider();
    if (!p) return;
    p->createInterstitial(os == "android" ? idFullAndroid : idFullIos);
    p->loadInterstitial();
}

void AdsManager::loadRewardVideo() {
    if (auto* p = ads::provider()) p->loadRewarded(os == "android" ? idRewardAndroid : idRewardIos);
}

void AdsManager::showBanner() {
    // Both levels must be low to stop here: mLvMax 2 with mLevel 3 goes on, and so does mLvMax 3
    // with mLevel 1.
    if (ControlData::mLvMax <= 2 && ControlGames::mLevel < 3) return;
    ads::AdsProvider* p = ads::provider();
    if (p && p->hasBanner()) p->showBanner();
}

void AdsManager::hideBanner() {
    ads::AdsProvider* p = ads::provider();
    if (p && p->hasBanner()) p->hideBanner();
}

void AdsManager::showFullAds() {
    if (timeUpdateAds > 0) return;
    ads::AdsProvider* p = ads::provider();
    if (!p || !p->hasInterstitial()) return;
    if (!p->isInterstitialLoaded()) {
        loadFullAds();
        return;
    }
    p->showInterstitial();
    // The interval starts only here, so a call that found nothing loaded costs no waiting time.
    timeUpdateAds = float(timeBetweenShowAds);
    holdUnderAd();
}

bool AdsManager::showRewardAdsVideo() {
    if (isHaveReward()) {
        // isHaveReward() has just found the provider non-null, so it is used without a check.
        ads::provider()->showRewarded();
        holdUnderAd();
        return true;
    }
    loadRewardVideo();
    return false;
}

bool AdsManager::isHaveReward() {
    ads::AdsProvider* p = ads::provider();
    return p && rewardedTaken && p->isRewardedLoaded();
}

eng::GameObject& AdsManager::create(eng::Engine& e) {
    eng::GameObject& o = e.create("AdsManager");
    auto* m = o.add<AdsManager>();
    m->ID = build::kAdsAppId;
    m->idBannerAndroid = build::kAdsBannerId;
    m->idFullAndroid = build::kAdsFullAndroidId;
    m->idFullIos = build::kAdsFullIosId;
    m->idRewardAndroid = build::kAdsRewardAndroidId;
    m->idRewardIos = build::kAdsRewardIosId;
    m->os = build::kAdsOs;
    m->delay = build::kAdsDelaySeconds;
    return o;
}
