#include "levels/drag/drag_step.h"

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

}  // namespace drag
