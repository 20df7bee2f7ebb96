// What a level file exports: one Definition — its scene, how to build it, and how to play
// it to the win (its walkthrough), through the same pointer routing a player uses.
//
// A walkthrough runs from the moment the scene has loaded and ends with the press that
// reports the win (the header then takes over). It may look at the scene to react where
// the level is random (which cup hides the target, where the bombs drift), but it only
// acts by pressing, dragging, releasing and waiting.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace level {

// What a walkthrough can do. The test harness plays it headless; other drivers (the
// benchmarks, the play-through test) use the same interface.
//
// Points: a walkthrough names places in the units of what it moves. Canvas units (1920 x
// 1080, origin at the centre, y up) for UI objects such as pictures, world units for bodies
// and world sprites; screen pixels only where it must (tapAt, pointerDown, pointerMove).
// Both canvas and world points reach the screen through the main camera, wherever it stands
// (the canvas is centred on the world origin and seen through the camera like the world).
class Player {
public:
    virtual ~Player() = default;
    virtual eng::Engine& engine() = 0;
    // Press and release on a named object where a player would (its collider or rectangle).
    virtual void tap(const std::string& name) = 0;
    virtual void press(const std::string& name) = 0;
    virtual void release() = 0;
    // Pointer at screen pixels (y up).
    virtual void tapAt(eng::Vec2 screen) = 0;
    virtual void pointerDown(eng::Vec2 screen) = 0;
    virtual void pointerMove(eng::Vec2 screen) = 0;
    // Press on the object, move the pointer through the screen points (framesPerStep frames
    // at each), release at the last: what the drags below come to.
    virtual void dragScreen(const std::string& name, const std::vector<eng::Vec2>& screenPath,
                            int framesPerStep = 4) = 0;
    virtual void frames(int n = 1) = 0;
    virtual void seconds(float s) = 0;   // real seconds of frames
    // Runs frames until pred() holds; false if maxSeconds of frames pass first.
    virtual bool until(const std::function<bool()>& pred, float maxSeconds = 10) = 0;

    eng::GameObject& obj(const std::string& name) {
        eng::GameObject* o = engine().find(name);
        if (!o) throw std::runtime_error("no object named '" + name + "'");
        return *o;
    }
    template <class T>
    T& script(const std::string& name) {
        T* c = obj(name).get<T>();
        if (!c) throw std::runtime_error("object '" + name + "' has no such script");
        return *c;
    }
    eng::Vec2 screenOf(const std::string& name) { return engine().screenPointOf(obj(name)); }
    eng::Vec2 screenOfWorld(eng::Vec2 w) { return engine().worldToScreen(w); }
    eng::Vec2 screenOfCanvas(eng::Vec2 c) { return engine().worldToScreen(c / eng::kCanvasPerWorld); }

    // True when the object moves in canvas units (a UI object: a picture, a button), false
    // when in world units (a body, a world sprite).
    bool inCanvasUnits(const std::string& name) { return obj(name).isUI(); }
    // Where a press on the object lands, in its own units (canvas or world, as above).
    eng::Vec2 pointOf(const std::string& name) {
        eng::Vec2 world = engine().screenToWorld(screenOf(name));
        return inCanvasUnits(name) ? world * eng::kCanvasPerWorld : world;
    }
    // Press on the object, move through the points in its own units (framesPerStep frames
    // at each), release at the last:
    //     eng::Vec2 from = p.pointOf("dress");
    //     p.drag("dress", {from + eng::Vec2{150, -40}, from + eng::Vec2{400, -80}});
    void drag(const std::string& name, const std::vector<eng::Vec2>& path, int framesPerStep = 4) {
        if (inCanvasUnits(name)) dragCanvas(name, path, framesPerStep);
        else dragAlong(name, path, framesPerStep);
    }
    // The same with canvas points, whatever the object.
    void dragCanvas(const std::string& name, const std::vector<eng::Vec2>& canvasPath, int framesPerStep = 4) {
        std::vector<eng::Vec2> screen;
        for (eng::Vec2 c : canvasPath) screen.push_back(screenOfCanvas(c));
        dragScreen(name, screen, framesPerStep);
    }
    // The same with world points, whatever the object.
    void dragAlong(const std::string& name, const std::vector<eng::Vec2>& worldPath, int framesPerStep = 4) {
        std::vector<eng::Vec2> screen;
        for (eng::Vec2 w : worldPath) screen.push_back(screenOfWorld(w));
        dragScreen(name, screen, framesPerStep);
    }
    // A tap at a canvas point.
    void tapCanvas(eng::Vec2 c) { tapAt(screenOfCanvas(c)); }
};

// Plain function pointers, so that every Definition is ready before any other static is
// made (the test lists read them while registering).
struct Definition {
    int scene = 0;                          // the scene is "GS" + scene
    const char* name = nullptr;             // a scene name of its own instead (the template level)
    void (*build)(eng::Engine&) = nullptr;  // authors the scene
    void (*solve)(Player&) = nullptr;       // plays it to the win press
    void (*lose)(Player&) = nullptr;        // the tempting wrong move (levels that can be lost)
    std::string sceneName() const { return name ? name : "GS" + std::to_string(scene); }
};

// Every level, in level order (the table of levels, core/level_table.inc): all()[n - 1]
// plays level number n.
const std::vector<const Definition*>& all();
// Every level and the template level (levels/template_level.cpp), which is built, solved
// and picture-checked like a level but is in no menu and not in the level-to-scene table.
const std::vector<const Definition*>& allWithTemplate();
const Definition* byScene(int scene);
// The level of this level number; nullptr outside the table.
const Definition* byLevel(int level);
// The level (or the template) whose scene has this name; nullptr for any other name.
const Definition* byName(const std::string& sceneName);

}  // namespace level
