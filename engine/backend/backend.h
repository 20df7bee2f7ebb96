// What the program needs from a backend: events in, pictures and sound out. Two exist:
// the SDL2 window (engine/backend/sdl2) and headless (engine/backend/headless). Neither
// header pulls in SDL.
#pragma once
#include <functional>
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
    // True once after the picture shown was lost or spoilt since the last call (the window
    // was exposed, resized, shown again or given the focus): the next frame draws anew.
    virtual bool pictureLost() { return false; }
    // Waits until the next frame is due: a window's frames come at most at the display's
    // rate, whether the frame presented (and vsync is honoured or not) or did not. Headless
    // and in the browser (whose frames the browser calls) it returns at once.
    virtual void waitForNextFrame(bool /*presented*/) {}
    // Audio device, never null (silent when no device could be opened).
    virtual AudioDevice& audio() = 0;
};

struct WindowOptions {
    int width = 0, height = 0;  // 0: fit the screen at 16:9
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Zestoria";
    // The draw list of the scene as it stands before its first frame (most of what that frame
    // draws), for an output of the size given in pixels. Where set, it is asked for on the
    // calling thread once the window exists, and the sprites, discs and texts it draws are
    // made on a worker thread while the window's renderer is created (engine/README.md,
    // "Starting up"). Not in the browser, which has no threads.
    std::function<std::vector<DrawCommand>(Vec2 outputPixels)> firstFrame;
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

// Draws a frame only when it would change the picture. The draw list, the letterbox colour
// and the output size are compared with those of the frame presented last; when all are
// the same (nothing drawn moved, changed colour, sprite or text, no particle is alive), the
// frame is neither drawn nor presented and what is on screen stays. Game time, physics,
// timers and delayed calls run whether a frame is drawn or not: only drawing is skipped.
class Presenter {
public:
    // Draws the engine's scene on the backend's renderer and presents it, unless it would
    // show the picture presented last and the backend has not lost it. True when it
    // presented. Nothing happens when the backend gives no renderer for this frame.
    bool show(Engine& engine, Backend& backend);
    // Something else was drawn on the renderer (a picture written to a file): the next
    // frame draws.
    void forget() { mValid = false; }
    uint64_t presents() const { return mPresents; }

private:
    std::vector<DrawCommand> mShown;
    Color mLetterbox;
    Vec2 mOutput;
    bool mValid = false;
    uint64_t mPresents = 0;
};

}  // namespace eng
