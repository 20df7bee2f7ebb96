// Level 9, the bombs in order: what a press does to the bombs left, how the bombs keep their
// speed and bounce, and that a press under an open panel is dead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"
#include "ui/widgets.h"

namespace {

constexpr float kSpeed = 8;   // world units per second

std::string bombName(int i) { return "bomb." + std::to_string(i); }

// Seeding the run makes what the level draws at random repeat, so a failure under one seed can be
// played again.
struct Gs9 {
    harness::LevelRun run;
    explicit Gs9(uint64_t seed = 7) : run(levels::gs9, {.seed = seed}) {}
    eng::GameObject& bomb(int i) { return run.obj(bombName(i)); }
    eng::Body& body(int i) { return *bomb(i).get<eng::Body>(); }
    // Stops every bomb (a zero velocity stays zero) in two rows, clear of each other.
    void freeze() {
        // Bombs 0 to 4 stand at x -440, -220, 0, 220, 440 on the upper row; bombs 5 to 8 at -330,
        // -110, 110, 330 on the lower.
        for (int i = 0; i < 9; ++i) {
            body(i).setVelocity({0, 0});
            bomb(i).setAnchoredPosition(i < 5 ? eng::Vec2{-440.f + 220 * i, 100} : eng::Vec2{-330.f + 220 * (i - 5), -100});
        }
        // Lets the stopped bombs settle in their new places before a test taps them or notes where
        // they are.
        run.frames(2);
    }
    // Blasts still in the scene, in the order of the engine's roots. The press test matches them
    // to bombs by position in this list, so that order must not be changed here.
    std::vector<eng::GameObject*> explosions() {
        std::vector<eng::GameObject*> out;
        for (auto* o : run.engine().roots())
            if (o->name == "explo" && !o->removed()) out.push_back(o);
        return out;
    }
    // Counts since the run began, so a test that wants one press's sounds takes the difference of
    // two calls.
    int booms() {
        int n = 0;
        for (auto& c : run.audio().audiblePlays()) n += c == "gs9.boom";
        return n;
    }
};

}  // namespace

// Each case plays its presses and looks closely at the last one. Bombs from lastGoesOff to 8 must
// go off, which makes 9 - lastGoesOff blasts: 9 - 3 = 6 after skipping bomb 3, and 9 - 8 = 1 for
// the last right press.
TEST(Gs9, APressSetsOffTheRightBombOrEveryBombLeft) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        int lastGoesOff;   // bombs the last press sets off, from this index up
        int lastBlasts;
        bool lost;
    };
    const std::vector<Case> cases = {
        {"skipping bomb 3 sets off 3 to 8", {0, 1, 2, 5}, 3, 6, true},
        {"a wrong first press sets off all nine", {4}, 0, 9, true},
        {"nine right presses leave the win button", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gs9 g;
        // The bombs must stand still: blast positions are compared exactly with places noted
        // before the press, and a tap needs its bomb uncovered.
        g.freeze();
        EXPECT_FALSE(g.run.obj("btn.win").activeInHierarchy());
        // Presses all but the last. Writing k + 1 < size, rather than k < size - 1, keeps the
        // unsigned arithmetic from wrapping on an empty list.
        for (size_t k = 0; k + 1 < c.presses.size(); ++k) g.run.tap(bombName(c.presses[k]));
        // In the winning case eight bombs are gone by now and one is left, the latest moment at
        // which the button must still be hidden.
        if (c.presses.size() == 9) {
            EXPECT_NE(g.run.topAt("btn.win"), "btn.win") << "no win button before the last bomb";
        }

        // The right presses before have left blasts and sounds of their own, so both are counted
        // here and taken off below. The new blasts then start at index before in the list.
        size_t before = g.explosions().size();
        int boomsBefore = g.booms();
        std::vector<eng::Vec2> at;
        // Read before the tap, while the bombs are still in play.
        for (int i = c.lastGoesOff; i < 9; ++i) at.push_back(g.bomb(i).position().xy());
        g.run.tap(bombName(c.presses.back()));

        auto blasts = g.explosions();
        // Has to stop the case on a mismatch, because the loop below indexes both lists by
        // lastBlasts.
        ASSERT_EQ(blasts.size() - before, size_t(c.lastBlasts));
        for (int k = 0; k < c.lastBlasts; ++k)
            EXPECT_EQ(blasts[before + size_t(k)]->position().xy(), at[size_t(k)]) << "in index order, where each bomb was";
        // Holds even when nine bombs go off together: the sound belongs to the press and not to
        // the bomb.
        EXPECT_EQ(g.booms() - boomsBefore, 1) << "one blast sound for the press";
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(g.bomb(i).activeSelf()) << bombName(i);
        if (c.lost) {
            EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_LOSE);
            EXPECT_FALSE(g.run.obj("btn.win").activeInHierarchy());
            // A lost case ends here; the checks below are about the win button.
            continue;
        }
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the win waits for its press";
        // The button turns up where the last bomb stood, so the player's finger is already there.
        EXPECT_EQ(g.run.obj("btn.win").anchoredPosition(), g.bomb(8).anchoredPosition());
        g.run.tap("btn.win");
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}

