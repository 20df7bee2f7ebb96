// The engine: the scene, its objects, the frame loop and the services scripts reach.
//
// One frame, in this order:
//   1. pending starts      objects active for the first time run start()
//   2. physics             fixed steps of 1/60 s of game time, then contact and trigger
//                          handlers (see engine/physics.h)
//   3. pointer             press / drag / release / click handlers (see below)
//   4. pending starts      for objects shown by the handlers above
//   5. frame steps         update() of every active object, in tree order
//   6. delayed calls       and waiting routines that fell due, in due order
//   7. end of frame        removed objects are freed; a requested scene load happens
//
// Pointer routing: one pointer (mouse or first finger), in screen pixels with y up. A
// press goes to the topmost hit target under it: UI elements first, in reverse draw order
// (an Image with raycastTarget, a Button or a collider on a UI object), then world colliders
// in reverse draw order. The pressed object gets pointerDown, then drag() every frame while
// the press lasts (moving or not, from the frame of the press on), and pointerUp when it
// ends, wherever the pointer is then. A Button is clicked when the press began on it and
// ends over it.
//
// Draw order: every world drawable, then every UI drawable; within each, by layer (lowest
// first), then tree order (parents before children, siblings in the order they were made).
//
// Holding the scene (holdScene): what a platform does to a game whose screen a full-screen
// ad covers. A held frame runs only the run's own objects, those that survive scene loads
// (roots marked so, and everything under them): their starts, frame steps, delayed calls
// and pointer events. The scene's objects get none of these, physics takes no step, and
// game time stands (Time::dt is 0, Time::now does not move; unscaledDt and realNow run on),
// so on release the scene goes on from where it stood. A press that was on a scene object
// when the hold began ends there (pointerUp, no click). A scene loaded while held is built
// (its objects wake) but runs its first start and frame step only once released; until
// then sceneHasRun() stays false. Holding is asked for at any time and takes effect from
// the next frame on, so every frame is either held or not as a whole.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/render.h"

namespace eng {

class Physics;

// Game time. dt is the frame time already multiplied by the time scale.
struct Time {
    float dt = 0;            // seconds of game time since the previous frame
    float unscaledDt = 0;    // real seconds since the previous frame
    float scale = 1;         // global; outlives scenes
    double now = 0;          // game seconds since the start of the run
    double realNow = 0;      // real seconds since the start of the run
    uint64_t frame = 0;
};

struct PointerEvent {
    enum Kind { Down, Move, Up } kind;
    Vec2 screen;             // pixels, origin bottom-left, y up
};

// Pointer state of this frame, for scripts that poll it.
struct PointerState {
    bool wentDown = false;
    bool wentUp = false;
    bool held = false;
    Vec2 screen;             // pixels, y up
};

// Where the 1920x1080 canvas lands in the window: letterboxed or pillarboxed to 16:9.
struct Viewport {
    Vec2 output{1920, 1080}; // window pixels
    Vec2 origin;             // bottom-left corner of the canvas, pixels y up
    float pixelsPerCanvasUnit = 1;
};

// True when the object draws among the UI (after every world drawable).
bool drawsAsUI(const GameObject& o);
// World units to screen pixels (y up) for a camera at the given world position.
Vec2 worldToScreen(const Viewport& v, Vec2 camera, Vec2 world);

// A scene is built in code by a function that creates its objects.
using SceneBuilder = std::function<void(Engine&)>;

class Engine {
public:
    Engine();
    ~Engine();

    // ---- scenes
    void registerScene(const std::string& name, SceneBuilder build);
    // Forgets a scene, as in a build without it (the scene now loaded stays).
    void unregisterScene(const std::string& name) { mScenes.erase(name); }
    bool hasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    // Replaces the scene after the current frame (at once when no frame is running) and
    // answers true. An unknown name logs one line, keeps the current scene (and any load
    // already requested) and answers false, so that the caller can put back what it changed
    // for the scene it meant to go to.
    [[nodiscard]] bool loadScene(const std::string& name);
    const std::string& sceneName() const { return mSceneName; }
    // True once the scene now loaded has run a whole frame (its starts and frame steps). A
    // scene loaded at the end of a frame has not: drawn then, it would show its objects as
    // built, before their starts (the menu without its level buttons).
    bool sceneHasRun() const { return mFramesInScene > 0; }

    // ---- holding the scene (see above); the held state outlives scene loads
    void holdScene(bool held) { mHoldWanted = held; }
    bool sceneHeld() const { return mHeld; }   // this frame is (the last frame was) held
    // True for objects that run while the scene is held: those under a root that survives
    // scene loads.
    static bool runsWhileHeld(const GameObject& o);

