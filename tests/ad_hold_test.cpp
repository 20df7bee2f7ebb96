// A full-screen ad holds the game under it: the level takes no time and no press while an
// interstitial or a rewarded video is open, and goes on from where it stood when it closes.
// Also the banner's place under the header's panels. Over the house ads, with loads that
// never fail and take a tenth of a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/level.h"
#include "services/ads_manager.h"
#include "tests/harness/harness.h"
#include "tests/harness/test_level.h"
#include "ui/house_ads.h"
#include "ui/widgets.h"

namespace {

using CG = ControlGames;

// The value picks the manager call in show(); close() does not need it, since it asks the house
// which ad is open.
enum class Ad { Interstitial, Video };

ads::HouseAdsTuning quickLoads() {
    ads::HouseAdsTuning t;
    t.failChance = 0;
    t.loadMin = t.loadMax = 0.1f;
    return t;
}

// house is built from run's engine, so run has to stay declared before it. TearDown takes the
// provider out while house still exists, because setProvider is handed only its address.
struct AdHold : ::testing::Test {
    harness::Run run;
    ads::HouseAdsProvider house{run.engine(), quickLoads()};
    void SetUp() override { ads::setProvider(&house); }
    void TearDown() override { ads::setProvider(nullptr); }

    AdsManager& manager() { return *AdsManager::Instance(); }
    void open(int level) {
        CG::mLevel = level;
        run.load(harness::sceneOfLevel(level));
        run.frames(1);
    }
    // Opens the ad over whatever is on screen; it is ready a tenth of a second into the run.
    void show(Ad ad) {
        if (ad == Ad::Interstitial) manager().showFullAds();
        else manager().showRewardAdsVideo();
        // A failed ASSERT in a helper returns from the helper only, so the calling test would go
        // on from here.
        ASSERT_TRUE(house.fullScreenOpen());
    }
    // Closes it as the player does (an interstitial once its countdown lets them).
    void close() {
        if (house.interstitialOpen()) {
            // The close button stays inactive until the countdown ends. The 4 s are a limit on the
            // wait, not its length.
            run.until([&] { return run.obj("ads.full.close").activeInHierarchy(); }, 4);
            run.tap("ads.full.close");
        } else {
            run.tap("ads.video.close");
        }
        ASSERT_FALSE(house.fullScreenOpen());
    }
    // Lists the positions of the objects whose names begin with prefix, in tree order, leaving out
    // removed ones. Comparing two such lists with == therefore notices an object added or taken
    // away as well as one that moved.
    std::vector<eng::Vec2> places(const std::string& prefix) {
        std::vector<eng::Vec2> out;
        for (eng::GameObject* o : run.engine().treeOrder())
            if (!o->removed() && o->name.rfind(prefix, 0) == 0) out.push_back(o->position().xy());
        return out;
    }
};

// The ads a level is held under, by name for the test's trace.
const std::vector<std::pair<Ad, const char*>> kAds{{Ad::Interstitial, "interstitial"}, {Ad::Video, "rewarded video"}};

}  // namespace

TEST_F(AdHold, LevelSevensCarsStandUnderAnAdAndDriveOnWhenItCloses) {
    for (auto [ad, name] : kAds) {
        SCOPED_TRACE(name);
        open(7);
        // Waits for a first car, because two empty lists would compare equal and prove nothing.
        ASSERT_TRUE(run.until([&] { return run.find("oncoming") != nullptr; }, 2));
        show(ad);
        run.frames(1);
        // The baseline is taken one frame after the ad opened, so the comparison covers only time
        // spent under the ad.
        std::vector<eng::Vec2> cars = places("oncoming"), road = places("road.");
        run.seconds(4);  // a video pays at 5 s: closed before that, it grants nothing
        EXPECT_EQ(places("oncoming"), cars) << "no car drives, none is sent";
        EXPECT_EQ(places("road."), road);
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
        close();
        run.seconds(0.2f);
        // Asserted before the first car of each list is compared: indexing an empty list would be
        // undefined, and equal counts make it likely that both are the same car.
        ASSERT_EQ(places("oncoming").size(), cars.size());
        EXPECT_LT(places("oncoming")[0].x, cars[0].x - 3) << "the car drives on from where it stood";
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    }
}

TEST_F(AdHold, LevelNinesBombsStopDriftingUnderAnAd) {
    for (auto [ad, name] : kAds) {
        SCOPED_TRACE(name);
        open(9);
        run.seconds(0.5f);
        show(ad);
        run.frames(1);
        std::vector<eng::Vec2> bombs = places("bomb.");
        run.seconds(4);
        EXPECT_EQ(places("bomb."), bombs);
        close();
        run.seconds(0.3f);
        // One bomb that moved makes the lists differ. This also shows that the equality above was
        // not one between empty lists.
        EXPECT_NE(places("bomb."), bombs);
    }
}

