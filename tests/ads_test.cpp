// The advertising manager over a recording provider, and the desktop's house ads.
#include <gtest/gtest.h>

#include <algorithm>

#include "build_settings.h"
#include "core/control_data.h"
#include "core/control_games.h"
#include "services/ads_manager.h"
#include "services/ads_provider.h"
#include "tests/harness/harness.h"
#include "tests/harness/test_level.h"
#include "ui/house_ads.h"

namespace {

using CG = ControlGames;

// A manager made by the harness would come first, and the one a test creates would remove itself
// as the later copy, together with the settings the test gave it.
harness::RunOptions bare() {
    harness::RunOptions o;
    o.longLived = false;  // the tests make their own manager
    return o;
}

// Makes a manager with these settings, loads the sandbox and runs its start.
AdsManager& launch(harness::Run& run, const std::string& os = "android", int delay = 4) {
    // os and delay are set between create and the first frame, because start runs in that frame
    // and already picks the ad units by os. A provider has to be installed before this call for
    // start's requests to reach it. The returned reference stays good over later loads, since the
    // manager outlives its scene.
    auto* m = AdsManager::create(run.engine()).get<AdsManager>();
    m->os = os;
    m->delay = delay;
    run.load("SceneSandbox");
    run.frames(1);
    return *m;
}

// SetUp installs the fake before a test can launch a manager, so the calls made by start are
// recorded as well. The tests set the fake's loaded flags and fire its events by hand, which
// leaves the moment of each answer to them.
struct AdsTest : ::testing::Test {
    harness::Run run{bare()};
    ads::FakeAdsProvider fake;
    void SetUp() override { ads::setProvider(&fake); }
};

}  // namespace

TEST_F(AdsTest, StartsWithTheBuildIdsInTheNetworksOrder) {
    launch(run);
    const AdsManager& m = *AdsManager::Instance();
    // Compares the whole list, so an extra call or a changed order fails too. The banner is loaded
    // and hidden at once; a later test follows the request that shows it. The expected ids are
    // read from the manager, which keeps the test independent of the build's settings.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{
                              "initialize:" + m.ID,
                              "createInterstitial:" + m.idFullAndroid,
                              "loadInterstitial",
                              "createBanner:" + m.idBannerAndroid,
                              "loadBanner",
                              "hideBanner",
                              "subscribeRewarded",
                              "loadRewarded:" + m.idRewardAndroid,
                          }));
    EXPECT_FLOAT_EQ(m.timeUntilNextAd(), 0) << "starts from 0, and the sandbox is no level: nothing counts";
}

TEST(AdsManagerCreate, TakesEveryFieldFromTheBuildSettings) {
    harness::Run run(bare());
    // Uses create alone, because launch would overwrite os and delay before they could be
    // compared.
    const AdsManager& m = *AdsManager::create(run.engine()).get<AdsManager>();
    EXPECT_EQ(m.ID, build::kAdsAppId);
    EXPECT_EQ(m.idBannerAndroid, build::kAdsBannerId);
    EXPECT_EQ(m.idFullAndroid, build::kAdsFullAndroidId);
    EXPECT_EQ(m.idFullIos, build::kAdsFullIosId);
    EXPECT_EQ(m.idRewardAndroid, build::kAdsRewardAndroidId);
    EXPECT_EQ(m.idRewardIos, build::kAdsRewardIosId);
    EXPECT_EQ(m.os, build::kAdsOs);
    EXPECT_EQ(m.delay, build::kAdsDelaySeconds);
}

