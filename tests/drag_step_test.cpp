// The shared physics drag (levels/drag/drag_step.h): what one step does to a body's velocity
// and gravity scale for a target far off, inside the stop radius, in the band between the
// radii, and at or below the drag floor. Played on a ball of level 22 with the pointer held
// still at the centre of the screen (world (0, 0)), so each case sets its target exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/drag/drag_step.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

TEST(DragStep, ChasesHaltsOrLeavesTheBodyAlone) {
    struct Case {
        const char* name;
        drag::Chase chase;
        eng::Vec2 target;        // the body stands at (1, 1)
        eng::Vec2 velocity;      // expected after the step
        float gravity;           // expected after the step (the body starts at (5, 5), gravity 2)
    };
    const drag::Chase ball{.speed = 18, .chaseRadius = 0.4f, .stopRadius = 0.3f, .stopAtRadius = true};
    const drag::Chase shape{.speed = 10, .chaseRadius = 1, .stopRadius = 0.5f};
    const std::vector<Case> cases = {
        {"far off: runs at full speed, weightless", ball, {1, 4}, {0, 18}, 0},
        {"far off, diagonally", shape, {4, 5}, {6, 8}, 0},
        {"inside the stop radius: halts, gravity kept", ball, {1.25f, 1}, {0, 0}, 2},
        {"exactly on the stop radius, when that stops", {.speed = 10, .chaseRadius = 1, .stopRadius = 0.5f, .stopAtRadius = true},
         {1.5f, 1}, {0, 0}, 2},
        {"exactly on the stop radius, when it does not", shape, {1.5f, 1}, {5, 5}, 2},
        {"in the band between the radii: unchanged", shape, {1.75f, 1}, {5, 5}, 2},
        {"target on the floor: unchanged", shape, {1, drag::kFloorY}, {5, 5}, 2},
        {"target below the floor: unchanged", ball, {-6, -4}, {5, 5}, 2},
        {"below the floor with the floor off: chases", {.speed = 10, .chaseRadius = 1, .stopRadius = 0.5f, .floor = false},
         {1, -4}, {0, -10}, 0},
    };
    harness::LevelRun run{levels::gs22};
    run.pointerMove(run.screenOfWorld({0, 0}));
    eng::GameObject& o = run.obj("ball.0");
    eng::Body& body = *o.get<eng::Body>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o.setPosition({1, 1, 0});
        body.setVelocity({5, 5});
        body.setGravityScale(2);
        eng::Vec3 offset = eng::Vec3{c.target, 0} - drag::pointerWorld(o);
        drag::step(c.chase, body, o, offset);
        EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-4f);
        EXPECT_EQ(body.gravityScale(), c.gravity);
    }
}