TEST_F(AdHold, ALossCountdownWaitsUnderAnAdAndTheReplayComesAfterItsRestAndNoAd) {
    for (auto [ad, name] : kAds) {
        SCOPED_TRACE(name);
        open(7);
        level::byScene(7)->lose(run);
        ASSERT_EQ(CG::inStatus, CG::GAMES_LOSE);
        // A replay loads the same scene again, so its name would tell nothing. The header is made
        // anew with it, and its id changes.
        uint64_t header = run.obj("GameHeader").id();
        run.seconds(1);
        show(ad);
        run.frames(1);
        float filled = run.comp<eng::Image>("lost.bar").fillAmount;
        run.seconds(4);
        EXPECT_EQ(run.obj("GameHeader").id(), header) << "no replay under the ad";
        EXPECT_FLOAT_EQ(run.comp<eng::Image>("lost.bar").fillAmount, filled);
        close();
        // One of the countdown's 3 s ran before the ad and none under it. 1.8 s after the close is
        // thus just short of the end, and the 0.5 s further down go past it: 1.8 + 0.5 = 2.3.
        run.seconds(1.8f);
        EXPECT_EQ(run.obj("GameHeader").id(), header) << "2 s of the countdown are left";
        EXPECT_FALSE(run.obj("panel.ads").activeInHierarchy());
        run.seconds(0.5f);
        EXPECT_NE(run.obj("GameHeader").id(), header) << "replayed";
        EXPECT_FALSE(house.fullScreenOpen()) << "with no interstitial between the loss and its replay";
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    }
}

TEST_F(AdHold, TheLevelAfterNextStartsOnlyWhenTheInterstitialHasClosed) {
    open(6);
    level::byScene(6)->solve(run);
    // Gives the win panel time to come up. The wait is also longer than the 0.1 s load, so the tap
    // on Next finds an interstitial ready.
    run.seconds(0.7f);
    run.tap("gameover.next");
    ASSERT_TRUE(house.interstitialOpen());
    // Far longer than the ad's countdown: its end only lets the player close the ad and does not
    // send the game on.
    run.seconds(10);
    EXPECT_EQ(run.engine().sceneName(), "GS6") << "the way out waits under the ad";
    close();
    run.frames(1);
    EXPECT_EQ(run.engine().sceneName(), "GS6");
    EXPECT_TRUE(run.obj("panel.ads").activeInHierarchy()) << "the cover, for the rest of the 0.2 s";
    ASSERT_TRUE(run.until([&] { return run.engine().sceneName() == "GS7"; }, 0.3f));
    run.seconds(0.5f);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    EXPECT_FALSE(run.obj("header.lost").activeInHierarchy());
    EXPECT_EQ(run.obj("car").position().y, 0) << "in its lane, nothing hit";
}

TEST_F(AdHold, ARewardedSkipGoesOnToTheNextLevelWhenTheVideoCloses) {
    harness::registerAllTestLevels(run.engine());
    // With no skip in stock the header's button leads to the shop and its video. With one in
    // stock, as in the banner test below, it opens the question panel instead.
    ControlData::mSkipAmount = 0;
    open(4);
    run.seconds(0.3f);
    run.tap("header.skip");
    run.tap("skipShop.video");
    ASSERT_TRUE(house.rewardedOpen());
    // The video pays at 5 s, so at 8 s the flag is set while the ad is still open. Payment and the
    // way on are checked apart.
    run.seconds(8);
    ASSERT_TRUE(AdsManager::isRewardsAds) << "paid";
    EXPECT_EQ(run.engine().sceneName(), harness::sceneOfLevel(4)) << "but the level stays under the video";
    EXPECT_EQ(CG::mLevel, 4);
    close();
    run.frames(2);
    EXPECT_EQ(run.engine().sceneName(), harness::sceneOfLevel(5));
    EXPECT_EQ(ControlData::getLevelStatus(4), CG::LEVEL_SKIP);
    // 0 + 1 - 1 is 0 again, so the amount alone could not tell a used skip from none; the level's
    // status above does that.
    EXPECT_EQ(ControlData::mSkipAmount, 0) << "granted and spent";
}

TEST_F(AdHold, TheBannerLiesUnderEveryPanelAndOverTheLevel) {
    harness::registerAllTestLevels(run.engine());
    ControlData::mLvMax = CG::LEVEL_AMOUNT;
    ControlData::mHintAmount = ControlData::mSkipAmount = 1;
    struct Case { std::vector<std::string> taps; const char* panel; };
    for (const Case& c : std::vector<Case>{
             {{"header.pause"}, "panel.pause"},
             {{"header.hint"}, "panel.hintQuestion"},
             {{"header.skip"}, "panel.skipQuestion"},
             {{"level.win"}, "panel.gameover"},
         }) {
        SCOPED_TRACE(c.panel);
        open(4);
        // Longer than the one second the manager waits after its start before it asks for the
        // banner, so the first case finds it visible too.
        run.seconds(1.2f);
        ASSERT_TRUE(house.bannerVisible());
        EXPECT_EQ(run.topAt("ads.banner"), "ads.banner") << "over the level";
        for (const std::string& t : c.taps) run.tap(t);
        run.seconds(0.8f);
        ASSERT_TRUE(run.obj(c.panel).activeInHierarchy());
        // topAt names what lies uppermost at the banner's place. Before the taps that was the
        // banner itself, now it is the panel.
        EXPECT_EQ(run.topAt("ads.banner"), c.panel) << "the panel's shade takes its presses";
        EXPECT_LT(run.obj("ads.banner").effectiveLayer(), run.obj(c.panel).effectiveLayer()) << "and dims it";
    }
}