    // ---- objects
    // Objects made by a scene builder wake when the builder is done; objects made later
    // (outside instantiate) wake at the start of the next frame.
    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    // A UI object: a rectangle of size canvas units, anchored in its parent (the canvas,
    // 1920x1080 centred on the world origin, when parent is null).
    GameObject& createUI(const std::string& name, Vec2 size, GameObject* parent = nullptr);
    // Copies a template at a world position and rotation, at the top level or under a
    // parent (then position is the local position). Wakes the copy at once.
    GameObject& instantiate(const Template& tmpl, Vec3 position, float rotationDeg = 0,
                            GameObject* parent = nullptr, const std::string& name = "");
    GameObject* find(const std::string& nameOrPath) const;   // first match, tree order
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    std::vector<GameObject*> roots() const;
    bool isAlive(uint64_t id) const;
    GameObject* byId(uint64_t id) const;
    size_t objectCount() const { return mObjects.size(); }
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (auto* o : treeOrder())
            if (!o->removed())
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // ---- frame
    // Runs one frame of dt real seconds with the pointer events that arrived since the last.
    void frame(float realDt, const std::vector<PointerEvent>& events);
    Time& time() { return mTime; }
    const PointerState& pointer() const { return mPointer; }
    GameObject* pressedObject() const;

    // ---- delayed calls (usually reached through Component::invoke)
    void schedule(Component* c, const std::string& op, float delay, float period, bool repeat);
    void scheduleRoutine(Component* c, float delay, std::function<void()> then);
    void cancel(Component* c, const std::string* op);   // delayed calls, not routines
    void cancelAll(Component* c);                        // delayed calls and routines
    bool isScheduled(const Component* c, const std::string& op) const;
    size_t pendingCalls() const;   // calls and routines still to run (none of removed objects)

    // ---- camera and coordinates
    GameObject* mainCamera() const;
    void setViewport(Vec2 outputPixels);
    const Viewport& viewport() const { return mViewport; }
    // Screen pixels (y up) to world units through the main camera, and back.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // Screen pixels to a local point of a UI rectangle (canvas units from its pivot).
    Vec2 screenToLocal(const GameObject& rect, Vec2 screen) const;
    // Where a player would press an object: the centre of its UI rectangle or collider.
    Vec2 screenPointOf(const GameObject& o) const;

    // ---- drawing
    std::vector<GameObject*> drawOrder() const;       // all objects, draw order
    std::vector<DrawCommand> buildDrawList() const;
    Color letterboxColor = Color::black();

    // ---- physics
    Physics& physics() { return *mPhysics; }
    Vec2 gravity{0, -9.81f};

    // Topmost hit target at a screen point, or null (exposed for tests and the harness);
    // while the scene is held, among the run's own objects only (between frames: as the
    // next frame will route a press).
    GameObject* hitTest(Vec2 screen) const;
    std::vector<GameObject*> treeOrder() const;

private:
    friend class GameObject;
    friend class Component;
    struct Call {
        uint64_t objectId;
        Component* comp;
        std::string op;
        double due;
        float period;
        bool repeat;
        uint64_t seq;
        std::function<void()> routine;  // waiting routine when set
        bool done = false;              // has run (or its object went); swept out after the pass
    };
    void runPendingStarts();
    // In a frame, whether it is held; between frames, whether the next one will be.
    bool held() const { return mInFrame ? mHeld : mHoldWanted; }
    bool runsThisFrame(const GameObject& o) const { return !held() || runsWhileHeld(o); }
    void endScenePress();
    void routePointer(const std::vector<PointerEvent>& events);
    void runDueCalls();
    void endOfFrame();
    void doLoadScene(const std::string& name);
    void wake(GameObject& o);
    void wakePending();
    void freeRemoved();
    void forget(GameObject* o);

    std::map<std::string, SceneBuilder> mScenes;
    std::string mSceneName, mPendingScene;
    uint64_t mFramesInScene = 0;
    bool mInFrame = false;
    bool mHoldWanted = false, mHeld = false;
    std::vector<std::unique_ptr<GameObject>> mObjects;   // creation order
    std::vector<GameObject*> mRoots;
    std::unordered_map<uint64_t, GameObject*> mById;
    uint64_t mNextId = 1;
    uint64_t mCallSeq = 0;
    std::vector<Call> mCalls;
    Time mTime;
    PointerState mPointer;
    uint64_t mPressedId = 0;
    uint64_t mPressedButtonId = 0;
    Viewport mViewport;
    std::unique_ptr<Physics> mPhysics;
    std::vector<GameObject*> mPendingWake;
};

// The running engine. Scripts reach it through these.
Engine& engine();
void setEngine(Engine* e);
inline Time& time() { return engine().time(); }
inline const PointerState& pointer() { return engine().pointer(); }

template <class T>
T* Ref<T>::get() const {
    if (!mPtr || !engine().isAlive(mId) || engine().byId(mId)->removed()) return nullptr;
    return mPtr;
}

template <class T>
void Button::bind(T* target, void (T::*op)()) {
    Ref<T> ref(target);
    onClick = [ref, op] { if (T* t = ref.get()) (t->*op)(); };
}
template <class T>
void Button::bind(T* target, void (T::*op)(int), int arg) {
    Ref<T> ref(target);
    onClick = [ref, op, arg] { if (T* t = ref.get()) (t->*op)(arg); };
}

}  // namespace eng
