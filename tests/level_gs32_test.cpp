// Level 31 (scene GS32), the pin and the balloons: the pin's three phases, the falling
// drawing, the release under the finger, and the star that only the fourth balloon shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs32 {
    harness::LevelRun run{levels::gs32};
    eng::GameObject& pin() { return run.obj("pin"); }
    eng::Body& pinBody() { return *pin().get<eng::Body>(); }
    eng::GameObject& star() { return run.obj("btn.win"); }
    int bangs() { return run.plays("gs32.bang"); }
    void pointerTo(eng::Vec2 world, int frames = 3) {
        run.pointerMove(run.screenOfWorld(world));
        run.frames(frames);
    }
    // Takes the free pin into a balloon (the pin runs 2 left of and 1 above the finger).
    void burst(const std::string& balloon) {
        eng::Vec2 finger = run.obj(balloon).position().xy() + eng::Vec2{2, -1};
        run.press("pin");
        pointerTo(finger);
        ASSERT_TRUE(run.until([&] { return run.find(balloon) == nullptr; }, 3)) << balloon;
        run.release();
        run.seconds(0.5f);
    }
};

}  // namespace

// The first press pulls the pin out: it drops onto the floor, the drawing falls, flattens
// and freezes. Presses and drags in the three seconds of the fall do nothing.
TEST(Gs32Level, TheFirstPressFreesThePinAndTheDrawingFalls) {
    Gs32 level;
    eng::Vec3 start = level.pin().position();
    level.run.seconds(1);
    EXPECT_EQ(level.pin().position(), start) << "weightless until pressed";

    level.run.tap("pin");
    EXPECT_EQ(level.pin().get<eng::BoxCollider>()->size(), (eng::Vec2{1, 0.46f}));
    level.run.seconds(1);
    level.run.press("pin");
    level.pointerTo({-6, 3}, 20);
    EXPECT_EQ(level.pinBody().gravityScale(), 1) << "a drag while it falls does not carry it";
    level.run.release();
    level.run.seconds(1.5f);
    EXPECT_NEAR(level.pin().position().x, start.x, 0.05f);
    EXPECT_NEAR(level.pin().position().y, -1.52f, 0.05f) << "the floor caught it";

    eng::GameObject& note = level.run.obj("note");
    EXPECT_LT(note.localScale().y, 0.1f) << "flattened on the floor";
    EXPECT_EQ(note.get<eng::Body>()->type(), eng::BodyType::Static);
    eng::Vec2 flat = note.localScale();
    level.run.seconds(1);
    EXPECT_EQ(note.localScale(), flat) << "frozen";
}

// Draggable, the pin chases a point up and left of the finger; let go, it is put right
// under the finger at z = 0 and falls. Let go over the floor, inside it, or up in the
// header's bar, it ends up lying on the floor in the room.
TEST(Gs32Level, ReleasedThePinLandsUnderTheFinger) {
    const eng::Vec2 lettingGo[] = {{4, -0.5f}, {-5, -4.6f}, {0, 5.3f}, {-9.5f, 0}};
    for (eng::Vec2 at : lettingGo) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        Gs32 level;
        level.run.tap("pin");
        level.run.seconds(3.2f);
        level.run.press("pin");
        level.pointerTo({4, -0.5f}, 40);
        EXPECT_NEAR(level.pin().position().x, 2, 0.5f);
        EXPECT_NEAR(level.pin().position().y, 0.5f, 0.5f);
        EXPECT_EQ(level.pinBody().gravityScale(), 0);
        level.pointerTo(at, 1);
        level.run.release();
        eng::Vec2 finger = level.run.engine().screenToWorld(level.run.screenOfWorld(at));
        EXPECT_NEAR(level.pin().position().x, finger.x, 0.05f);
        EXPECT_NEAR(level.pin().position().y, finger.y, 0.05f);
        EXPECT_EQ(level.pin().position().z, 0);
        EXPECT_EQ(level.pinBody().gravityScale(), 1);
        level.run.seconds(2);
        EXPECT_NEAR(level.pin().position().y, -1.52f, 0.05f) << "on the floor";
        EXPECT_LT(std::abs(level.pin().position().x), 9.6f);
    }
}

// Balloons 1 to 3 take the hidden star along; it cannot be pressed yet. The fourth shows it
// where it burst, and its press wins.
TEST(Gs32Level, TheFourthBalloonLeavesTheStar) {
    Gs32 level;
    level.run.tap("pin");
    level.run.seconds(3.2f);
    for (int i = 0; i < 3; ++i) {
        std::string name = "balloon." + std::to_string(i);
        eng::Vec3 at = level.run.obj(name).position();
        level.burst(name);
        EXPECT_FALSE(level.star().activeSelf()) << name;
        EXPECT_EQ(level.star().position(), at) << name;
    }
    EXPECT_EQ(level.bangs(), 3);
    level.run.tapAt(level.run.screenOfWorld(level.star().position().xy()));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "an early press on the hidden star";

    eng::Vec3 last = level.run.obj("balloon.3").position();
    level.burst("balloon.3");
    EXPECT_TRUE(level.star().activeSelf());
    EXPECT_EQ(level.star().position(), last);
    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
