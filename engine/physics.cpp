/*
 * Keeps a Box2D world in line with the scene's objects: an object with a registered body or
 * collider has one record, keyed by its id, that points to its b2Body. Game time is cut into fixed
 * steps; in each, object changes are pushed into Box2D, the world steps, simulated poses are
 * written back, and newly touching pairs go to the component handlers. Components cache raw Box2D
 * pointers that stay null until a sync makes them, so setters store a value as well as applying
 * it. Handlers run after the world has stepped, because Box2D forbids creating or destroying
 * bodies during a step.
 */
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {

// ---------------------------------------------------------------- components

static b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        default: return b2_dynamicBody;
    }
}

Body::~Body() { gameObject().owner().physics().remove(this); }

void Body::setType(BodyType t) {
    mType = t;
    if (mBody) {
        mBody->SetType(toB2(t));
        mBody->SetAwake(true);
    }
}

// Before a sync has made the Box2D body this is the stored value that will seed it; afterwards it
// is the simulated velocity, which gravity and collisions may have changed.
Vec2 Body::velocity() const {
    if (!mBody) return mVelocity;
    b2Vec2 v = mBody->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::setVelocity(Vec2 v) {
    mVelocity = v;
    if (mBody) {
        mBody->SetLinearVelocity({v.x, v.y});
        if (v.x != 0 || v.y != 0) mBody->SetAwake(true);
    }
}

float Body::angularVelocity() const { return mBody ? mBody->GetAngularVelocity() * kRad2Deg : mAngularVelocity; }

void Body::setAngularVelocity(float d) {
    mAngularVelocity = d;
    if (mBody) {
        mBody->SetAngularVelocity(d * kDeg2Rad);
        if (d != 0) mBody->SetAwake(true);
    }
}

void Body::setGravityScale(float g) {
    mGravityScale = g;
    if (mBody) {
        mBody->SetGravityScale(g);
        // A sleeping body is not integrated, so without this a new gravity scale would have no
        // effect until something else woke it.
        mBody->SetAwake(true);
    }
}

BoxCollider::~BoxCollider() { gameObject().owner().physics().remove(this); }

// ---------------------------------------------------------------- contact listener

static b2Filter filterOf(const BoxCollider& c) {
    b2Filter f;
    f.categoryBits = c.layer();
    f.maskBits = c.mask();
    return f;
}

// Box2D's own rule for two fixtures' layers (without its collision groups, which the engine
// does not use).
static bool layersMeet(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter &fa = a->GetFilterData(), &fb = b->GetFilterData();
    // Both directions must agree: with category 2, mask 4 against category 4, mask 1, the first
    // accepts the second (4 & 4) but the second refuses the first (1 & 2 is 0), so they do not
    // meet.
    return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
}

using Pair = std::pair<uint64_t, uint64_t>;
// Fixtures carry their object's id, and the smaller id goes first, so objects 7 and 3 give {3, 7}
// whichever way round Box2D reports them.
static Pair pairOf(b2Fixture* a, b2Fixture* b) {
    uint64_t x = a->GetUserData().pointer, y = b->GetUserData().pointer;
    return x < y ? Pair{x, y} : Pair{y, x};
}

// Only records what touches; dispatch() calls the handlers later. Box2D also calls EndContact
// outside a step, when a touching fixture or body is destroyed or disabled.
class Physics::Listener : public b2ContactListener {
public:
    explicit Listener(Physics& p) : mP(p) {}
    void BeginContact(b2Contact* c) override {
        Pair k = pairOf(c->GetFixtureA(), c->GetFixtureB());
        if (k.first == k.second) return;
        // Counts fixture contacts, not objects: an object with two colliders on the same floor
        // counts 2, and the pair ends only when both contacts have ended.
        ++mP.mTouching[k];
        mP.mPairIsTrigger[k] = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    }
    void EndContact(b2Contact* c) override {
        Pair k = pairOf(c->GetFixtureA(), c->GetFixtureB());
        auto it = mP.mTouching.find(k);
        if (it != mP.mTouching.end() && --it->second <= 0) mP.mTouching.erase(it);
    }
private:
    Physics& mP;
};

// ---------------------------------------------------------------- Physics

Physics::Physics(Engine& e)
    : mEngine(e), mWorld(std::make_unique<b2World>(b2Vec2{0, -9.81f})), mListener(std::make_unique<Listener>(*this)) {
    mWorld->SetContactListener(mListener.get());
}

Physics::~Physics() {
    mWorld->SetContactListener(nullptr);
    for (auto& [id, r] : mRecs) {
        if (r.body) r.body->mBody = nullptr;
        for (auto* c : r.colliders) c->mFixture = nullptr;
    }
}

Physics::Rec& Physics::rec(GameObject& o) {
    Rec& r = mRecs[o.id()];
    r.obj = &o;
    return r;
}

void Physics::add(Body* b) { rec(b->gameObject()).body = b; }
void Physics::add(BoxCollider* c) { rec(c->gameObject()).colliders.push_back(c); }

void Physics::remove(Body* b) {
    auto it = mRecs.find(b->gameObject().id());
    if (it == mRecs.end()) return;
    it->second.body = nullptr;
    b->mBody = nullptr;
    // The static body that stands in for it is made at the next sync.
    if (it->second.b2) {
        // DestroyBody frees the body's fixtures too, so the colliders must drop their pointers or
        // a later sync would use freed memory.
        for (auto* c : it->second.colliders) c->mFixture = nullptr;
        mWorld->DestroyBody(it->second.b2);
        it->second.b2 = nullptr;
    }
    dropIfEmpty(it->first);
}

void Physics::remove(BoxCollider* c) {
    auto it = mRecs.find(c->gameObject().id());
    if (it == mRecs.end()) return;
    auto& cs = it->second.colliders;
    cs.erase(std::remove(cs.begin(), cs.end(), c), cs.end());
    if (c->mFixture && it->second.b2) it->second.b2->DestroyFixture(c->mFixture);
    c->mFixture = nullptr;
    dropIfEmpty(it->first);
}

// The record lives as long as it has a body component or a collider; once both are gone, its Box2D
// body goes with it.
void Physics::dropIfEmpty(uint64_t id) {
    auto it = mRecs.find(id);
    if (it == mRecs.end() || it->second.body || !it->second.colliders.empty()) return;
    if (it->second.b2) mWorld->DestroyBody(it->second.b2);
    mRecs.erase(it);
}

size_t Physics::bodyCount() const { return size_t(mWorld->GetBodyCount()); }

// Box2D shapes have no scale, so the world scale is baked into them and remembered in r.scale,
// letting sync() notice a change. Colliders without a Body get default material values.
void Physics::rebuildFixtures(Rec& r) {
    Vec2 ws = r.obj->worldScale();
    r.scale = ws;
    for (auto* c : r.colliders) {
        if (c->mFixture) r.b2->DestroyFixture(c->mFixture);
        b2PolygonShape box;
        // SetAsBox takes half extents: size 2 at scale -1.5 gives 1.5. The absolute value handles
        // mirrored objects, and the minimum keeps a zero scale from making a degenerate polygon.
        // The offset below keeps its sign, so it mirrors with the object.
        float hx = std::max(0.001f, std::fabs(c->mSize.x * ws.x) / 2), hy = std::max(0.001f, std::fabs(c->mSize.y * ws.y) / 2);
        box.SetAsBox(hx, hy, {c->offset.x * ws.x, c->offset.y * ws.y}, 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = c->mTrigger;
        fd.density = r.body ? r.body->density : 1;
        fd.friction = r.body ? r.body->friction : 0.4f;
        fd.restitution = r.body ? r.body->restitution : 0;
        fd.userData.pointer = r.obj->id();
        fd.filter = filterOf(*c);
        c->mFixture = r.b2->CreateFixture(&fd);
        c->mDirty = false;
        c->mLayersDirty = false;
    }
}

// Pushes one object's state into Box2D. The body is made lazily, the first time the object is
// live, and is afterwards disabled rather than destroyed while the object is hidden.
void Physics::sync(Rec& r) {
    GameObject& o = *r.obj;
    bool live = !o.removed() && o.activeInHierarchy();
    if (!r.b2) {
        if (!live) return;
        b2BodyDef def;
        def.type = r.body ? toB2(r.body->type()) : b2_staticBody;
        Vec3 p = o.position();
        def.position = {p.x, p.y};
        def.angle = o.rotation() * kDeg2Rad;
        if (r.body) {
            def.linearVelocity = {r.body->mVelocity.x, r.body->mVelocity.y};
            def.angularVelocity = r.body->mAngularVelocity * kDeg2Rad;
            def.gravityScale = r.body->mGravityScale;
            def.linearDamping = r.body->linearDamping;
            def.fixedRotation = r.body->fixedRotation;
        }
        r.b2 = mWorld->CreateBody(&def);
        if (r.body) r.body->mBody = r.b2;
        r.version = o.transformVersion();
        rebuildFixtures(r);
        return;
    }
    if (r.b2->IsEnabled() != live) {
        r.b2->SetEnabled(live);
        if (live) r.version = ~0ull;  // put it where its object is now
    }
    if (!live) return;
    bool dirty = o.worldScale() != r.scale;
    // A collider added after the body was made has no fixture yet; rebuilding here also guarantees
    // that the filter loop below never meets a null one.
    for (auto* c : r.colliders) dirty = dirty || c->mDirty || !c->mFixture;
    if (dirty) rebuildFixtures(r);
    for (auto* c : r.colliders)
        if (c->mLayersDirty) {
            c->mFixture->SetFilterData(filterOf(*c));
            c->mLayersDirty = false;
        }
    // A version that differs from the last one seen means code moved the object or a parent, so
    // the body is teleported there. Otherwise the simulation's own pose stands.
    if (o.transformVersion() != r.version) {
        Vec3 p = o.position();
        r.b2->SetTransform({p.x, p.y}, o.rotation() * kDeg2Rad);
        r.b2->SetAwake(true);
        r.version = o.transformVersion();
    }
}

void Physics::pull(Rec& r) {
    if (!r.b2 || !r.body || r.b2->GetType() == b2_staticBody || !r.b2->IsEnabled()) return;
    GameObject& o = *r.obj;
    if (o.removed()) return;
    b2Vec2 p = r.b2->GetPosition();
    Vec3 cur = o.position();
    o.setPosition({p.x, p.y, cur.z});
    if (!r.body->fixedRotation) o.setRotation(r.b2->GetAngle() * kRad2Deg);
    // setPosition() and setRotation() above count as changes by code; recording the new version
    // stops the next sync from teleporting the body to where it already is.
    r.version = o.transformVersion();
}

// Time left over carries to the next call: with steps of 1/60 s, 0.04 s runs two steps and keeps
// about 0.0067 s.
void Physics::advance(float gameDt) {
    if (gameDt <= 0) return;
    mAccumulator += gameDt;
    int steps = 0;
    while (mAccumulator >= kStep && steps < kMaxSteps) {
        mAccumulator -= kStep;
        ++steps;
        stepOnce();
    }
    // After a long frame the backlog is cut to at most one step, so slow frames cannot pile up
    // ever more work.
    if (steps == kMaxSteps) mAccumulator = std::min(mAccumulator, kStep);
}

void Physics::stepOnce() {
    mWorld->SetGravity({mEngine.gravity.x, mEngine.gravity.y});
    // Every record is synced before the step, so changes made by handlers in one step are seen by
    // the next, even within the same frame.
    for (auto& [id, r] : mRecs) sync(r);
    mWorld->Step(kStep, 8, 3);
    for (auto& [id, r] : mRecs) pull(r);
    mOverlaps.clear();
    kinematicOverlaps(mOverlaps);
    dispatch();
}

// Box2D makes contacts only when at least one body is dynamic, so kinematic bodies against static
// or kinematic ones are tested here. Two kinematic bodies find each other twice, but the set keeps
// one pair.
void Physics::kinematicOverlaps(std::set<Pair>& out) {
    struct Query : b2QueryCallback {
        b2Fixture* self;
        std::vector<b2Fixture*> hits;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() != self->GetBody() && f->GetBody()->GetType() != b2_dynamicBody) hits.push_back(f);
            return true;
        }
    };
    for (auto& [id, r] : mRecs) {
        if (!r.b2 || !r.b2->IsEnabled() || r.b2->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = r.b2->GetFixtureList(); f; f = f->GetNext()) {
            Query q;
            q.self = f;
            mWorld->QueryAABB(&q, f->GetAABB(0));
            for (b2Fixture* g : q.hits) {
                if (!g->GetBody()->IsEnabled() || !layersMeet(f, g)) continue;
                // The query compares bounding boxes only, so it yields candidates; this tests the
                // actual shapes, which matters for rotated boxes.
                if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, r.b2->GetTransform(), g->GetBody()->GetTransform())) {
                    Pair k = pairOf(f, g);
                    out.insert(k);
                    mPairIsTrigger[k] = f->IsSensor() || g->IsSensor();
                }
            }
        }
    }
}

