/*
 * Keeps the scene tree and works out world values on demand. Each object stores only its local
 * transform and active flag; world position, rotation, scale and visibility come from walking the
 * parent links, so moving a parent needs no update of its children. The local transform setters
 * bump a counter that physics compares to learn that a body must follow. Attaching a component
 * registers bodies and colliders with physics, and delayed calls go to the engine. Destroying
 * marks a whole subtree and then tells the engine.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace eng {

// ---------------------------------------------------------------- Component

void Component::defineOp(const std::string& name, std::function<void()> fn) { mOps[name] = std::move(fn); }

void Component::callOp(const std::string& name) {
    auto it = mOps.find(name);
    if (it == mOps.end()) {
        logLine("No operation \"" + name + "\" on object \"" + gameObject().name + "\"");
        return;
    }
    auto fn = it->second;  // the call may redefine the op
    fn();
}

void Component::invoke(const std::string& name, float delaySeconds) {
    gameObject().owner().schedule(this, name, delaySeconds, 0, false);
}
void Component::invokeRepeating(const std::string& name, float delaySeconds, float periodSeconds) {
    gameObject().owner().schedule(this, name, delaySeconds, periodSeconds, true);
}
void Component::cancelInvoke() { gameObject().owner().cancel(this, nullptr); }
void Component::cancelInvoke(const std::string& name) { gameObject().owner().cancel(this, &name); }
bool Component::isInvoking(const std::string& name) const { return gameObject().owner().isScheduled(this, name); }
void Component::waitThen(float seconds, std::function<void()> then) {
    gameObject().owner().scheduleRoutine(this, seconds, std::move(then));
}

// ---------------------------------------------------------------- GameObject

GameObject::~GameObject() {
    // Components go first, while the object they point at still exists.
    while (!mComponents.empty()) mComponents.pop_back();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // Set before anything else, because physics finds the record to fill through the component's
    // gameObject().
    c->mObject = this;
    Component* raw = c.get();
    mComponents.push_back(std::move(c));
    if (auto* b = dynamic_cast<Body*>(raw)) mEngine.physics().add(b);
    if (auto* bc = dynamic_cast<BoxCollider*>(raw)) mEngine.physics().add(bc);
    // A component added to an object that is already awake wakes at once.
    if (mAwoken && !mRemoved) {
        raw->awake();
        if (!mRemoved && activeInHierarchy()) raw->onShow();
    }
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (!o->mActive || o->mRemoved) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (mActive == active || mRemoved) return;
    // Taken before the flag changes. Under a hidden parent both answers are false, and
    // changedActive then calls nothing.
    bool was = activeInHierarchy();
    mActive = active;
    changedActive(was);
}

void GameObject::changedActive(bool was) {
    bool now = activeInHierarchy();
    if (was == now || !now || !mAwoken) return;
    // Shown: every object that becomes visible with it hears onShow, parents first.
    std::vector<GameObject*> shown{this};
    // The list grows while it is walked, hence the index. A child switched off by itself stays
    // hidden, so its whole branch is left out.
    for (size_t i = 0; i < shown.size(); ++i)
        for (auto* c : shown[i]->mChildren)
            if (c->mActive && !c->mRemoved) shown.push_back(c);
    for (auto* o : shown) {
        for (size_t k = 0; k < o->mComponents.size(); ++k) {
            // A handler may hide or remove any of these objects, so the state is asked again
            // before each call.
            if (o->mRemoved || !o->activeInHierarchy()) break;
            o->mComponents[k]->onShow();
        }
    }
}

void GameObject::setParent(GameObject* p) {
    if (p == mParent || p == this) return;
    for (GameObject* a = p; a; a = a->mParent)
        if (a == this) return;  // would make a loop
    bool was = activeInHierarchy();
    auto& from = mParent ? mParent->mChildren : mEngine.mRoots;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    mParent = p;
    (p ? p->mChildren : mEngine.mRoots).push_back(this);
    touchTransform();
    changedActive(was);
}

// With duplicate names the first in child order wins, and a removed child is passed over.
GameObject* GameObject::child(const std::string& n) const {
    for (auto* c : mChildren)
        if (c->name == n && !c->mRemoved) return c;
    return nullptr;
}

GameObject* GameObject::find(const std::string& path) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // For "a/b" the first pass looks up "a" and moves start to 2, the second looks up "b" and
        // stops. A missing part makes at null, which ends the loop.
        at = at->child(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

int GameObject::effectiveLayer() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (o->layer != kInheritLayer) return o->layer;
    return 0;
}

// Adds up the counters of the whole chain, so moving a parent shows here too: own 2 and parent 3
// give 5, and one change to the parent gives 6.
uint64_t GameObject::transformVersion() const {
    uint64_t v = 0;
    for (const GameObject* o = this; o; o = o->mParent) v += o->mTransformVersion;
    return v;
}

void GameObject::setLocalPosition(Vec3 p) { mLocalPos = p; touchTransform(); }
void GameObject::setLocalRotation(float d) { mLocalRotZ = d; touchTransform(); }
void GameObject::setLocalScale(Vec2 s) { mLocalScale = s; touchTransform(); }

Vec2 GameObject::worldScale() const {
    Vec2 s = mLocalScale;
    for (const GameObject* o = mParent; o; o = o->mParent) s = {s.x * o->mLocalScale.x, s.y * o->mLocalScale.y};
    return s;
}

float GameObject::rotation() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->mParent) r += o->mLocalRotZ;
    return r;
}

// With the parent at 30, a d of 90 stores a local 60. Angles are not wrapped into a range.
void GameObject::setRotation(float d) { setLocalRotation(d - (mParent ? mParent->rotation() : 0.f)); }

// The point a child's local position is measured from: the parent's pivot, shifted to
// the child's anchor for UI children.
static Vec2 anchorOffset(const GameObject& child) {
    if (!child.isUI()) return {};
    const RectData& r = child.rect();
    Vec2 parentSize = child.parent() ? child.parent()->rectSize() : Vec2{1920, 1080};
    Vec2 parentPivot = child.parent() && child.parent()->isUI() ? child.parent()->rect().pivot : Vec2{0.5f, 0.5f};
    if (r.stretch) return {};
    // Worked out in canvas units first: anchor (1, 1) in a 200 by 100 parent with a centred pivot
    // gives (100, 50), which is then turned into world units.
    return Vec2{(r.anchor.x - parentPivot.x) * parentSize.x, (r.anchor.y - parentPivot.y) * parentSize.y} /
           kCanvasPerWorld;
}

Vec2 GameObject::localToWorld(Vec2 local) const {
    Vec2 p = local;
    for (const GameObject* o = this; o; o = o->mParent) {
        // Scale, then rotation, then the move, from this object outwards. With scale 2 and
        // position (5, 0), the point (1, 0) becomes (2, 0) and then (7, 0); moving first would
        // give (12, 0).
        p = Vec2{p.x * o->mLocalScale.x, p.y * o->mLocalScale.y};
        p = eng::rotate(p, o->mLocalRotZ) + o->mLocalPos.xy() + anchorOffset(*o);
    }
    return p;
}

Vec2 GameObject::worldToLocal(Vec2 world) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->mParent) chain.push_back(o);
    Vec2 p = world;
    // Undoes localToWorld from the top object down, with the steps of each object reversed. A
    // scale of zero cannot be undone, so that axis becomes 0 instead of dividing by zero.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* o = *it;
        p = eng::rotate(p - o->mLocalPos.xy() - anchorOffset(*o), -o->mLocalRotZ);
        p = Vec2{o->mLocalScale.x != 0 ? p.x / o->mLocalScale.x : 0, o->mLocalScale.y != 0 ? p.y / o->mLocalScale.y : 0};
    }
    return p;
}

Vec3 GameObject::position() const {
    // The object's own scale and rotation play no part in where it stands, so the conversion
    // starts at the parent.
    Vec2 p = mParent ? mParent->localToWorld(mLocalPos.xy() + anchorOffset(*this)) : mLocalPos.xy() + anchorOffset(*this);
    float z = mLocalPos.z;
    for (const GameObject* o = mParent; o; o = o->mParent) z += o->mLocalPos.z;
    return {p, z};
}

void GameObject::setPosition(Vec3 p) {
    Vec2 local = mParent ? mParent->worldToLocal(p.xy()) : p.xy();
    // position() adds the anchor offset, so it comes off here to make the two agree.
    local -= anchorOffset(*this);
    float z = p.z;
    for (const GameObject* o = mParent; o; o = o->mParent) z -= o->mLocalPos.z;
    setLocalPosition({local, z});
}

Vec2 GameObject::rectSize() const {
    // A stretched parent asks its own parent in turn, up to the first unstretched rectangle or the
    // default size.
    if (mIsUI && mRect.stretch) return mParent && mParent->isUI() ? mParent->rectSize() : Vec2{1920, 1080};
    return mRect.size;
}

Vec2 GameObject::anchoredPosition() const { return mLocalPos.xy() * kCanvasPerWorld; }
void GameObject::setAnchoredPosition(Vec2 p) { setLocalPosition({p / kCanvasPerWorld, mLocalPos.z}); }

void GameObject::destroy() {
    // Children of a destroyed object are already marked, so destroying one of them afterwards does
    // nothing.
    if (mRemoved) return;
    std::vector<GameObject*> all{this};
    for (size_t i = 0; i < all.size(); ++i)
        for (auto* c : all[i]->mChildren) all.push_back(c);
    // Their delayed calls never run from now on, and go when the objects are freed at the
    // end of the frame (one sweep, not one per component).
    for (auto* o : all) o->mRemoved = true;
    mEngine.forget(this);
}

}  // namespace eng
