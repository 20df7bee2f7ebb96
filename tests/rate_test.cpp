// The rate screen: low ratings thank and stay, high ratings open the store page and go on,
// only the first star counts, leaving keeps the offer alive.
#include <gtest/gtest.h>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/settings.h"
#include "services/store.h"
#include "tests/harness/harness.h"
#include "ui/rate_scene.h"

namespace {

// Drives the rating scene with simulated taps and reads the outcome from the widgets, the saved
// settings and two recorders. The fixture replaces the store opener with one that keeps each URL
// in opened, and registers a GS29 that holds just a camera and counts its loads in levelLoads.
// Both are in place before SceneRate loads, so a tap ends in a recorder. Tests that try several
// stars in one run reload the scene and reset the saved value between passes.
struct RateTest : ::testing::Test {
    harness::Run run;
    std::vector<std::string> opened;
    int levelLoads = 0;
    void SetUp() override {
        store::setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The header has already made level 27 current; it plays scene 29.
        ControlGames::mLevel = 27;
        run.engine().registerScene("GS29", [this](eng::Engine& e) {
            e.create("camera").add<eng::Camera>();
            ++levelLoads;
        });
        run.load("SceneRate");
        run.frames(1);
    }
    // The opener captures this fixture, so it must be dropped before the fixture is destroyed.
    void TearDown() override { store::setOpener({}); }
    // One character per star from left to right: a rating of 2 reads "**...".
    std::string litStars() {
        std::string s;
        for (int i = 1; i <= 5; ++i)
            s += run.comp<eng::Image>("rate.star" + std::to_string(i)).sprite == "ui/star_on" ? '*' : '.';
        return s;
    }
    std::string text() { return run.comp<eng::Text>("rate.text").text; }
    std::string leaveText() { return run.comp<eng::Text>("rate.leaveText").text; }
};

}  // namespace

TEST_F(RateTest, TheScreenOpensWithNoStarLit) {
    EXPECT_EQ(litStars(), ".....");
    EXPECT_NE(text(), "Thank you very much!");
    EXPECT_NE(leaveText(), "CLOSE");
}

TEST_F(RateTest, ALowRatingThanksAndStaysUntilTheLeaveButton) {
    struct Case { int star; const char* lit; };
    for (const Case& c : std::vector<Case>{{1, "*...."}, {2, "**..."}, {3, "***.."}}) {
        run.load("SceneRate");
        run.frames(1);
        // Reset before the tap, so that a rating saved by the previous star cannot carry over into
        // this pass.
        eng::settings().setInt("pbk", 0);
        run.tap("rate.star" + std::to_string(c.star));
        run.seconds(1);
        EXPECT_EQ(litStars(), c.lit) << c.star;
        EXPECT_EQ(text(), "Thank you very much!") << c.star;
        EXPECT_EQ(leaveText(), "CLOSE") << c.star;
        EXPECT_EQ(ControlData::GetRate(), 1) << c.star;
        EXPECT_EQ(run.engine().sceneName(), "SceneRate") << c.star;
        EXPECT_TRUE(opened.empty()) << c.star;
    }
    run.tap("rate.leave");
    EXPECT_EQ(run.engine().sceneName(), "GS29");
    // The count runs over the whole test, so 1 also shows that none of the three ratings loaded
    // the level.
    EXPECT_EQ(levelLoads, 1);
}

TEST_F(RateTest, AHighRatingOpensTheStoreAndGoesOnAtOnce) {
    for (int star : {4, 5}) {
        run.load("SceneRate");
        run.frames(1);
        eng::settings().setInt("pbk", 0);
        // Both recorders accumulate; without the reset, star 5 would see two URLs and two loads.
        opened.clear();
        levelLoads = 0;
        run.tap("rate.star" + std::to_string(star));   // the release frame loads the level
        EXPECT_EQ(opened, std::vector<std::string>{store::pageUrl()}) << star;
        EXPECT_EQ(run.engine().sceneName(), "GS29") << star;
        EXPECT_EQ(levelLoads, 1) << star;
        EXPECT_EQ(ControlData::GetRate(), 1) << star;
    }
}

TEST_F(RateTest, OnlyTheFirstStarCounts) {
    run.tap("rate.star2");
    run.tap("rate.star5");
    run.tap("rate.star1");
    // Had star 5 counted, all five would be lit; had star 1, just one.
    EXPECT_EQ(litStars(), "**...");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(run.engine().sceneName(), "SceneRate");
}

TEST_F(RateTest, LeavingWithoutAStarKeepsTheOfferAlive) {
    run.tap("rate.leave");
    EXPECT_EQ(run.engine().sceneName(), "GS29");
    EXPECT_EQ(ControlData::GetRate(), 0);
    // A stored 0 would also read as 0; the absent key shows that nothing was saved.
    EXPECT_FALSE(eng::settings().hasKey("pbk"));
    EXPECT_TRUE(opened.empty());
}