TEST(AdsOsSwitch, OnlyExactlyAndroidSelectsTheAndroidUnits) {
    // The comparison is exact: a capital letter, an empty name and a trailing space each select
    // the other units. Every name gets its own run and fake, as a second manager in the same run
    // would remove itself and the counts would add up.
    for (const char* os : {"android", "Android", "ios", "", "android "}) {
        harness::Run run(bare());
        ads::FakeAdsProvider fake;
        ads::setProvider(&fake);
        AdsManager& m = launch(run, os);
        fake.rewardedLoaded = false;
        m.showRewardAdsVideo();  // loads again, by the same switch
        bool android = std::string(os) == "android";
        std::string full = android ? m.idFullAndroid : m.idFullIos;
        std::string reward = android ? m.idRewardAndroid : m.idRewardIos;
        EXPECT_EQ(fake.count("createInterstitial:" + full), 1) << "'" << os << "'";
        // Two loads: one from start, and one from the call above, which found no video loaded.
        EXPECT_EQ(fake.count("loadRewarded:" + reward), 2) << "'" << os << "'";
        EXPECT_EQ(fake.count("createBanner:" + m.idBannerAndroid), 1) << "the banner unit is the same everywhere";
    }
}

TEST_F(AdsTest, TheBannerStaysHiddenOnEarlyLevelsOfAFreshInstall) {
    AdsManager& m = launch(run);
    struct Case { int lvMax, level; bool shows; };
    // The banner shows when the level played or the highest level is at least 3. So {2, 2} asks
    // for nothing, {2, 3} shows by its level and {3, 1} by its maximum. Where it stays hidden the
    // provider gets no call at all, not even a hide.
    for (const Case& c : std::vector<Case>{
             {1, 1, false}, {2, 1, false}, {2, 2, false},  // fresh install
             {1, 3, true}, {2, 3, true}, {2, 52, true},     // level 3 and on
             {3, 1, true}, {52, 2, true},                   // once above level 2 in this run
         }) {
        ControlData::mLvMax = c.lvMax;
        ControlGames::mLevel = c.level;
        // No time passes between this and the check, so the request the manager makes by itself a
        // second after start cannot slip into the list.
        fake.calls.clear();
        m.showBanner();
        EXPECT_EQ(fake.calls, c.shows ? std::vector<std::string>{"showBanner"} : std::vector<std::string>{})
            << "lvMax " << c.lvMax << " level " << c.level;
    }
}

TEST_F(AdsTest, TheBannerIsAskedForOneSecondAfterStart) {
    // Set before the launch: on level 1 of a fresh install the request would be held back and the
    // count would stay 0.
    ControlGames::mLevel = 3;
    launch(run);
    run.seconds(0.9f);
    EXPECT_EQ(fake.count("showBanner"), 0);
    run.seconds(0.2f);
    EXPECT_EQ(fake.count("showBanner"), 1);
    EXPECT_TRUE(fake.bannerShown);
}

