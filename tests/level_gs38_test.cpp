// Level 37 (scene GS38), the hidden triangle: the things on the table solve nothing, the
// triangle's first press only marks it, and only the white circle takes it.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Plays the level through its pointer, from lifting the bear off the spot to dropping the triangle
// on the circle. Each test builds its own Gs38, so a run starts with everything in place. The
// tests mostly move things with carry(), which reads an object's current position and so needs the
// object to exist. The triangle appears only after uncoverAndTapTheSpot(), which two of the tests
// call before touching it.
struct Gs38 {
    harness::LevelRun run{levels::gs38};
    eng::Vec2 at(const std::string& name) { return run.obj(name).position().xy(); }
    // Presses the object, moves the pointer to a world point in a few steps, lets go there.
    void carry(const std::string& name, eng::Vec2 to) {
        eng::Vec2 from = at(name);
        run.dragAlong(name, {from + (to - from) * 0.3f, from + (to - from) * 0.7f, to}, 5);
    }
    // The order matters: at the start the bear lies on top of the spot, so a tap there would reach
    // the bear instead.
    void uncoverAndTapTheSpot() {
        carry("bear", {-7, 3});
        run.tap("spot");
        run.frames(2);
    }
    void expectNear(eng::Vec2 a, eng::Vec2 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 0.02f) << what;
        EXPECT_NEAR(a.y, b.y, 0.02f) << what;
    }
};

}  // namespace

TEST(Gs38, TheThingsOnTheTableSolveNothingEvenOnTheCircle) {
    Gs38 level;
    EXPECT_EQ(level.run.topAt("spot"), "bear") << "the spot lies under the bear";
    eng::Vec2 circle = level.at("circle");
    level.run.tapAt(level.run.screenOfWorld(circle));   // where the star will be: nothing yet
    for (const char* thing : {"square", "book", "cap", "plant", "bear"}) {
        SCOPED_TRACE(thing);
        level.carry(thing, circle);
        level.expectNear(level.at(thing), circle, "it goes where it is dragged");
        level.run.frames(10);
        EXPECT_NE(level.run.find("circle"), nullptr);
        EXPECT_FALSE(level.run.obj(level::kWin).activeInHierarchy());
        // Clears the circle before the next thing is dragged onto it. For the bear, the last one,
        // it also leaves the spot uncovered but unpressed, which the triangle check after the loop
        // relies on.
        level.carry(thing, {-7, 3.2f});
    }
    EXPECT_FALSE(level.run.obj("triangle").activeInHierarchy()) << "moving the bear does not bring it out";
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
}

TEST(Gs38, TheFirstPressOnTheTriangleOnlyDropsItWhereTheFingerLetsGo) {
    Gs38 level;
    // Read now because the spot is gone after the tap and could no longer be asked for its
    // position.
    eng::Vec2 spot = level.at("spot");
    level.uncoverAndTapTheSpot();
    EXPECT_EQ(level.run.find("spot"), nullptr);
    ASSERT_TRUE(level.run.obj("triangle").activeInHierarchy());
    level.expectNear(level.at("triangle"), spot, "it comes out where the spot was");

    // Press, move and release are separate calls here, unlike in carry(), so the position can be
    // checked while the pointer is still down.
    level.run.press("triangle");
    level.run.pointerMove(level.run.screenOfWorld({0, 1}));
    level.run.frames(5);
    level.expectNear(level.at("triangle"), spot, "the first press does not pick it up");
    level.run.pointerUp(level.run.screenOfWorld({0, 1}));
    level.expectNear(level.at("triangle"), {0, 1}, "its release drops it under the finger");
    EXPECT_EQ(level.run.obj("triangle").position().z, 0);

    level.run.press("triangle");
    level.run.pointerMove(level.run.screenOfWorld({-1, 0}));
    level.run.frames(2);
    // With the finger at (-1, 0) the held triangle sits at (-3, 1), an offset of (-2, +1) that
    // disappears on release.
    level.expectNear(level.at("triangle"), {-3, 1}, "from the second press it runs up and left of the finger");
    level.run.pointerUp(level.run.screenOfWorld({-1, 0}));
    level.expectNear(level.at("triangle"), {-1, 0}, "and drops under it");
}

TEST(Gs38, OnlyTheWhiteCircleTakesTheTriangle) {
    Gs38 level;
    level.uncoverAndTapTheSpot();
    // This uses up the first press, so the triangle jumps to the plant on release. The carry to
    // the circle below is then the second press, a real drag.
    level.carry("triangle", level.at("plant"));
    level.run.frames(10);
    ASSERT_NE(level.run.find("triangle"), nullptr) << "the plant is no target";
    EXPECT_FALSE(level.run.obj(level::kWin).activeInHierarchy());

    eng::Vec2 circle = level.at("circle");
    level.carry("triangle", circle + eng::Vec2{0.6f, 0.5f});   // touching its edge is enough
    ASSERT_TRUE(level.run.until([&] { return level.run.obj(level::kWin).activeInHierarchy(); }, 0.5f));
    EXPECT_EQ(level.run.find("triangle"), nullptr);
    EXPECT_EQ(level.run.find("circle"), nullptr);
    level.expectNear(level.at(level::kWin), circle, "the star takes the circle's place");
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
