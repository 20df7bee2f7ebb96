// A walkthrough player that acts through the pointer only: every call becomes pointer events
// fed to the engine one frame at a time. The test harness, the benchmarks and the program's
// --solve all drive walkthroughs with it; they differ only in how a frame is run.
#pragma once
#include <string>
#include <vector>

#include "levels/level.h"

namespace level {

class PointerPlayer : public Player {
public:
    // ---- time, in frames of frameSeconds() each
    void frames(int n = 1) override;
    void seconds(float s) override;
    bool until(const std::function<bool()>& pred, float maxSeconds = 10) override;

    // ---- pointer (screen pixels, y up). Each call runs the frames it says.
    void pointerDown(eng::Vec2 screen) override;   // one frame
    void pointerMove(eng::Vec2 screen) override;   // one frame
    void pointerUp(eng::Vec2 screen);               // one frame
    void pointerUp();                               // where the pointer is
    // Press on an object where a player would: its collider or rectangle's centre on screen.
    void press(const std::string& name) override;
    void release() override { pointerUp(); }
    void tap(const std::string& name) override;     // press, one frame, release
    void tapAt(eng::Vec2 screen) override;
    void dragScreen(const std::string& name, const std::vector<eng::Vec2>& screenPath, int framesPerStep = 4) override;
    // What a press at the object's place would reach ("" when nothing).
    std::string topAt(const std::string& name);

protected:
    // Runs one frame of the game with these pointer events.
    virtual void step(const std::vector<eng::PointerEvent>& events) = 0;
    virtual float frameSeconds() const = 0;
    // A press on `name` would land on `hit` (nullptr: nothing) instead.
    virtual void missed(const std::string& /*name*/, const eng::GameObject* /*hit*/) {}
    // About to press at this point, over this object (nullptr: nothing).
    virtual void pressing(eng::Vec2 /*screen*/, const eng::GameObject* /*hit*/) {}

    eng::Vec2 mPointer;
};

}  // namespace level