TEST_F(AdsTest, InterstitialsKeepTheirIntervalInSecondsOfPlay) {
    harness::registerTestLevel(run.engine(), 3);
    harness::registerTestLevel(run.engine(), 4);
    AdsManager& m = launch(run, "android", 90);
    ControlGames::mLevel = 3;
    run.load(harness::sceneOfLevel(3));
    run.frames(1);
    // The fake does not finish the load that start asked for; the test says when an ad is there.
    fake.interstitialLoaded = true;
    m.showFullAds();
    EXPECT_EQ(fake.count("showInterstitial"), 1) << "the first call of a run shows a loaded one";
    EXPECT_FLOAT_EQ(m.timeUntilNextAd(), 90);

    // None of this is play: the ad itself, a panel, a won or lost level, the menu.
    fake.keepScreensOpen = fake.screenOpen = true;
    // Here begin five stretches of 30 s: the open ad, three statuses and the sandbox. They come to
    // 150 s, more than the whole interval, and a single one that counted would pull the remaining
    // time down to 60.
    run.seconds(30);
    fake.screenOpen = false;
    run.frames(1);
    for (int status : {CG::GAMES_PAUSE, CG::GAMES_WIN, CG::GAMES_LOSE}) {
        CG::inStatus = status;
        run.seconds(30);
    }
    // Status play is not enough by itself: the scene must be a level too, which the sandbox is
    // not.
    run.load("SceneSandbox");
    CG::inStatus = CG::GAMES_PLAY;
    run.seconds(30);
    EXPECT_NEAR(m.timeUntilNextAd(), 90, 0.05f);

    // 89.5 s of play on the next level, a panel opened at 0.02 in between.
    run.load(harness::sceneOfLevel(4));
    run.seconds(60);
    eng::time().scale = 0.02f;
    // At scale 0.02 these ten seconds count as 0.2. The sum is 60 + 0.2 + 29.3 = 89.5 s, half a
    // second short of the interval.
    run.seconds(10);
    eng::time().scale = 1;
    run.seconds(29.3f);
    m.showFullAds();
    EXPECT_EQ(fake.count("showInterstitial"), 1) << "none within 90 s of play";
    EXPECT_EQ(fake.count("createInterstitial:" + m.idFullAndroid), 1) << "and nothing loaded either";

    // Brings the play to the full 90 s. Showing the first ad used it up, so this call can only
    // load another. It does not restart the countdown: the next one shows the ad with no play in
    // between.
    run.seconds(0.5f);
    m.showFullAds();
    EXPECT_EQ(fake.count("showInterstitial"), 1) << "the first call after it finds none loaded...";
    EXPECT_EQ(fake.count("createInterstitial:" + m.idFullAndroid), 2) << "...and loads a fresh one";
    EXPECT_EQ(fake.count("loadInterstitial"), 2);

    fake.interstitialLoaded = true;
    m.showFullAds();
    EXPECT_EQ(fake.count("showInterstitial"), 2) << "a later call shows it";
    EXPECT_FLOAT_EQ(m.timeUntilNextAd(), 90);
    // Closes the ad by hand, as the fake was told to keep its screens open. Left open, it would
    // hold the countdown for the 92 s below.
    fake.screenOpen = false;
    run.frames(1);

    run.seconds(92);
    EXPECT_NEAR(m.timeUntilNextAd(), -2, 0.05f) << "the countdown runs on below 0";
}

TEST_F(AdsTest, ARewardedVideoPaysThroughTheFlagAndIsReloadedWhenClosed) {
    AdsManager& m = launch(run);
    std::string load = "loadRewarded:" + m.idRewardAndroid;
    EXPECT_FALSE(m.isHaveReward());
    EXPECT_FALSE(m.showRewardAdsVideo()) << "none loaded";
    // The load count runs through the test: 1 from start, 2 from this refused show, 3 when a video
    // closes and 4 when a failed load is retried.
    EXPECT_EQ(fake.count(load), 2) << "so it asks for one";
    EXPECT_EQ(fake.count("showRewarded"), 0);

    fake.rewardedLoaded = true;
    EXPECT_TRUE(m.isHaveReward());
    EXPECT_TRUE(m.showRewardAdsVideo());
    EXPECT_EQ(fake.count("showRewarded"), 1);
    EXPECT_EQ(fake.count(load), 2);

    EXPECT_FALSE(AdsManager::isRewardsAds);
    // The test fires the callbacks that the manager subscribed. The reward arrives through the
    // static flag, some time after showRewardAdsVideo has returned, so that call's true means only
    // that a video was shown.
    fake.events.rewarded();
    EXPECT_TRUE(AdsManager::isRewardsAds);
    fake.events.closed();
    EXPECT_EQ(fake.count(load), 3) << "a closed video always brings a new load";
    fake.events.failedToLoad();
    EXPECT_EQ(fake.count(load), 3) << "not at once";
    run.engine().time().scale = 0.02f;  // a panel is open: the retry still counts real time
    // 9.5 s and then 10.5 s lie on either side of the 10 s wait. Counted in scaled time, 10.5 s
    // would be only 0.21 s and no retry would come.
    run.seconds(9.5f);
    EXPECT_EQ(fake.count(load), 3);
    run.seconds(1);
    EXPECT_EQ(fake.count(load), 4) << "a failed load is tried again 10 s later";
    run.engine().time().scale = 1;
}

