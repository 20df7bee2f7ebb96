// What the program needs from a backend: events in, pictures and sound out. Two exist:
// the SDL2 window (engine/backend/sdl2) and headless (engine/backend/headless). Neither
// header pulls in SDL.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace eng {

class Backend {
public:
    virtual ~Backend() = default;
    // Collects the pointer events since the last call, y up in output pixels. Returns false
    // when the player closed the window.
    virtual bool pollEvents(std::vector<PointerEvent>& out) = 0;
    // Seconds of real time the coming frame stands for.
    virtual float frameSeconds() = 0;
    // Output pixel size (the engine's viewport follows it).
    virtual Vec2 outputSize() const = 0;
    // The renderer, or null when this frame need not be drawn.
    virtual Renderer* renderer() = 0;
    // Shows what was drawn (window) or does nothing (headless).
    virtual void present() {}
    // Audio device, never null (silent when no device could be opened).
    virtual AudioDevice& audio() = 0;
};

struct WindowOptions {
    int width = 0, height = 0;  // 0: fit the screen at 16:9
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Zestoria";
};
std::unique_ptr<Backend> makeWindowBackend(const WindowOptions& options);

struct HeadlessOptions {
    int width = 1920, height = 1080;
    float frameSeconds = 1.f / 60.f;
    bool audioDevice = false;   // true: the sound device, on SDL's dummy audio driver
};
class HeadlessBackend : public Backend {
public:
    // A picture is drawn only for the frames after requestPicture().
    virtual void requestPicture(bool on) = 0;
    // Queues pointer events for the next pollEvents (the test harness uses this).
    virtual void push(const PointerEvent& e) = 0;
};
std::unique_ptr<HeadlessBackend> makeHeadlessBackend(const HeadlessOptions& options);

}  // namespace eng