// Reports a pair once per touch, comparing with mReported after the step. Fixtures rebuilt by
// sync() end and restart their contacts before this runs, so a pair that still touches is not
// reported again.
void Physics::dispatch() {
    // Pairs no longer touching may report again when they next touch.
    for (auto it = mReported.begin(); it != mReported.end();)
        if (!mTouching.count(*it) && !mOverlaps.count(*it)) it = mReported.erase(it);
        else ++it;
    // New pairs are copied first because a handler may destroy a fixture, which changes mTouching
    // through EndContact while it would be iterated.
    std::vector<Pair> fresh;
    for (auto& [k, n] : mTouching)
        if (!mReported.count(k)) fresh.push_back(k);
    for (auto& k : mOverlaps)
        if (!mReported.count(k) && !mTouching.count(k)) fresh.push_back(k);
    for (auto& k : fresh) {
        mReported.insert(k);
        bool trigger = mPairIsTrigger[k];
        auto deliver = [&](uint64_t to, uint64_t from) {
            GameObject* a = mEngine.byId(to);
            GameObject* b = mEngine.byId(from);
            if (!a || !b) return;
            for (size_t i = 0; i < a->components().size(); ++i) {
                // Checked before each component, since the previous handler may have removed or
                // hidden either object. The size is re-read for the same reason: a handler may add
                // components.
                if (a->removed() || b->removed() || !a->activeInHierarchy() || !b->activeInHierarchy()) return;
                Component* c = a->components()[i].get();
                if (trigger) c->triggerEnter(*b);
                else c->contactEnter(*b);
            }
        };
        deliver(k.first, k.second);
        deliver(k.second, k.first);
    }
    for (auto it = mPairIsTrigger.begin(); it != mPairIsTrigger.end();)
        if (!mTouching.count(it->first) && !mOverlaps.count(it->first)) it = mPairIsTrigger.erase(it);
        else ++it;
}

}  // namespace eng
