// 2D physics on Box2D, driven by the engine once a frame.
//
// Rules:
// - Physics runs on game time: each frame adds dt (already scaled) to an accumulator and
//   runs fixed steps of kStep seconds, at most kMaxSteps a frame (the rest is dropped).
// - An object with a BoxCollider and no Body is static scenery. A Body makes it static,
//   kinematic or dynamic. Hidden objects take no part; removed ones are gone at once.
// - Transforms: after each step the position and rotation of every moving body are written
//   to its object. A position or rotation set by code (on the object or a parent) moves
//   the body before the next step and wakes it.
// - Contacts: contactEnter / triggerEnter reach both objects once per touching pair, when
//   the pair starts touching (a pair that separates and touches again reports again).
//   A pair involving a trigger reports triggerEnter, otherwise contactEnter. Handlers run
//   after the step in which the pair began touching; nothing is reported to or from an
//   object that is removed or hidden by then.
// - Box2D makes no contacts for pairs without a dynamic body. The engine finds those
//   itself: after each step, every kinematic body is tested for overlap against static and
//   kinematic colliders, so a kinematic body moved by setting its position (a dragged
//   piece, a trigger point) still reports entering walls and targets. Two static colliders
//   never report each other.
// - Layers: colliders whose layers do not meet (BoxCollider::setLayers) neither touch nor
//   report, in Box2D's contacts and in the engine's own overlap pass alike.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

class b2World;
struct b2Body;

namespace eng {

class Engine;
class GameObject;
class Body;
class BoxCollider;

class Physics {
public:
    static constexpr float kStep = 1.f / 60.f;
    static constexpr int kMaxSteps = 8;

    explicit Physics(Engine& e);
    ~Physics();

    void advance(float gameDt);     // called once a frame by the engine
    void stepOnce();                // one fixed step plus contact handlers

    void add(Body* b);
    void remove(Body* b);
    void add(BoxCollider* c);
    void remove(BoxCollider* c);

    size_t bodyCount() const;       // Box2D bodies alive
    b2World& world() { return *mWorld; }

private:
    struct Rec {
        GameObject* obj = nullptr;
        Body* body = nullptr;
        std::vector<BoxCollider*> colliders;
        b2Body* b2 = nullptr;
        uint64_t version = ~0ull;
        Vec2 scale{1, 1};
    };
    class Listener;
    Rec& rec(GameObject& o);
    void dropIfEmpty(uint64_t id);
    void sync(Rec& r);
    void rebuildFixtures(Rec& r);
    void pull(Rec& r);
    void kinematicOverlaps(std::set<std::pair<uint64_t, uint64_t>>& out);
    void dispatch();

    Engine& mEngine;
    std::unique_ptr<b2World> mWorld;
    std::unique_ptr<Listener> mListener;
    std::unordered_map<uint64_t, Rec> mRecs;
    float mAccumulator = 0;
    // Touching pairs (lower id first): Box2D's count and the engine's own overlap pass.
    std::map<std::pair<uint64_t, uint64_t>, int> mTouching;
    std::map<std::pair<uint64_t, uint64_t>, bool> mPairIsTrigger;
    std::set<std::pair<uint64_t, uint64_t>> mOverlaps;
    std::set<std::pair<uint64_t, uint64_t>> mReported;
};

}  // namespace eng
