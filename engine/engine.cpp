/*
 * Runs the game: it owns the objects, scenes, physics world, pointer state and delayed calls, and
 * frame() drives them in a fixed order. A frame wakes new objects, starts components, steps
 * physics, routes the pointer, updates, runs due calls, and last frees removed objects and loads a
 * requested scene. Code called on the way may create or remove objects, so loops walk snapshots or
 * indices and test mRemoved again after each callback. The objects themselves are released in
 * freeRemoved(), which keeps the raw pointers held during a frame valid.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics.h"

namespace eng {

namespace {
// The first Engine built claims this, and setEngine() can replace it. engine() dereferences it
// unchecked, so an Engine must exist before that call.
Engine* gEngine = nullptr;
}

Engine& engine() { return *gEngine; }
void setEngine(Engine* e) { gEngine = e; }

Engine::Engine() : mPhysics(std::make_unique<Physics>(*this)) {
    if (!gEngine) gEngine = this;
    setViewport({1920, 1080});
}

// Popping from the back destroys the newest objects first. gEngine is cleared last, so destructors
// of this engine's components can still reach it through engine().
Engine::~Engine() {
    // Objects first (their bodies live in the physics world), then physics.
    mCalls.clear();
    while (!mObjects.empty()) mObjects.pop_back();
    mRoots.clear();
    mById.clear();
    mPhysics.reset();
    if (gEngine == this) gEngine = nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(const std::string& name, SceneBuilder build) { mScenes[name] = std::move(build); }
bool Engine::hasScene(const std::string& name) const { return mScenes.count(name) != 0; }

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> out;
    for (auto& [n, b] : mScenes) out.push_back(n);
    return out;
}

// True means the scene exists, not that it is loaded: inside a frame the load waits for
// endOfFrame(), and a later request in the same frame replaces an earlier one.
bool Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        logLine("Scene \"" + name + "\" does not exist; staying in \"" + mSceneName + "\".");
        return false;
    }
    if (mInFrame) mPendingScene = name;
    else doLoadScene(name);
    return true;
}

void Engine::doLoadScene(const std::string& name) {
    // Objects made before the load wake first, so that they can mark themselves to survive.
    wakePending();
    // Walks a copy of the roots, so the loop does not depend on mRoots staying unchanged while
    // objects are destroyed.
    for (auto* r : std::vector<GameObject*>(mRoots))
        if (!r->survivesSceneLoads()) r->destroy();
    freeRemoved();
    mSceneName = name;
    mFramesInScene = 0;
    // A press begun in the old scene must not deliver a release or a click in the new one.
    mPressedId = mPressedButtonId = 0;
    mScenes[name](*this);
    // Wake in creation order: the builder's objects are all there before any awake runs.
    wakePending();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::create(const std::string& name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, mNextId++));
    GameObject* o = obj.get();
    o->name = name;
    o->mParent = parent;
    if (parent) {
        o->mIsUI = parent->mIsUI;
        parent->mChildren.push_back(o);
    } else {
        mRoots.push_back(o);
    }
    mById[o->mId] = o;
    mObjects.push_back(std::move(obj));
    // The object only queues here, so the caller can add components and set fields before any
    // awake() runs.
    mPendingWake.push_back(o);
    return *o;
}

GameObject& Engine::createUI(const std::string& name, Vec2 size, GameObject* parent) {
    GameObject& o = create(name, parent);
    o.mIsUI = true;
    o.mRect.size = size;
    return o;
}

// Unlike create(), this wakes the new objects before it returns. Position and rotation are applied
// after the template and so override what it set, as does a name that is not empty.
GameObject& Engine::instantiate(const Template& tmpl, Vec3 position, float rotationDeg, GameObject* parent,
                                const std::string& name) {
    size_t before = mPendingWake.size();
    GameObject& o = create(name, parent);
    if (tmpl) tmpl(o);
    if (!name.empty()) o.name = name;
    if (parent) o.setLocalPosition(position);
    else o.setPosition(position);
    o.setLocalRotation(rotationDeg);
    // Wake the copy and everything made with it (and by their awakes), in creation order.
    while (mPendingWake.size() > before) {
        std::vector<GameObject*> fresh(mPendingWake.begin() + before, mPendingWake.end());
        mPendingWake.resize(before);
        for (auto* f : fresh) wake(*f);
    }
    return o;
}

void Engine::wakePending() {
    // Objects made by an awake() join the queue and wake in the same pass.
    while (!mPendingWake.empty()) {
        std::vector<GameObject*> batch;
        // The queue is swapped out because an awake() may append to it, which would invalidate an
        // iteration over mPendingWake.
        batch.swap(mPendingWake);
        for (auto* o : batch) wake(*o);
    }
}

// mAwoken is set before the callbacks, so a nested call cannot wake the object twice. The index
// loops also reach components added by an awake(). An inactive object gets awake() but no onShow()
// here.
void Engine::wake(GameObject& o) {
    if (o.mAwoken || o.mRemoved) return;
    o.mAwoken = true;
    for (size_t k = 0; k < o.mComponents.size() && !o.mRemoved; ++k) o.mComponents[k]->awake();
    if (o.mRemoved || !o.activeInHierarchy()) return;
    for (size_t k = 0; k < o.mComponents.size(); ++k) {
        if (o.mRemoved || !o.activeInHierarchy()) break;
        o.mComponents[k]->onShow();
    }
}

// Parents come before their children, and siblings keep their order. Pushing in reverse makes the
// first one pop first: roots A (children B, C) and D give A, B, C, D. The result is a snapshot, so
// objects created later are not in it.
std::vector<GameObject*> Engine::treeOrder() const {
    std::vector<GameObject*> out;
    out.reserve(mObjects.size());
    std::vector<GameObject*> stack(mRoots.rbegin(), mRoots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (auto it = o->mChildren.rbegin(); it != o->mChildren.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

std::vector<GameObject*> Engine::roots() const { return mRoots; }

// A name with a slash is a path from a root: "a/b/c" tries every live root called "a" and asks it
// for "b/c". A plain name gives the first match in tree order, inactive objects included.
GameObject* Engine::find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        auto slash = nameOrPath.find('/');
        std::string first = nameOrPath.substr(0, slash);
        for (auto* r : mRoots)
            if (r->name == first && !r->removed())
                if (auto* f = r->find(nameOrPath.substr(slash + 1))) return f;
        return nullptr;
    }
    for (auto* o : treeOrder())
        if (o->name == nameOrPath && !o->removed()) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto* o : treeOrder())
        if (o->tag == tag && !o->removed()) out.push_back(o);
    return out;
}

// An object marked removed still counts as alive here until freeRemoved() erases its id; callers
// that care also test removed().
bool Engine::isAlive(uint64_t id) const { return mById.count(id) != 0; }
GameObject* Engine::byId(uint64_t id) const {
    auto it = mById.find(id);
    return it == mById.end() ? nullptr : it->second;
}

void Engine::forget(GameObject* o) {
    if (GameObject* p = pressedObject(); p && p->removed()) mPressedId = 0;
    if (auto* b = byId(mPressedButtonId); b && b->removed()) mPressedButtonId = 0;
    (void)o;
}

void Engine::freeRemoved() {
    bool any = false;
    for (auto& o : mObjects) any = any || o->mRemoved;
    if (!any) return;
    // The lists of raw pointers are filtered first, while the removed objects still exist and
    // their flags can be read.
    mRoots.erase(std::remove_if(mRoots.begin(), mRoots.end(), [](GameObject* o) { return o->mRemoved; }), mRoots.end());
    for (auto& o : mObjects) {
        if (o->mRemoved) continue;
        auto& ch = o->mChildren;
        ch.erase(std::remove_if(ch.begin(), ch.end(), [](GameObject* c) { return c->mRemoved; }), ch.end());
    }
    mPendingWake.erase(std::remove_if(mPendingWake.begin(), mPendingWake.end(), [](GameObject* c) { return c->mRemoved; }),
                       mPendingWake.end());
    // The delayed calls and routines of removed objects never run; they go with the objects.
    mCalls.erase(std::remove_if(mCalls.begin(), mCalls.end(),
                                [this](const Call& k) {
                                    GameObject* o = byId(k.objectId);
                                    return !o || o->mRemoved;
                                }),
                 mCalls.end());
    std::vector<std::unique_ptr<GameObject>> dead;
    for (auto& o : mObjects)
        if (o->mRemoved) {
            // The id goes before the object is destroyed, so byId() no longer finds it while
            // destructors run.
            mById.erase(o->mId);
            dead.push_back(std::move(o));
        }
    // Moving the owners out left null entries; removing those keeps the survivors in creation
    // order.
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), nullptr), mObjects.end());
    // Children before parents, so that no destructor sees a freed parent.
    while (!dead.empty()) dead.pop_back();
}

GameObject* Engine::pressedObject() const {
    GameObject* o = byId(mPressedId);
    return o && !o->removed() ? o : nullptr;
}

// ---------------------------------------------------------------- frame

void Engine::frame(float realDt, const std::vector<PointerEvent>& events) {
    mInFrame = true;
    // The hold is latched once per frame, so a change requested midway takes effect from the next
    // frame.
    bool holdBegins = mHoldWanted && !mHeld;
    mHeld = mHoldWanted;
    mTime.unscaledDt = realDt;
    // Game time stops under a hold and follows the scale otherwise: a real 0.02 s at scale 0.5
    // advances it by 0.01. unscaledDt and realNow always follow real time.
    mTime.dt = mHeld ? 0 : realDt * mTime.scale;
    mTime.now += mTime.dt;
    mTime.realNow += realDt;
    ++mTime.frame;

    wakePending();
    if (holdBegins) endScenePress();
    runPendingStarts();
    if (!mHeld) mPhysics->advance(mTime.dt);
    routePointer(events);
    // A second pass, so that components on objects woken or activated since the first one start
    // before their first update().
    runPendingStarts();
    for (auto* o : treeOrder()) {
        if (o->mRemoved || !o->activeInHierarchy() || !runsThisFrame(*o)) continue;
        for (size_t k = 0; k < o->mComponents.size(); ++k) {
            if (o->mRemoved || !o->activeInHierarchy()) break;
            Component* c = o->mComponents[k].get();
            // A component added during this loop has not started yet; it waits for the next
            // runPendingStarts().
            if (c->mStarted) c->update();
        }
    }
    runDueCalls();
    if (!mHeld) ++mFramesInScene;
    // mInFrame is still set here, so a loadScene() made by a scene's builder or an awake() is
    // deferred to the end of the next frame instead of nesting.
    endOfFrame();
    mInFrame = false;
}

// The root decides for its whole tree: a child runs under a hold exactly when its topmost ancestor
// survives scene loads.
bool Engine::runsWhileHeld(const GameObject& o) {
    const GameObject* root = &o;
    while (root->parent()) root = root->parent();
    return root->survivesSceneLoads();
}

// When a hold begins, a pressed scene object gets its pointerUp() at once. The button id is
// dropped too, so the later physical release makes no click.
void Engine::endScenePress() {
    GameObject* pressed = pressedObject();
    if (!pressed || runsWhileHeld(*pressed)) return;
    mPressedId = mPressedButtonId = 0;
    if (!pressed->activeInHierarchy()) return;
    for (size_t k = 0; k < pressed->mComponents.size(); ++k) {
        if (pressed->mRemoved || !pressed->activeInHierarchy()) return;
        pressed->mComponents[k]->pointerUp();
    }
}

void Engine::runPendingStarts() {
    for (auto* o : treeOrder()) {
        if (!o->mAwoken || o->mRemoved || !o->activeInHierarchy() || !runsThisFrame(*o)) continue;
        for (size_t k = 0; k < o->mComponents.size(); ++k) {
            if (o->mRemoved || !o->activeInHierarchy()) break;
            Component* c = o->mComponents[k].get();
            if (!c->mStarted) {
                // Set before the call, so that a nested pass cannot start the component again.
                c->mStarted = true;
                c->start();
            }
        }
    }
}

void Engine::endOfFrame() {
    freeRemoved();
    if (!mPendingScene.empty()) {
        std::string next;
        // Emptied before loading, so that a request made during the load is kept for the next
        // frame.
        std::swap(next, mPendingScene);
        doLoadScene(next);
    }
}

// ---------------------------------------------------------------- pointer

static bool hasHitTarget(const GameObject& o) {
    // A cheap filter without geometry. A Button counts even when it is not interactable, so a
    // disabled button still blocks what lies under it.
    if (o.get<BoxCollider>()) return true;
    if (!o.isUI()) return false;
    if (o.get<Button>()) return true;
    if (auto* img = o.get<Image>()) return img->raycastTarget;
    return false;
}

// Compares in canvas units measured from the pivot, edges included: a width of 200 spans -100 to
// 100 with pivot 0.5, and 0 to 200 with pivot 0.
static bool rectContains(const GameObject& o, Vec2 world) {
    Vec2 local = o.worldToLocal(world) * kCanvasPerWorld;
    Vec2 size = o.rectSize(), pivot = o.rect().pivot;
    return local.x >= -pivot.x * size.x && local.x <= (1 - pivot.x) * size.x && local.y >= -pivot.y * size.y &&
           local.y <= (1 - pivot.y) * size.y;
}

static bool hits(const GameObject& o, Vec2 world) {
    auto* bc = o.get<BoxCollider>();
    bool rectTarget = o.isUI() && (o.get<Button>() || (o.get<Image>() && o.get<Image>()->raycastTarget));
    return (bc && bc->contains(world)) || (rectTarget && rectContains(o, world));
}

GameObject* Engine::hitTest(Vec2 screen) const {
    // The topmost target is the last in draw order: the greatest (drawn as UI, layer), and
    // among equals the last in tree order. One pass over the tree, no sort.
    Vec2 world = screenToWorld(screen);
    GameObject* best = nullptr;
    std::pair<bool, int> bestKey;
    for (GameObject* o : treeOrder()) {
        if (o->mRemoved || !o->mAwoken || !hasHitTarget(*o)) continue;
        std::pair<bool, int> key{drawsAsUI(*o), o->effectiveLayer()};
        // Only a strictly lower key is skipped, so on a tie the later object wins. The UI flag
        // compares first: (true, 0) beats (false, 100).
        if (best && key < bestKey) continue;
        if (!o->activeInHierarchy() || !runsThisFrame(*o)) continue;
        if (hits(*o, world)) {
            best = o;
            bestKey = key;
        }
    }
    return best;
}

void Engine::routePointer(const std::vector<PointerEvent>& events) {
    mPointer.wentDown = mPointer.wentUp = false;
    bool releasedThisFrame = false;
    // A handler may remove or deactivate its own object; the remaining components then get no
    // call.
    auto forEach = [](GameObject* o, auto fn) {
        for (size_t k = 0; k < o->mComponents.size(); ++k) {
            if (o->mRemoved || !o->activeInHierarchy()) return;
            fn(o->mComponents[k].get());
        }
    };
    auto release = [&](Vec2 at) {
        mPointer.wentUp = true;
        mPointer.held = false;
        releasedThisFrame = true;
        GameObject* pressed = pressedObject();
        GameObject* button = byId(mPressedButtonId);
        // The ids are cleared before any handler runs. pointerUp() comes before the click, and the
        // hit test after it sees whatever pointerUp() changed.
        mPressedId = mPressedButtonId = 0;
        if (pressed && pressed->activeInHierarchy()) forEach(pressed, [](Component* c) { c->pointerUp(); });
        if (button && !button->removed() && button->activeInHierarchy() && hitTest(at) == button)
            if (auto* b = button->get<Button>()) b->click();
    };
    for (const auto& e : events) {
        mPointer.screen = e.screen;
        if (e.kind == PointerEvent::Down) {
            // A Down while already held means no Up came between, so the earlier press is ended
            // first and each press gets its release.
            if (mPointer.held) release(e.screen);
            mPointer.wentDown = true;
            mPointer.held = true;
            releasedThisFrame = false;
            GameObject* target = hitTest(e.screen);
            if (!target) continue;
            mPressedId = target->mId;
            // Only the hit object itself is considered: a press on a child that takes hits does
            // not click its parent's button. click() checks interactable again at release.
            mPressedButtonId = target->get<Button>() && target->get<Button>()->interactable ? target->mId : 0;
            forEach(target, [](Component* c) { c->pointerDown(); });
        } else if (e.kind == PointerEvent::Up) {
            if (mPointer.held) release(e.screen);
        }
    }
    // drag() comes once per frame while held, moved or not, starting with the frame of the press.
    if (mPointer.held && !releasedThisFrame)
        if (GameObject* p = pressedObject(); p && p->activeInHierarchy()) forEach(p, [](Component* c) { c->drag(); });
}

// ---------------------------------------------------------------- delayed calls

void Engine::schedule(Component* c, const std::string& op, float delay, float period, bool repeat) {
    if (!c || c->gameObject().removed()) return;
    // Due times are in game time, so they stretch with the time scale and stand still under a
    // hold. A negative delay counts as 0.
    mCalls.push_back({c->gameObject().id(), c, op, mTime.now + std::max(0.f, delay), period, repeat, ++mCallSeq, {}});
}

void Engine::scheduleRoutine(Component* c, float delay, std::function<void()> then) {
    if (!c || c->gameObject().removed()) return;
    mCalls.push_back({c->gameObject().id(), c, "", mTime.now + std::max(0.f, delay), 0, false, ++mCallSeq, std::move(then)});
}

// A null op cancels all of the component's named calls. Routines are spared; cancelAll() takes
// those as well.
void Engine::cancel(Component* c, const std::string* op) {
    mCalls.erase(std::remove_if(mCalls.begin(), mCalls.end(),
                                [&](const Call& k) { return k.comp == c && !k.routine && (!op || k.op == *op); }),
                 mCalls.end());
}

void Engine::cancelAll(Component* c) {
    mCalls.erase(std::remove_if(mCalls.begin(), mCalls.end(), [&](const Call& k) { return k.comp == c; }), mCalls.end());
}

bool Engine::isScheduled(const Component* c, const std::string& op) const {
    return std::any_of(mCalls.begin(), mCalls.end(), [&](const Call& k) {
        // A one-shot call is marked done before it runs, so its own operation sees it as no longer
        // scheduled and may schedule it again.
        return k.comp == c && !k.done && !k.routine && k.op == op && !c->gameObject().removed();
    });
}

size_t Engine::pendingCalls() const {
    return size_t(std::count_if(mCalls.begin(), mCalls.end(), [this](const Call& k) {
        GameObject* o = byId(k.objectId);
        return !k.done && o && !o->removed();
    }));
}

// mCalls stays in seq order (calls are appended with a rising seq, and nothing reorders
// them), so a call is found again by binary search. Calls that have run, or whose object
// has gone, are marked done and swept out once at the end.
void Engine::runDueCalls() {
    std::vector<std::pair<double, uint64_t>> due;
    // Times and sequence numbers are copied first, then sorted: equal times run in the order they
    // were scheduled. A call added by one of these callbacks waits for the next frame. The 1e-9
    // absorbs rounding in the summed time.
    for (auto& k : mCalls)
        if (!k.done && k.due <= mTime.now + 1e-9) due.push_back({k.due, k.seq});
    if (due.empty()) return;
    std::sort(due.begin(), due.end());
    for (auto& [when, seq] : due) {
        auto it = std::lower_bound(mCalls.begin(), mCalls.end(), seq,
                                   [](const Call& k, uint64_t s) { return k.seq < s; });
        if (it == mCalls.end() || it->seq != seq || it->done) continue;  // cancelled by an earlier call
        GameObject* o = byId(it->objectId);
        if (!o || o->removed()) {
            it->done = true;
            continue;
        }
        if (!runsThisFrame(*o)) continue;  // held: due again once released
        // Everything needed is copied out before the callback, which may add or cancel calls and
        // so invalidate `it`.
        Component* comp = it->comp;
        std::string op = it->op;
        std::function<void()> routine;
        if (it->repeat) {
            // Counting from the last due time avoids drift, while the lower bound prevents a burst
            // of catch-up runs: due 1.0, period 0.1 and now 1.35 give 1.350001, not 1.1. A period
            // of 0 thus runs at most once per frame.
            it->due = std::max(it->due + it->period, mTime.now + 1e-6);
        } else {
            routine = std::move(it->routine);
            it->done = true;
        }
        if (routine) routine();
        else comp->callOp(op);
    }
    mCalls.erase(std::remove_if(mCalls.begin(), mCalls.end(), [](const Call& k) { return k.done; }), mCalls.end());
}

// ---------------------------------------------------------------- camera, coordinates

GameObject* Engine::mainCamera() const {
    // With several active cameras, the first in tree order wins.
    for (auto* o : treeOrder())
        if (!o->removed() && o->activeInHierarchy() && o->get<Camera>()) return o;
    return nullptr;
}

void Engine::setViewport(Vec2 out) {
    mViewport.output = out;
    // The 1920 x 1080 canvas is fitted whole and centred: an output of 1600 x 1200 gives a scale
    // of 0.8333 and an origin of (0, 150).
    float s = std::min(out.x / 1920.f, out.y / 1080.f);
    // Written this way to catch NaN as well as zero and negative sizes; screenToWorld() divides by
    // this scale.
    if (!(s > 0)) s = 1;
    mViewport.pixelsPerCanvasUnit = s;
    mViewport.origin = {(out.x - 1920.f * s) / 2.f, (out.y - 1080.f * s) / 2.f};
}

static Vec2 cameraPos(const Engine& e) {
    GameObject* cam = e.mainCamera();
    return cam ? cam->position().xy() : Vec2{};
}

Vec2 worldToScreen(const Viewport& v, Vec2 camera, Vec2 w) {
    // The camera's position lands on the canvas centre (960, 540). screenToWorld() undoes these
    // steps in reverse, so the two must change together.
    Vec2 canvas = (w - camera) * kCanvasPerWorld + Vec2{960, 540};
    return v.origin + canvas * v.pixelsPerCanvasUnit;
}

Vec2 Engine::screenToWorld(Vec2 s) const {
    Vec2 canvas = (s - mViewport.origin) / mViewport.pixelsPerCanvasUnit - Vec2{960, 540};
    return canvas / kCanvasPerWorld + cameraPos(*this);
}

Vec2 Engine::worldToScreen(Vec2 w) const { return eng::worldToScreen(mViewport, cameraPos(*this), w); }

Vec2 Engine::screenToLocal(const GameObject& rect, Vec2 screen) const {
    return rect.worldToLocal(screenToWorld(screen)) * kCanvasPerWorld;
}

// A collider takes precedence over the UI rectangle, and its offset marks the centre. For a
// rectangle the centre is measured from the pivot: size 200 x 100 with pivot (0, 0) gives (100,
// 50).
Vec2 Engine::screenPointOf(const GameObject& o) const {
    if (auto* bc = o.get<BoxCollider>()) return worldToScreen(o.localToWorld(bc->offset));
    if (o.isUI()) {
        Vec2 centre = Vec2{(0.5f - o.rect().pivot.x) * o.rectSize().x, (0.5f - o.rect().pivot.y) * o.rectSize().y};
        return worldToScreen(o.localToWorld(centre / kCanvasPerWorld));
    }
    return worldToScreen(o.position().xy());
}

}  // namespace eng