TEST_F(AdsTest, OnlyTheFirstManagerLivesAndItOutlivesSceneLoads) {
    // Copies arrive in two ways: one is created beside the first manager, the other by a scene
    // loaded later. Both have to go, and the first has to stay the instance.
    run.engine().registerScene("WithCopy", [](eng::Engine& e) { AdsManager::create(e); });
    AdsManager* first = AdsManager::create(run.engine()).get<AdsManager>();
    AdsManager::create(run.engine());
    run.load("SceneSandbox");
    run.frames(1);
    run.load("WithCopy");
    run.frames(2);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(run.engine().findAll<AdsManager>(), std::vector<AdsManager*>{first});
    EXPECT_EQ(fake.count("initialize:" + first->ID), 1);
    EXPECT_EQ(fake.count("subscribeRewarded"), 1) << "the copies never start";
}

TEST(AdsOff, EveryOperationDoesNothing) {
    harness::Run run(bare());
    // The test means something only with no provider installed, so that is checked first.
    ASSERT_EQ(ads::provider(), nullptr);
    // High enough for the banner to be wanted, so showBanner gets past the early-level rule and
    // meets the missing provider.
    ControlGames::mLevel = 10;
    AdsManager& m = launch(run);
    // Also passes the moment, one second after start, at which the manager asks for the banner by
    // itself.
    run.seconds(2);
    m.showBanner();
    m.hideBanner();
    m.showFullAds();
    EXPECT_FALSE(m.isHaveReward());
    EXPECT_FALSE(m.showRewardAdsVideo());
    EXPECT_FALSE(AdsManager::isRewardsAds);
    EXPECT_EQ(AdsManager::Instance(), &m);
}

// ---------------------------------------------------------------- the house ads

namespace {

struct HouseAdsTest : ::testing::Test {
    harness::Run run{bare()};
    // Only the chance of failure is changed; loads keep their default, varying length. That is why
    // the tests below wait 1.6 s before they count on an ad.
    ads::HouseAdsProvider house{run.engine(), [] {
                                    ads::HouseAdsTuning t;
                                    t.failChance = 0;
                                    return t;
                                }()};
    AdsManager* m = nullptr;
    void SetUp() override {
        ads::setProvider(&house);
        m = &launch(run);
    }
    bool active(const std::string& name) { return run.obj(name).activeInHierarchy(); }
};

}  // namespace

TEST_F(HouseAdsTest, LoadsTakeAWhileAndThenShow) {
    run.seconds(0.45f);
    EXPECT_FALSE(house.isInterstitialLoaded());
    EXPECT_FALSE(m->isHaveReward());
    // Now 1.55 s after the launch, past the longest load. The manager's own request for the
    // banner, due at 1 s, is behind it too, so the banner is hidden by the early-level rule and
    // not for want of time.
    run.seconds(1.1f);
    EXPECT_TRUE(house.isInterstitialLoaded());
    EXPECT_TRUE(m->isHaveReward());
    EXPECT_FALSE(house.bannerVisible()) << "hidden at start, and a fresh install's level 1 keeps it so";

    ControlGames::mLevel = 3;
    m->showBanner();
    EXPECT_TRUE(house.bannerVisible());
    EXPECT_EQ(run.topAt("ads.banner"), "ads.banner") << "it lies over the level";
    m->hideBanner();
    EXPECT_FALSE(house.bannerVisible());
}

