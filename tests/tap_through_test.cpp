// No tap goes through a closing overlay: a player who taps a close button twice (the ad's,
// the video's, a panel's) closes it with the first tap, and the second, just after, presses
// nothing beneath: no switch flips, no panel opens, no click sounds. A moment later the
// spot answers as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"
#include "tests/harness/test_level.h"
#include "ui/control_audio.h"
#include "ui/house_ads.h"
#include "ui/widgets.h"

namespace {

using CG = ControlGames;

struct TapThrough : ::testing::Test {
    harness::Run run;
    ads::HouseAdsProvider house{run.engine(), [] {
                                    ads::HouseAdsTuning t;
                                    t.failChance = 0;
                                    return t;
                                }()};
    void SetUp() override { ads::setProvider(&house); }
    void TearDown() override { ads::setProvider(nullptr); }

    // Every sound heard so far: a button's click, a level's own clips.
    size_t sounds() { return run.audio().audiblePlays().size(); }
    std::vector<std::string> panelsShown() {
        std::vector<std::string> out;
        for (eng::GameObject* o : run.engine().roots())
            if (o->name.rfind("panel.", 0) == 0 && o->activeInHierarchy()) out.push_back(o->name);
        return out;
    }
    // What the game holds that a stray press could change.
    struct State {
        std::string scene;
        std::vector<std::string> panels;
        int status, music, sound, levelPresses;
        size_t sounds;
        bool operator==(const State&) const = default;
    };
    State state() {
        return {run.engine().sceneName(), panelsShown(), CG::inStatus, ControlAudio::inMusic, ControlAudio::inSound,
                harness::testLevelPresses(), sounds()};
    }
    // Taps the close button (at its centre, or shifted by so many screen pixels), then the
    // same spot again 0.1 s later: the second tap must change nothing. Past the shield's
    // moment, the spot reaches what lies beneath again.
    void closeTwice(const std::string& close, eng::Vec2 shift = {}) {
        eng::Vec2 spot = run.screenOf(close) + shift;
        ASSERT_EQ(run.engine().hitTest(spot), &run.obj(close));
        run.tapAt(spot);
        run.seconds(0.1f);
        State before = state();
        run.tapAt(spot);
        run.frames(1);
        State after = state();
        EXPECT_TRUE(after == before) << "the second tap pressed something: sounds " << before.sounds << " -> "
                                     << after.sounds << ", sound switch " << before.sound << " -> " << after.sound
                                     << ", panels " << before.panels.size() << " -> " << after.panels.size();
        run.seconds(widgets::kShieldSeconds);
        eng::GameObject* under = run.engine().hitTest(spot);
        EXPECT_TRUE(!under || under->name.find("shield") == std::string::npos) << "the shield is down again";
    }
};

}  // namespace

// The interstitial's close button lies over the menu's sound switch.
TEST_F(TapThrough, TheInterstitialsCloseSpotTappedTwiceLeavesTheMenuAlone) {
    run.load("SceneMenu");
    run.seconds(2);
    ASSERT_TRUE(house.isInterstitialLoaded());
    house.showInterstitial();
    run.seconds(3.2f);   // its countdown
    ASSERT_TRUE(run.obj("ads.full.close").activeInHierarchy());
    closeTwice("ads.full.close");
    EXPECT_FALSE(house.interstitialOpen());
    EXPECT_EQ(ControlAudio::inSound, 1) << "the sound stays on";
}

// Over a level, the same spot lies on the header's skip button: with no skips left, a tap
// that went through would open "Out of skips".
TEST_F(TapThrough, TheInterstitialsCloseSpotTappedTwiceOverALevelOpensNoSkipOffer) {
    ControlData::mSkipAmount = 0;
    CG::mLevel = 4;
    run.load("GS4");
    run.seconds(2);
    house.showInterstitial();
    run.seconds(3.2f);
    closeTwice("ads.full.close");
    EXPECT_EQ(panelsShown(), std::vector<std::string>{});
}

// In a level: the video from the skip offer, then the offer itself, then the pause panel
// (its resume button lies over the level's own "Win" button), each closed with two taps.
TEST_F(TapThrough, TheVideosAndAPanelsCloseSpotsTappedTwicePressNothingBeneath) {
    ControlData::mSkipAmount = 0;
    CG::mLevel = 4;
    harness::registerTestLevel(run.engine(), 4);
    run.load("GS4");
    run.seconds(2);
    ASSERT_TRUE(house.isRewardedLoaded());
    run.tap("header.skip");
    run.tap("skipShop.video");
    ASSERT_TRUE(house.rewardedOpen());
    run.seconds(1);
    closeTwice("ads.video.close");
    EXPECT_FALSE(house.rewardedOpen());
    EXPECT_EQ(panelsShown(), std::vector<std::string>{"panel.skipShop"}) << "back on the offer";

    closeTwice("skipShop.close");
    EXPECT_EQ(panelsShown(), std::vector<std::string>{});
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);

    run.tap("header.pause");
    ASSERT_EQ(run.engine().viewport().pixelsPerCanvasUnit, 1);
    closeTwice("pause.resume", {-150, 0});   // its left end, over "Win"
    EXPECT_EQ(panelsShown(), std::vector<std::string>{});
}

// Level 7 steers on any press anywhere (its script reads the pointer): a press on the shield
// does not steer it.
TEST_F(TapThrough, APanelsCloseSpotTappedTwiceDoesNotSteerLevelSevensCar) {
    CG::mLevel = 7;
    run.load("GS7");
    run.seconds(1);
    run.tap("header.pause");
    closeTwice("pause.resume");   // a steer would click
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
}
