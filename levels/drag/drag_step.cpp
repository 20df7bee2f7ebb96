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

void fence(eng::Engine& e, float groundTop) {
    auto solid = [&](const char* name, eng::Vec2 at, eng::Vec2 size) {
        eng::GameObject& o = e.create(name);
        o.setPosition({at});
        o.add<eng::BoxCollider>(size);
    };
    const float halfW = eng::Camera::kHalfWidth, top = eng::Camera::kHalfHeight - 1.6f;  // the header's bar
    solid("ground", {0, groundTop - 1}, {2 * halfW + 6, 2});
    solid("wall.left", {-halfW - 0.5f, 0}, {1, 20});
    solid("wall.right", {halfW + 0.5f, 0}, {1, 20});
    solid("ceiling", {0, top + 1}, {2 * halfW + 6, 2});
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