TEST_F(HouseAdsTest, TheRewardedVideoPaysOnlyWhenItsCountdownEnds) {
    run.seconds(1.6f);
    ASSERT_TRUE(m->showRewardAdsVideo());
    EXPECT_TRUE(house.rewardedOpen());
    eng::time().scale = 0.02f;  // the header's panel is open: the video runs on real time
    // 4.8 s and then 5.1 s enclose the 5 s at which the video pays.
    run.seconds(4.8f);
    EXPECT_FALSE(AdsManager::isRewardsAds);
    EXPECT_LT(run.comp<eng::Image>("ads.video.bar").fillAmount, 1);
    run.seconds(0.3f);
    EXPECT_TRUE(AdsManager::isRewardsAds);
    EXPECT_FLOAT_EQ(run.comp<eng::Image>("ads.video.bar").fillAmount, 1);
    EXPECT_TRUE(house.rewardedOpen()) << "it stays until closed";
    run.tap("ads.video.close");
    EXPECT_FALSE(house.rewardedOpen());
    EXPECT_FALSE(m->isHaveReward()) << "closing asked for the next one, which is loading";
    run.seconds(1.6f);
    ASSERT_TRUE(m->isHaveReward());

    // The flag is static and still set from the first video. Without this the check after the
    // early close would see the old reward.
    AdsManager::isRewardsAds = false;
    ASSERT_TRUE(m->showRewardAdsVideo());
    run.seconds(2);
    run.tap("ads.video.close");
    // 2 + 5 = 7 s after the opening, so a countdown that ran on after the close would have paid by
    // now. The next load has had time to finish as well.
    run.seconds(5);
    EXPECT_FALSE(house.rewardedOpen());
    EXPECT_FALSE(AdsManager::isRewardsAds) << "closed early: no reward";
    EXPECT_TRUE(m->isHaveReward()) << "but closed all the same, so the next one loaded";
}

TEST_F(HouseAdsTest, TheRewardedVideoIsAMovingClipWithItsSoundTrackUnderTheSoundSwitch) {
    run.seconds(1.6f);
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        AudioSwitches::inSound = sound;
        run.audio().clear();
        ASSERT_TRUE(m->showRewardAdsVideo());
        run.frames(1);
        auto heard = run.audio().audiblePlays();
        // The expected count is the switch itself: one audible play with the sound on, none with
        // it off.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "ads_video"), sound);
        // The lemon moves frame to frame: up and down on the trampoline, then over to the crates.
        std::vector<eng::Vec2> path;
        // Thirty samples 0.2 s apart cover 6 s, which is the whole 5 s clip and its end picture.
        // The caption and the star below are therefore checked after the end.
        for (int i = 0; i < 30; ++i) {
            run.seconds(0.2f);
            path.push_back(run.obj("ads.video.lemon").anchoredPosition());
        }
        auto [low, high] = std::minmax_element(path.begin(), path.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.y < b.y; });
        EXPECT_GT(high->y - low->y, 60.f);
        EXPECT_GT(path.back().x - path.front().x, 300.f) << "it ends on the crates";
        EXPECT_TRUE(active("ads.video.star2"));
        EXPECT_EQ(run.comp<eng::Text>("ads.video.caption").text, "Solved!");
        run.tap("ads.video.close");
        EXPECT_TRUE(run.audio().events.back().kind == eng::RecordingAudioDevice::Event::Stop) << "the sound stops with it";
        // Closing the video started the next load, which the second pass needs.
        run.seconds(1.6f);
        ASSERT_TRUE(m->isHaveReward());
    }
    // The last pass leaves the shared switch at 0, so it is turned on again.
    AudioSwitches::inSound = 1;
}

TEST_F(HouseAdsTest, TheInterstitialBlocksThePlayerUntilItsCountdownLetsHimClose) {
    run.seconds(1.6f);
    m->showFullAds();
    ASSERT_TRUE(house.interstitialOpen());
    EXPECT_EQ(run.comp<eng::Text>("ads.full.countdown.text").text, "Close in 3\u2026");
    EXPECT_FALSE(active("ads.full.close"));
    EXPECT_EQ(run.topAt("button"), "ads.full");
    // Taps the button's place on the screen, so the press goes to whatever lies on top there. That
    // is the ad, and the label stays as it was.
    run.tapAt(run.screenOf("button"));
    EXPECT_EQ(run.comp<eng::Text>("label").text, "Press me") << "the sandbox's button is under the ad";

    run.load("SceneSandbox");  // the header leaves the level while the ad shows
    run.seconds(2.1f);
    // Asks the provider directly, past the hidden button: the countdown holds here as well. After
    // 2.1 of 3 s there are 0.9 left, which the text rounds up to 1.
    house.closeInterstitial();
    EXPECT_TRUE(house.interstitialOpen()) << "not before the countdown has run out";
    EXPECT_EQ(run.comp<eng::Text>("ads.full.countdown.text").text, "Close in 1\u2026");
    run.seconds(1.1f);
    EXPECT_FALSE(active("ads.full.countdown"));
    run.tap("ads.full.close");
    EXPECT_FALSE(house.interstitialOpen());
    run.seconds(widgets::kShieldSeconds);   // the press shield's moment after a close
    run.tap("button");
    EXPECT_EQ(run.comp<eng::Text>("label").text, "Pressed 1");
}

