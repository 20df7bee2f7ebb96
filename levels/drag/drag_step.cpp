#include "levels/drag/drag_step.h"

#include <algorithm>

#include "levels/drag/scenery.h"

namespace drag {

eng::Vec3 pointerWorld(const eng::GameObject& o) {
    eng::Vec2 w = eng::engine().screenToWorld(eng::pointer().screen);
    return {w, o.position().z};
}

eng::Vec3 grabOffset(const eng::GameObject& o) { return o.position() - pointerWorld(o); }

void step(const Chase& c, eng::Body& body, const eng::GameObject& o, eng::Vec3 offset) {
    eng::Vec3 target = pointerWorld(o) + offset;
    if (c.floor && target.y <= kFloorY) return;
    eng::Vec2 to = target.xy() - o.position().xy();
    float d = to.length();
    if (d > c.chaseRadius) {
        body.setVelocity(eng::normalized(to) * c.speed);
        body.setGravityScale(0);
    } else if (d < c.stopRadius || (c.stopAtRadius && d == c.stopRadius)) {
        body.setVelocity({0, 0});
    }
}

void fence(eng::Engine& e, float groundTop) {
    const float halfW = eng::Camera::kHalfWidth;
    // The ground reaches down to just above the banner's strip (world y -4.2), and no lower.
    const float bottom = std::min(groundTop - 1, -4.15f);
    solid(e, "ground", {0, (groundTop + bottom) / 2}, {2 * halfW + 6, groundTop - bottom});
    // Just off the canvas on either side, from the ground to well above the picture.
    solid(e, "wall.left", {-halfW - 0.6f, 4}, {1, 20});
    solid(e, "wall.right", {halfW + 0.6f, 4}, {1, 20});
}

void carry(level::Player& p, const std::string& name, const std::vector<eng::Vec2>& points, float near,
           float maxSeconds) {
    p.press(name);
    for (eng::Vec2 w : points) {
        p.pointerMove(p.screenOfWorld(w));
        p.until([&] { return eng::distance(p.obj(name).position().xy(), w) < near; }, maxSeconds);
    }
    p.release();
}

}  // namespace drag
