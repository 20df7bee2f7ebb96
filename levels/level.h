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
    // Press on the object, move through the world points (framesPerStep frames each),
    // release at the last.
    virtual void dragAlong(const std::string& name, const std::vector<eng::Vec2>& worldPath,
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
