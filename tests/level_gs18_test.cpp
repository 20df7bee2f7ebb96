// Level 18, the fuse: each press burns one segment and moves the spark on; the last one sets
// the bomb off and shows the win object; presses under an open panel do nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Both the number of ash objects, ash.0 to ash.7, and the number of presses that sets the bomb
// off.
constexpr int kSegments = 8;

// Reads the fuse's state from the scene objects: an active ash piece stands for a burnt segment,
// and the spark's position shows where the fire has got to.
struct Gs18 {
    harness::LevelRun run{levels::gs18};
    eng::GameObject& ash(int k) { return run.obj("ash." + std::to_string(k)); }
    int burnt() {
        int n = 0;
        for (int k = 0; k < kSegments; ++k) n += ash(k).activeSelf();
        return n;
    }
    int plays(const std::string& clip) {
        int n = 0;
        for (auto& c : run.audio().audiblePlays()) n += c == clip;
        return n;
    }
    // The explosion is looked for among the engine's root objects. One already marked as removed
    // may still be in that list, so it is left out of the count.
    int explosions() {
        int n = 0;
        for (auto* o : run.engine().roots()) n += o->name == "explo" && !o->removed();
        return n;
    }
};

}  // namespace

TEST(Gs18, EachPressBurnsOneSegmentAndTheLastSetsTheBombOff) {
    Gs18 g;
    EXPECT_EQ(g.burnt(), 0);
    EXPECT_FALSE(g.run.obj("btn.win").activeSelf());
    EXPECT_EQ(g.run.obj("spark").position(), g.ash(0).position()) << "the spark starts on the tip";
    // Covers presses 1 to 7 and leaves the eighth for after the loop, because ash(k) has no object
    // at k = 8 for the spark to sit on.
    for (int k = 1; k < kSegments; ++k) {
        SCOPED_TRACE("press " + std::to_string(k));
        g.run.tap("bomb");
        // Checks which pieces are burnt, not just how many: after press 3, ash.0 to ash.2 are
        // active and the spark sits on ash.3.
        for (int j = 0; j < kSegments; ++j) EXPECT_EQ(g.ash(j).activeSelf(), j < k) << "ash." << j;
        EXPECT_EQ(g.run.obj("spark").position(), g.ash(k).position());
        EXPECT_EQ(g.plays("click"), k);
        EXPECT_TRUE(g.run.obj("bomb").activeSelf());
        EXPECT_EQ(g.explosions(), 0);
    }
    g.run.tap("bomb");
    EXPECT_EQ(g.burnt(), kSegments);
    EXPECT_FALSE(g.run.obj("spark").activeSelf());
    EXPECT_FALSE(g.run.obj("bomb").activeSelf());
    EXPECT_EQ(g.explosions(), 1);
    EXPECT_EQ(g.plays("gs18.boom"), 1);
    // The fuse and the win button are checked after one more frame, while the spark, bomb,
    // explosion and sound are checked straight after the press.
    g.run.frames(1);
    EXPECT_FALSE(g.run.obj("fuse").activeSelf()) << "no fuse is left hanging in the air";
    EXPECT_TRUE(g.run.obj("btn.win").activeSelf());
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the win waits for its press";
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs18, PressesWhileAPanelIsOpenDoNothing) {
    Gs18 g;
    // Burning one segment first gives the level a state of its own to keep, so both a reset and
    // further burning would show.
    g.run.tap("bomb");
    g.run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    EXPECT_NE(g.run.topAt("bomb"), "bomb") << "the panel covers the bomb";
    eng::Vec3 spark = g.run.obj("spark").position();
    int clicks = g.plays("click");
    // Calls the bomb's components directly, past the hit test that the panel blocks. Eight presses
    // are more than the seven still needed, so if they counted, the bomb would go off.
    for (int i = 0; i < kSegments; ++i)   // as if presses got through
        for (auto& c : g.run.obj("bomb").components()) c->pointerDown();
    // Gives any effect that waits for a later frame time to appear before the state is compared.
    g.run.frames(2);
    EXPECT_EQ(g.burnt(), 1);
    EXPECT_EQ(g.run.obj("spark").position(), spark);
    EXPECT_EQ(g.plays("click"), clicks);
    EXPECT_TRUE(g.run.obj("bomb").activeSelf());
    EXPECT_FALSE(g.run.obj("btn.win").activeSelf());
}