TEST(HouseAds, FailuresAndMisuseNeverBreakAnything) {
    harness::Run run(bare());
    run.load("SceneSandbox");
    ads::HouseAdsTuning t;
    // Every load fails. No manager is made and this provider is not installed, so the calls and
    // callbacks counted here are the test's own.
    t.failChance = 1;
    ads::HouseAdsProvider house(run.engine(), t);
    int failed = 0, closed = 0, rewarded = 0;
    house.subscribeRewarded({[&] { ++rewarded; }, [&] { ++closed; }, [&] { ++failed; }});
    house.showInterstitial();  // nothing made yet
    house.showRewarded();
    house.showBanner();
    house.closeInterstitial();
    house.closeRewarded();

    house.createInterstitial("x");
    house.loadInterstitial();
    house.createBanner("b", ads::BannerPosition::Bottom);
    house.loadBanner();
    house.loadRewarded("r");
    EXPECT_EQ(failed, 0) << "reported later, from update";
    run.frames(1);
    // Twenty steps of 0.1 s make 2 s, longer than a load takes, so the failure has been reported
    // by the end.
    for (int i = 0; i < 20; ++i) house.update(0.1f);
    house.showInterstitial();
    house.showRewarded();
    // Both an interstitial and a video failed to load, but the subscription is for rewarded
    // videos, so it hears of one failure.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(closed + rewarded, 0);
    EXPECT_FALSE(house.isInterstitialLoaded());
    EXPECT_FALSE(house.interstitialOpen());
    EXPECT_FALSE(house.rewardedOpen());
    EXPECT_FALSE(house.bannerVisible());

    ads::NoFillAdsProvider none;
    none.subscribeRewarded({[&] { ++rewarded; }, [&] { ++closed; }, [&] { ++failed; }});
    none.loadRewarded("r");
    none.showRewarded();
    none.update(0.1f);
    // The counters are shared with the first provider: its one failure and this one make 2.
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(none.isRewardedLoaded());
}

TEST_F(HouseAdsTest, ItsScreensNameOnlySpritesThatExist) {
    run.seconds(1.6f);
    ControlGames::mLevel = 3;
    m->showBanner();
    m->showFullAds();
    // Cleared just before the first picture, so the log holds only what is drawn from here on:
    // first the interstitial, then the video, with the banner asked for as well.
    eng::clearSpriteLog();
    ASSERT_TRUE(run.savePicture(run.dataDir() + "/full.png"));
    // Just past the 3 s countdown, when the close button has become active.
    run.seconds(3.1f);
    run.tap("ads.full.close");
    ASSERT_TRUE(m->showRewardAdsVideo());
    ASSERT_TRUE(run.savePicture(run.dataDir() + "/video.png"));
    for (const std::string& s : eng::namedSprites())
        EXPECT_TRUE(eng::spriteInfo(s).exists) << s << ": " << eng::spriteInfo(s).error;
    // An empty log would pass the loop above, so these names make sure that the ads were really
    // drawn.
    for (const char* s : {"ads/house_banner", "ads/house_full", "ads/video_scene", "ads/video_lemon", "ui/btn_close"})
        EXPECT_NE(std::find(eng::namedSprites().begin(), eng::namedSprites().end(), s), eng::namedSprites().end())
            << s;
}
