/*
 * Plays the part of an ad network with timers: each ad has a Load that goes from None through
 * Loading to Loaded or Failed, and update moves it on. Requests change this state and ask the
 * subclass to draw it; the interstitial and the video are never open together. Video results wait
 * in mPending until the end of update, so a callback does not run inside the request that caused
 * it.
 */
#include "services/house_ads.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"

namespace ads {

void HouseAds::ensureBuilt() {
    if (!buildScreens()) return;
    // New screens start closed, so the open flags must say the same; screens that were already
    // there keep their flags.
    mFullOpen = mVideoOpen = false;
    // This can lead back into ensureBuilt, where buildScreens now finds the screens and returns
    // false, which ends the recursion.
    refreshBanner();
}

// ---------------------------------------------------------------- loads

void HouseAds::startLoad(Load& l) {
    l.state = Load::Loading;
    l.left = eng::random().range(tuning.loadMin, tuning.loadMax);
}

bool HouseAds::tickLoad(Load& l, float dt) {
    if (l.state != Load::Loading) return false;
    l.left -= dt;
    if (l.left > 0) return false;
    // With failChance 0.05 a draw of 0.03 fails and 0.4 loads. Leaving Loading here makes tickLoad
    // return true once per load.
    l.state = eng::random().value() < tuning.failChance ? Load::Failed : Load::Loaded;
    return true;
}

void HouseAds::initialize(const std::string&) {}

// ---------------------------------------------------------------- banner

void HouseAds::createBanner(const std::string&, BannerPosition) {
    mBannerExists = true;
    mBannerWanted = true;  // a banner shows as soon as it has loaded, unless hidden
    mBanner = {};
    refreshBanner();
}

void HouseAds::loadBanner() {
    // Unlike the other two ads, a loaded banner may load again; the next refresh hides it until
    // that load ends.
    if (mBannerExists && mBanner.state != Load::Loading) startLoad(mBanner);
}

void HouseAds::showBanner() {
    mBannerWanted = true;
    refreshBanner();
}

void HouseAds::hideBanner() {
    mBannerWanted = false;
    refreshBanner();
}

void HouseAds::refreshBanner() {
    bool shown = mBannerExists && mBannerWanted && mBanner.state == Load::Loaded;
    if (shown) ensureBuilt();
    drawBanner(shown);
}

// ---------------------------------------------------------------- interstitial

void HouseAds::createInterstitial(const std::string&) {
    mInterstitialExists = true;
    mInterstitial = {};
}

void HouseAds::loadInterstitial() {
    if (mInterstitialExists && mInterstitial.state != Load::Loading && mInterstitial.state != Load::Loaded)
        startLoad(mInterstitial);
}

void HouseAds::showInterstitial() {
    // Builds before the hasScreen test below, since an ad can be asked for before update has set
    // up the screens.
    if (isInterstitialLoaded() && !mFullOpen && !mVideoOpen) ensureBuilt();
    if (!isInterstitialLoaded() || mFullOpen || mVideoOpen || !hasScreen(Screen::Full)) {
        eng::logLine("House ads: no interstitial ready to show");
        return;
    }
    mInterstitial.state = Load::None;  // an interstitial shows once
    mFullOpen = true;
    mFullLeft = tuning.closeAfter;
    drawScreen(Screen::Full, true);
    tickScreens(0);
}

void HouseAds::closeInterstitial() {
    if (!mFullOpen || mFullLeft > 0) return;
    mFullOpen = false;
    drawScreen(Screen::Full, false);
}

// ---------------------------------------------------------------- rewarded video

void HouseAds::loadRewarded(const std::string&) {
    if (mRewarded.state != Load::Loading && mRewarded.state != Load::Loaded) startLoad(mRewarded);
}

void HouseAds::showRewarded() {
    if (isRewardedLoaded() && !mVideoOpen && !mFullOpen) ensureBuilt();
    if (!isRewardedLoaded() || mVideoOpen || mFullOpen || !hasScreen(Screen::Video)) {
        eng::logLine("House ads: no rewarded video ready to show");
        return;
    }
    mRewarded.state = Load::None;
    mVideoOpen = true;
    mVideoWatched = 0;
    mVideoPaid = false;
    drawScreen(Screen::Video, true);
    tickScreens(0);
}

void HouseAds::closeRewarded() {
    if (!mVideoOpen) return;
    mVideoOpen = false;
    drawScreen(Screen::Video, false);
    // Queued behind Rewarded if the video has paid, so a listener hears of the reward before the
    // close.
    mPending.push_back(Event::Closed);
}

// ---------------------------------------------------------------- each frame

void HouseAds::update(float dt) {
    // The screens are set up from the second frame on, once the first has been shown.
    if (mUpdates < 2 && ++mUpdates == 2 && (mBannerExists || mInterstitialExists || mRewarded.state != Load::None))
        ensureBuilt();
    // After a failure, left is reused as the wait before the retry, and the next line starts
    // running it down in this same frame.
    if (tickLoad(mBanner, dt) && mBanner.state == Load::Failed) mBanner.left = tuning.bannerRetry;
    if (mBanner.state == Load::Failed && (mBanner.left -= dt) <= 0) startLoad(mBanner);
    refreshBanner();

    tickLoad(mInterstitial, dt);

    if (tickLoad(mRewarded, dt) && mRewarded.state == Load::Failed) {
        // The video has no retry of its own: the listener decides, and AdsManager waits 10 s
        // before loading again.
        mRewarded.state = Load::None;
        mPending.push_back(Event::FailedToLoad);
    }
    tickScreens(dt);
    deliver();
}

void HouseAds::tickScreens(float dt) {
    if (mFullOpen) {
        mFullLeft -= dt;
        drawInterstitial(mFullLeft);
    }

    if (mVideoOpen) {
        mVideoWatched += dt;
        float left = tuning.rewardAfter - mVideoWatched;
        // With rewardAfter 5 and 5.1 s watched, left is -0.1 and the reward is queued; mVideoPaid
        // stops later frames from queuing it again.
        if (left <= 0 && !mVideoPaid) {
            mVideoPaid = true;
            mPending.push_back(Event::Rewarded);
        }
        drawRewarded(std::clamp(mVideoWatched / tuning.rewardAfter, 0.f, 1.f), left, mVideoPaid);
    }
}

void HouseAds::deliver() {
    std::vector<Event> now;
    // A callback may cause new events. They land in the emptied mPending and wait for the next
    // update, so the list being walked does not change.
    now.swap(mPending);
    for (Event ev : now) {
        const auto& fn = ev == Event::Rewarded ? mEvents.rewarded
                         : ev == Event::Closed ? mEvents.closed
                                               : mEvents.failedToLoad;
        if (fn) fn();
    }
}

// ---------------------------------------------------------------- no fill

void NoFillAdsProvider::update(float) {
    // Two loadRewarded calls since the last update give two notifications; without a listener the
    // count still runs down to 0.
    for (; mFailures > 0; --mFailures)
        if (mEvents.failedToLoad) mEvents.failedToLoad();
}

}  // namespace ads
