// World-space pieces the physics levels build their rooms from: a sprite at a world point,
// a static box of scenery, and a room's floor and walls, all in world units.
#pragma once
#include <string>

#include "engine/engine.h"

namespace drag {

// A sprite of the given world size at a point (local to parent, world at the top level).
inline eng::GameObject& sprite(eng::Engine& e, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                               const std::string& s, eng::GameObject* parent = nullptr) {
    eng::GameObject& o = e.create(name, parent);
    o.setLocalPosition({at});
    o.add<eng::SpriteRenderer>(s, size);
    return o;
}

// Static scenery: a box collider with no body, centred at a world point.
inline eng::GameObject& solid(eng::Engine& e, const std::string& name, eng::Vec2 at, eng::Vec2 size) {
    eng::GameObject& o = e.create(name);
    o.setPosition({at});
    o.add<eng::BoxCollider>(size);
    return o;
}

// A room's floor, its top at floorTop, and a wall beyond each side of the screen: all thick
// enough that a body put anywhere on screen, even inside one of them, is pushed back in.
inline void floorAndWalls(eng::Engine& e, float floorTop) {
    solid(e, "ground", {0, floorTop - 5}, {40, 10});
    solid(e, "wall.left", {-13.6f, 0}, {8, 40});
    solid(e, "wall.right", {13.6f, 0}, {8, 40});
}

}  // namespace drag
