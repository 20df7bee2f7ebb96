// Level 15 (scene GS15), poking the bottles: a poke's height decides whether a bottle goes
// down, a poke during a poke changes nothing, and the star works only once one is down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs15 {
    harness::LevelRun run{levels::gs15};
    eng::GameObject& hand() { return run.obj("hand"); }
    eng::Vec2 velocity() { return hand().get<eng::Body>()->velocity(); }
    // A poke moves the hand sideways, so no x speed together with some y speed means it is back on
    // its up-and-down path. A hand stopped for good has neither and does not count.
    bool bobbing() { return velocity().x == 0 && velocity().y != 0; }
    // A bottle counts as down once its world y is below -1.6, whichever of the three it is.
    bool bottleDown() {
        for (int i = 0; i < 3; ++i)
            if (run.obj("bottle." + std::to_string(i)).position().y < -1.6f) return true;
        return false;
    }
    int pokes() {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), "gs15.poke"));
    }
};

}  // namespace

TEST(Gs15, APokeKnocksABottleDownOnlyAtTheBottlesHeight) {
    struct Case {
        float y;        // world y of the hand when poked
        bool rising;
        bool knocks;
    };
    // One miss above the bottles and one below, then a hit in each direction of travel, so that
    // neither height nor direction is tested by only one kind of case.
    const Case cases[] = {{2.5f, true, false}, {-0.6f, false, false}, {0.9f, true, true}, {0.6f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("poked at y " + std::to_string(c.y) + (c.rising ? " rising" : " sinking"));
        Gs15 level;
        // Waits for the hand to pass within 0.05 of the wanted height in the wanted direction. If
        // it never does, the assertion ends the whole test, the remaining cases included.
        ASSERT_TRUE(level.run.until([&] {
            return level.bobbing() && (level.velocity().y > 0) == c.rising && std::fabs(level.hand().position().y - c.y) < 0.05f;
        }, 8));
        // Kept so that a miss can be shown to resume with the same speed and direction, not merely
        // to bob again.
        eng::Vec2 before = level.velocity();
        level.run.tap("poke");
        EXPECT_GT(level.velocity().x, 0) << "off to the right";
        // Ends on either outcome, a bottle down or the hand back to bobbing; the next check tells
        // which one it was.
        level.run.until([&] { return level.bottleDown() || level.bobbing(); }, 4);
        EXPECT_EQ(level.bottleDown(), c.knocks);
        if (c.knocks) {
            level.run.frames(2);
            EXPECT_EQ(level.velocity(), eng::Vec2(0, 0)) << "the hand stops for good";
            // Checked a second time after a pause, so a hand that only halts for a moment fails.
            level.run.seconds(1);
            EXPECT_EQ(level.velocity(), eng::Vec2(0, 0));
            level.run.tap(level::kWin);
            EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
        } else {
            EXPECT_EQ(level.velocity(), before) << "the bobbing goes on as it was";
            EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
        }
    }
}

TEST(Gs15, APokeDuringAPokeOnlyPlaysItsSoundAndTheStarWaitsForABottle) {
    Gs15 level;
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "no bottle is down yet";
    // Poking above 2.3 keeps the bottles standing, as the 2.5 case in the test above does, so the
    // star must still refuse at the end.
    ASSERT_TRUE(level.run.until([&] { return level.bobbing() && level.hand().position().y > 2.3f; }, 5));
    level.run.tap("poke");
    level.run.frames(10);
    eng::Vec2 out = level.velocity();
    level.run.tap("poke");
    EXPECT_EQ(level.velocity(), out);
    ASSERT_TRUE(level.run.until([&] { return level.velocity().x < 0; }, 3)) << "on its way back";
    // The first extra poke came on the way out and this one on the way back. Neither may send the
    // hand to the right again.
    level.run.tap("poke");
    EXPECT_LT(level.velocity().x, 0) << "still on its way back";
    // All three pokes sound, although only the first moved the hand.
    EXPECT_EQ(level.pokes(), 3);
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
}
