// Scene objects and the components (scripts) attached to them.
//
// Lifecycle of an object, in the order the engine runs it:
//   awake()   once, right after the object is created (when its scene is built, or when a
//             template is copied), before any start. An object may remove itself here, and
//             then nothing else of it ever runs. Objects wake in creation order, each
//             followed at once by its onShow() when it is active.
//   onShow()  each time the object becomes active in the hierarchy: right after awake()
//             when it is created active, and every time it is shown again later.
//   start()   once, before its first frame step, at its first frame while active. An object
//             authored hidden starts when it is first shown.
//   update()  once a frame, only while active in the hierarchy.
// Removal (destroy()) hides the object and its children at once; they are freed at the end
// of the frame, and no handler, frame step, contact or delayed call reaches them again.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace eng {

class GameObject;
class Engine;

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *mObject; }

    virtual void awake() {}
    virtual void onShow() {}
    virtual void start() {}
    virtual void update() {}
    // Pointer over this object's collider or UI rectangle (routing: engine/engine.h).
    virtual void pointerDown() {}
    virtual void drag() {}          // every frame while the press that began here lasts
    virtual void pointerUp() {}     // when that press ends, wherever the pointer is
    // Physics: once per touching pair, with the other object.
    virtual void contactEnter(GameObject& /*other*/) {}
    virtual void triggerEnter(GameObject& /*other*/) {}

    // Delayed calls by operation name, on game time. A script names its operations once
    // (usually in awake) with defineOp; invoke then calls them by name.
    void defineOp(const std::string& name, std::function<void()> fn);
    bool hasOp(const std::string& name) const { return mOps.count(name) != 0; }
    void callOp(const std::string& name);
    void invoke(const std::string& name, float delaySeconds);
    // First call after delaySeconds, then every periodSeconds (at most once per frame).
    void invokeRepeating(const std::string& name, float delaySeconds, float periodSeconds);
    void cancelInvoke();                         // every pending call of this component
    void cancelInvoke(const std::string& name);  // every pending call of that name
    bool isInvoking(const std::string& name) const;
    // Waiting routine: runs then() after the given seconds of game time, unless the object
    // is removed first. Not cancelled by cancelInvoke.
    void waitThen(float seconds, std::function<void()> then);

private:
    friend class GameObject;
    friend class Engine;
    GameObject* mObject = nullptr;
    bool mStarted = false;
    std::map<std::string, std::function<void()>> mOps;
};

// Size and placement of a UI rectangle, in canvas units. The anchor is a point of the
// parent's rectangle (0..1 each way, (0.5, 0.5) its centre); the anchored position is the
// offset of this rectangle's pivot from that point. A stretched rectangle takes its
// parent's size and centre.
struct RectData {
    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    bool stretch = false;
};

class GameObject {
public:
    static constexpr int kInheritLayer = -1000000;

    std::string name;
    std::string tag;
    // Draw and hit order: see Engine::drawOrder. kInheritLayer takes the parent's layer
    // (0 at the top).
    int layer = kInheritLayer;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // ---- hierarchy
    GameObject* parent() const { return mParent; }
    const std::vector<GameObject*>& children() const { return mChildren; }
    // Moves this object under p (nullptr: the top level), keeping its local position,
    // rotation and scale.
    void setParent(GameObject* p);
    GameObject* child(const std::string& name) const;     // direct child by name
    GameObject* find(const std::string& path) const;      // "a/b/c" below this object
    int effectiveLayer() const;

    // ---- active flag
    bool activeSelf() const { return mActive; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // ---- transform. Positions in world units, a UI object's too (the canvas is centred on
    // the world origin, eng::kCanvasPerWorld canvas units to a world unit; place UI objects
    // by their anchored position below). Rotations in degrees, scale as a factor.
    Vec3 localPosition() const { return mLocalPos; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const;            // world
    void setPosition(Vec3 p);         // world
    float localRotation() const { return mLocalRotZ; }    // about z
    void setLocalRotation(float degrees);
    float rotation() const;           // world, about z
    void setRotation(float degrees);  // world, about z
    void rotate(float degrees) { setLocalRotation(mLocalRotZ + degrees); }
    float rotationX() const { return mRotX; }             // about x (emitters only)
    void setRotationX(float degrees) { mRotX = degrees; }
    Vec2 localScale() const { return mLocalScale; }
    void setLocalScale(Vec2 s);
    Vec2 worldScale() const;
    // World point of a local point, and back (rotation, scale and position of the chain).
    Vec2 localToWorld(Vec2 local) const;
    Vec2 worldToLocal(Vec2 world) const;

    // ---- UI rectangle (only for UI objects; see Engine::createUI), in canvas units
    bool isUI() const { return mIsUI; }
    RectData& rect() { return mRect; }
    const RectData& rect() const { return mRect; }
    Vec2 rectSize() const;            // canvas units, after stretch
    Vec2 anchoredPosition() const;    // canvas units
    void setAnchoredPosition(Vec2 p);
    void setSize(Vec2 canvasUnits) { mRect.size = canvasUnits; }

    // ---- components
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* get() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    // ---- removal and scene loads
    void destroy();
    bool removed() const { return mRemoved; }
    // Keep this top-level object (and its children) when the next scene is loaded.
    void surviveSceneLoads() { mSurvives = true; }
    bool survivesSceneLoads() const { return mSurvives; }

    uint64_t id() const { return mId; }
    Engine& owner() const { return mEngine; }
    // Bumped whenever the world transform of this object or a parent is set by code.
    uint64_t transformVersion() const;

private:
    friend class Engine;
    explicit GameObject(Engine& e, uint64_t id) : mEngine(e), mId(id) {}
    void attach(std::unique_ptr<Component> c);
    void changedActive(bool wasActiveInHierarchy);
    void touchTransform() { ++mTransformVersion; }

    Engine& mEngine;
    uint64_t mId;
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    bool mActive = true;
    bool mRemoved = false;
    bool mSurvives = false;
    bool mAwoken = false;
    bool mIsUI = false;
    Vec3 mLocalPos;
    float mLocalRotZ = 0;
    float mRotX = 0;
    Vec2 mLocalScale{1, 1};
    RectData mRect;
    uint64_t mTransformVersion = 0;
};

// A handle that knows whether its object has been removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) : mPtr(c), mId(c ? c->gameObject().id() : 0) {}
    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
private:
    T* mPtr = nullptr;
    uint64_t mId = 0;
};

// An object template: a function that fills in a freshly created object (components,
// children). Engine::instantiate creates the object, runs it, places the copy and wakes it.
using Template = std::function<void(GameObject&)>;

}  // namespace eng