// Each case puts one bomb beyond an edge with a given velocity and reads the velocity one frame
// later. A bomb heading back in must keep its course; turning it on position alone would flip it
// again while it was still outside.
TEST(Gs9, ABombOutsideItsBoundsTurnsBackOnlyWhileItHeadsOutward) {
    // Diagonal share of the speed, 8 / 1.414 = 5.657, so that {d, d} has length 8 like the
    // straight velocities.
    const float d = kSpeed / std::sqrt(2.f);
    struct Case { const char* name; eng::Vec2 at, velocity, expect; };
    const std::vector<Case> cases = {
        {"past the left edge, heading back in", {-530, 0}, {kSpeed, 0}, {kSpeed, 0}},
        {"past the right edge, heading out", {530, 0}, {kSpeed, 0}, {-kSpeed, 0}},
        {"past the right edge, heading back in", {530, 0}, {-kSpeed, 0}, {-kSpeed, 0}},
        {"below the floor, heading down", {0, -180}, {0, -kSpeed}, {0, kSpeed}},
        {"above the ceiling, heading up and right", {0, 180}, {d, d}, {d, -d}},
        {"past a corner: only the side counts", {-530, 180}, {-d, d}, {d, d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gs9 g;
        // The other eight bombs stay still and out of the way, so a change in bomb 0's velocity
        // comes from the bounds and not from a collision.
        g.freeze();
        g.bomb(0).setAnchoredPosition(c.at);
        g.body(0).setVelocity(c.velocity);
        g.run.frames(1);
        eng::Vec2 v = g.body(0).velocity();
        EXPECT_NEAR(v.x, c.expect.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expect.y, 1e-3f);
    }
}

TEST(Gs9, EveryBombMovesAtItsSpeedFromTheFirstFrameOrStandsStill) {
    // Counts standing bombs over all the seeds together, since a single seed may have none.
    int standing = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness::LevelRun run{levels::gs9, {.seed = seed}, 1};
        std::vector<eng::Vec2> start;
        std::vector<bool> still;
        for (int i = 0; i < 9; ++i) {
            float speed = run.obj(bombName(i)).get<eng::Body>()->velocity().length();
            // Nothing in between is accepted: a bomb moves at 8 within 0.001, or its speed is
            // exactly 0.
            EXPECT_TRUE(std::fabs(speed - kSpeed) < 1e-3f || speed == 0) << bombName(i) << " at " << speed;
            start.push_back(run.obj(bombName(i)).anchoredPosition());
            still.push_back(speed == 0);
        }
        run.seconds(1.3f);   // past three renewals of the speed
        for (int i = 0; i < 9; ++i) {
            eng::Vec2 p = run.obj(bombName(i)).anchoredPosition();
            // Scaling a (0, 0) direction to a set length divides by zero and gives NaN, which
            // would spread into the position. Hence the check on moving and standing bombs alike.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << bombName(i);
            // Moving bombs have no place to compare with; the finite position is all that is asked
            // of them.
            if (!still[size_t(i)]) continue;
            ++standing;
            EXPECT_EQ(p, start[size_t(i)]) << bombName(i) << " drew no direction and stays put";
        }
    }
    // Without one standing bomb the exact comparison above would not have run at all, and the test
    // would pass without testing it.
    EXPECT_GT(standing, 0) << "the seeds should include a bomb that drew (0, 0)";
}

TEST(Gs9, APressWhileAPanelIsOpenSetsNothingOff) {
    Gs9 g;
    g.freeze();
    g.run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    EXPECT_NE(g.run.topAt(bombName(5)), bombName(5)) << "the panel covers the bombs";
    // Calls the button directly, past the hit test that the panel blocks, so the level's own check
    // of the game status is what gets tested.
    g.bomb(5).get<eng::Button>()->click();   // as if a press got through
    g.run.frames(2);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(g.bomb(i).activeSelf()) << bombName(i);
    EXPECT_TRUE(g.explosions().empty());
    EXPECT_EQ(g.booms(), 0);
    g.run.tap("pause.resume");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    g.run.seconds(widgets::kShieldSeconds);   // the press shield's moment after a close
    g.run.tap(bombName(0));
    // Shows that the bombs were held back by the open panel and had not simply stopped answering.
    EXPECT_FALSE(g.bomb(0).activeSelf()) << "play goes on once the panel is closed";
}
