// The physics drag: how a dragged body follows the finger without jumping to it.
//
// A body under the finger is not moved by setting its position. Once a frame, for as long
// as the press that began on it lasts (the drag() handler, moving or not), it is given a
// velocity towards the point under the finger, so it pushes and is pushed by the scenery
// on the way, and the physics steps after the frame carry it there. When it is let go,
// the level sets its velocity and gravity scale for the fall.
//
// Units: world units, world units per second; the pointer is read through the main camera.
//
//     void pointerDown() override { v3_Offer = drag::grabOffset(gameObject()); }
//     void drag() override { drag::step(kChase, *mRigid, gameObject(), v3_Offer); }
//
// Each level gives its own Chase values (speed, radii, floor); they are authored with the
// level, next to the body they drive.
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"
#include "levels/level.h"

namespace drag {

// World y at or below which a drag target is ignored, when the floor applies.
inline constexpr float kFloorY = -2.1f;

struct Chase {
    float speed = 10;            // v: chase speed, world units per second
    float chaseRadius = 0.5f;    // R: beyond this distance the body runs to the target
    float stopRadius = 0.4f;     // r < R: within it the body halts
    bool stopAtRadius = false;   // true: a distance of exactly r halts it too
    bool floor = true;           // true: targets at or below kFloorY leave the body alone
};

// The pointer's world position, at the object's own depth.
eng::Vec3 pointerWorld(const eng::GameObject& o);

// The grab offset taken at the press: the object's world position minus the pointer's.
// Adding it to later pointer positions keeps the grabbed point under the finger.
eng::Vec3 grabOffset(const eng::GameObject& o);

// One frame of the drag, run from the object's drag() handler:
//   1. target = pointer world position + offset;
//   2. with the floor on, a target at or below kFloorY ends the step: the body keeps its
//      velocity and gravity scale;
//   3. d = distance from the object to the target;
//   4. d > R: velocity = unit vector towards the target x speed, gravity scale 0;
//   5. d < r (or d <= r with stopAtRadius): velocity (0, 0), gravity scale unchanged;
//   6. otherwise nothing changes (the band between r and R keeps the body from stopping
//      and starting on every frame).
// A body held still within r still feels its gravity until it sags beyond R.
void step(const Chase& c, eng::Body& body, const eng::GameObject& o, eng::Vec3 offset);

// The walls of a drag level: static ground whose top is at groundTop (reaching down to just
// above the banner's strip, and at least a world unit thick) and walls just beyond the left
// and right edges of the picture, so that no body pushed about goes through or off screen.
// They are named "ground", "wall.left" and "wall.right".
void fence(eng::Engine& e, float groundTop);

// Walkthrough: presses the named body, moves the pointer through the world points, waiting
// at each until the body is within `near` of it (at most maxSeconds), and lets go.
void carry(level::Player& p, const std::string& name, const std::vector<eng::Vec2>& points, float near,
           float maxSeconds = 3);

}  // namespace drag
