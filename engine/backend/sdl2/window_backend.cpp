// The SDL2 window: a resizable, high-DPI window with a vsync renderer; mouse and the first
// finger as one pointer; frames at most at the display's rate.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <utility>

#include "engine/backend/backend.h"
#include "engine/backend/sdl2/audio_mixer.h"
#include "engine/backend/sdl2/sdl_renderer.h"
#include "engine/log.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/settings.h"
#endif

namespace eng {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;
constexpr int kDefaultRefreshHz = 60;  // when the display does not say
// A presented frame that took at least a display period less this was held by vsync
// (SDL_RenderPresent waited for the display), so the loop does not wait again on top.
constexpr double kVsyncSlackSeconds = 0.002;
constexpr float kScreenShare = 0.8f;  // default window: this much of the usable display

// Default window size in screen coordinates: 16:9, fitting the usable display.
void defaultSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1600, 900};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1600, 900};
    if (w > 0 && h <= 0) h = w * 9 / 16;
    if (h > 0 && w <= 0) w = h * 16 / 9;
    if (w > 0 && h > 0) return;
    float fw = usable.w * kScreenShare, fh = fw * 9 / 16;
    if (fh > usable.h * kScreenShare) {
        fh = usable.h * kScreenShare;
        fw = fh * 16 / 9;
    }
    w = std::max(int(fw), 320);
    h = std::max(int(fh), 180);
}

#if defined(__EMSCRIPTEN__)
// In the browser the canvas has the device's pixel ratio (devicePixelRatio) of pixels per
// CSS pixel, and a phone's 3x screen can be more than its browser can fill 60 times a
// second. The frame time is measured over the first second of frames drawn one after the
// other (after a few frames for the rasters of a new size); where it is longer than a 60th
// of a second (57 frames a second or fewer), the canvas is given a lower ratio, chosen for
// 60 frames from the measured rate (pixels cost as the square of the ratio), and the
// browser scales it to the page. That is measured again, three times at the most. Never
// below half the device's ratio (1.5 on a 3x phone) nor below one pixel per CSS pixel:
// the page's own pixels, the density a 1920x1080 picture has on a desktop screen. The
// sprites are rasterised at the size then drawn. The page reads the ratio drawn at as
// Module.zestoriaDrawingRatio, and Module.zestoriaRatioSettled once it stays. The share of
// the device's ratio a visit settles on is kept beside the settings, and the next visit
// starts at it before its first frame, so it does not rasterise its first screens at a size
// it is about to leave (it measures again, and may go lower still, never higher).
// The canvas follows devicePixelRatio as SDL reads it: the page's value is replaced by the
// device's own times the share drawn (so a zoom or another screen still counts), and a
// resize makes SDL size the canvas again.
EM_JS(void, zestoriaDrawAtRatio, (double ratio, double device), {
    var real = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
               Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
    if (!Module['zestoriaRealPixelRatio'] && real && real.get) {
        Module['zestoriaRealPixelRatio'] = real.get.bind(window);
        Object.defineProperty(window, 'devicePixelRatio', {
            configurable: true,
            get: function() { return Module['zestoriaRealPixelRatio']() * Module['zestoriaRatioShare']; },
        });
    }
    Module['zestoriaRatioShare'] = ratio / device;
    Module['zestoriaDrawingRatio'] = ratio;
    window.dispatchEvent(new Event('resize'));
});

class DrawingRatio {
public:
    DrawingRatio() {
        mDevice = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
        mLowest = std::min(mDevice, std::max(1.0, mDevice / 2));
        mRatio = mDevice;
        EM_ASM({ Module['zestoriaDrawingRatio'] = window.devicePixelRatio || 1; });
    }
    // Before the first frame (the settings are open by then): the share the last visit
    // settled on, if any.
    void begin() {
        if (std::exchange(mBegun, true)) return;
        int kept = settings().getInt(kShareKey, 0);
        if (kept <= 0 || kept >= kWholeShare) return;
        mRatio = std::clamp(mDevice * kept / kWholeShare, mLowest, mDevice);
        mKeptShare = kept;
        publish();
    }
    // At the end of every frame (the browser calls one a display refresh).
    void frame(bool presented) {
        double now = emscripten_get_now();
        bool consecutive = presented && mLastPresented;
        mLastPresented = presented;
        if (mDone || !presented) {
            mLast = now;
            return;
        }
        if (consecutive && mSkip == 0) {
            mMeasuredMs += now - mLast;
            ++mMeasuredFrames;
        } else if (consecutive) {
            --mSkip;
        }
        mLast = now;
        if (mMeasuredMs < kMeasureMs) return;
        double fps = 1000.0 * mMeasuredFrames / mMeasuredMs;
        mMeasuredMs = 0;
        mMeasuredFrames = 0;
        mSkip = kSettleFrames;
        if (fps > kHeldFps || mRatio <= mLowest || ++mSteps > kMaxSteps) {
            mDone = true;
            keep();
            EM_ASM({ Module['zestoriaRatioSettled'] = true; });
            return;
        }
        double ratio = std::clamp(mRatio * std::sqrt(fps / 60) * 0.95, mLowest, mRatio);
        logLine("window: " + std::to_string(int(fps + 0.5)) + " frames a second at a pixel ratio of " + rounded(mRatio) +
                "; drawing at " + rounded(ratio) + " from now on");
        mRatio = ratio;
        publish();
    }

private:
    static constexpr double kMeasureMs = 1000;
    static constexpr double kHeldFps = 57;
    static constexpr int kSettleFrames = 8;
    static constexpr int kMaxSteps = 3;
    static std::string rounded(double r) { return std::to_string(std::lround(r * 100) / 100.0).substr(0, 4); }
    void publish() { zestoriaDrawAtRatio(mRatio, mDevice); }
    // The share settled on, for the next visit (written only when it changed).
    void keep() {
        int share = int(std::lround(kWholeShare * mRatio / mDevice));
        if (share == mKeptShare || (mKeptShare == 0 && share >= kWholeShare)) return;
        settings().setInt(kShareKey, share);
        settings().save();
        mKeptShare = share;
    }

    static constexpr const char* kShareKey = "webDrawingShare";  // thousandths of the device's ratio
    static constexpr int kWholeShare = 1000;
    int mKeptShare = 0;
    bool mBegun = false;

    double mDevice = 1, mLowest = 1, mRatio = 1;
    double mLast = 0, mMeasuredMs = 0;
    int mMeasuredFrames = 0, mSkip = kSettleFrames, mSteps = 0;
    bool mLastPresented = false, mDone = false;
};
#endif

class Window : public Backend {
public:
    // windowedSize: the window's size out of fullscreen, in screen coordinates.
    Window(SDL_Window* window, SDL_Renderer* renderer, SDL_Point windowedSize, bool vsync,
           std::unique_ptr<sdl::PreparedFrame> firstFrame)
        : mWindow(window), mSdlRenderer(renderer), mRenderer(std::make_unique<SdlRenderer>(renderer)),
          mAudio(openMixerAudio()), mLastCounter(SDL_GetPerformanceCounter()),
          mWindowed{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), windowedSize.x, windowedSize.y},
          mVsync(vsync), mFrameStart(Clock::now()) {
        readRefreshRate();
        mRenderer->usePrepared(std::move(firstFrame));
    }

    ~Window() override {
        // The wrapper goes before the SDL renderer it draws with, and that before its window. Left
        // to the member destructors, it would outlive both.
        mRenderer.reset();
        SDL_DestroyRenderer(mSdlRenderer);
        SDL_DestroyWindow(mWindow);
        mAudio.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool pollEvents(std::vector<PointerEvent>& out) override {
#if defined(__EMSCRIPTEN__)
        mDrawingRatio.begin();
#endif
        bool running = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                running = false;
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                SDL_Keycode k = e.key.keysym.sym;
                bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
                if (k == SDLK_F11 || altEnter) toggleFullscreen();
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (mFingerDown || mMouseDown) break;
                mMouseDown = true;
                emit(out, PointerEvent::Down, fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || mFingerDown) break;
                emit(out, PointerEvent::Move, fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (!mMouseDown) break;
                mMouseDown = false;
                emit(out, PointerEvent::Up, fromWindow(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || mFingerDown || mMouseDown) break;
                mFingerDown = true;
                mFinger = e.tfinger.fingerId;
                emit(out, PointerEvent::Down, fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (mFingerDown && e.tfinger.fingerId == mFinger)
                    emit(out, PointerEvent::Move, fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!mFingerDown || e.tfinger.fingerId != mFinger) break;
                mFingerDown = false;
                emit(out, PointerEvent::Up, fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release(out);
                switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    mPictureLost = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    readRefreshRate();
                    break;
                default: break;
                }
#if defined(__EMSCRIPTEN__)
                // A hidden page gets no frames, so the game stands still: its sound too.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN) audio().setHeld(true);
                if (e.window.event == SDL_WINDOWEVENT_SHOWN) audio().setHeld(false);
#endif
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                release(out);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                mPictureLost = true;
                break;
            default: break;
            }
        }
        return running;
    }

    float frameSeconds() override {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - mLastCounter) / double(SDL_GetPerformanceFrequency());
        mLastCounter = now;
        // A stall of 2 s counts as 0.1 s. The rest is lost, not caught up later, because
        // mLastCounter has already moved on.
        return std::clamp(float(dt), 0.f, kMaxFrameSeconds);
    }

    Vec2 outputSize() const override { return mRenderer->outputSize(); }
    Renderer* renderer() override { return mRenderer.get(); }
    void present() override { SDL_RenderPresent(mSdlRenderer); }
    bool pictureLost() override { return std::exchange(mPictureLost, false); }

    // The browser calls each frame at the display's refresh itself. Elsewhere: a frame
    // presented under vsync has waited for the display already; any other frame (none
    // presented, or vsync off or not honoured) sleeps out the rest of a display period from
    // the start of the one before, so a still scene costs a wake-up a period, not a busy loop.
    void waitForNextFrame(bool presented) override {
#if defined(__EMSCRIPTEN__)
        mDrawingRatio.frame(presented);
        return;
#endif
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / mRefreshHz));
        auto slack = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kVsyncSlackSeconds));
        Clock::time_point now = Clock::now(), due = mFrameStart + period;
        bool heldByVsync = presented && mVsync && now - mFrameStart >= period - slack;
        if (heldByVsync || now >= due) {
            mFrameStart = now;
            return;
        }
        std::this_thread::sleep_until(due);
        mFrameStart = due;  // the frame starts when it was due, however late the wake-up
    }
    AudioDevice& audio() override { return mAudio ? *mAudio : mSilent; }

private:
    // Mouse positions come in window coordinates; the renderer may have more pixels.
    Vec2 fromWindow(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(mWindow, &ww, &wh);
        Vec2 out = outputSize();
        // With a window 800 wide and an output of 1600 pixels, x = 200 becomes 400. The max keeps
        // a zero-sized window from dividing by zero.
        return {x * out.x / std::max(ww, 1), y * out.y / std::max(wh, 1)};
    }
    Vec2 fromTouch(float x, float y) const {
        Vec2 out = outputSize();
        // SDL gives finger positions as fractions of the window, so the window size is not needed.
        return {x * out.x, y * out.y};
    }
    // pos: output pixels, y down.
    void emit(std::vector<PointerEvent>& out, PointerEvent::Kind kind, Vec2 pos) {
        // Stored before the flip, still y down, because release() passes it through emit() again;
        // a flipped value would be turned over twice.
        mLast = pos;
        out.push_back({kind, {pos.x, outputSize().y - pos.y}});
    }
    // Ends a press the window will not hear the end of.
    void release(std::vector<PointerEvent>& out) {
        if (!mMouseDown && !mFingerDown) return;
        mMouseDown = mFingerDown = false;
        emit(out, PointerEvent::Up, mLast);
    }
    // The window takes the display's place itself before it asks to be fullscreen (and its
    // own place back after), so that the picture fits at once also where no window manager
    // carries out the fullscreen request; a window manager that does gives the same result.
    void toggleFullscreen() {
        bool full = SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (full) {
            SDL_SetWindowFullscreen(mWindow, 0);
            SDL_SetWindowSize(mWindow, mWindowed.w, mWindowed.h);
            SDL_SetWindowPosition(mWindow, mWindowed.x, mWindowed.y);
            return;
        }
        // Must be read before the window moves below, or leaving fullscreen would restore the
        // display's rectangle.
        SDL_GetWindowPosition(mWindow, &mWindowed.x, &mWindowed.y);
        SDL_GetWindowSize(mWindow, &mWindowed.w, &mWindowed.h);
        SDL_Rect display{0, 0, 0, 0};
        // A failed display lookup returns a negative index and falls back to display 0. If the
        // bounds cannot be read, fullscreen is still requested.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(mWindow), 0), &display) == 0) {
            SDL_SetWindowPosition(mWindow, display.x, display.y);
            SDL_SetWindowSize(mWindow, display.w, display.h);
        }
        SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    SDL_Window* mWindow;
    SDL_Renderer* mSdlRenderer;
    std::unique_ptr<SdlRenderer> mRenderer;
    std::unique_ptr<AudioDevice> mAudio;
    SilentAudioDevice mSilent;
    Uint64 mLastCounter;
    bool mMouseDown = false, mFingerDown = false;
    SDL_FingerID mFinger = 0;
    Vec2 mLast;
    // The display's refresh rate, where the window is now.
    void readRefreshRate() {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(mWindow);
        bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
        mRefreshHz = known ? mode.refresh_rate : kDefaultRefreshHz;
    }

    using Clock = std::chrono::steady_clock;
    SDL_Rect mWindowed;  // the window's place out of fullscreen
    bool mVsync;
    bool mPictureLost = false;
    int mRefreshHz = kDefaultRefreshHz;
    Clock::time_point mFrameStart;  // when the frame now running began
#if defined(__EMSCRIPTEN__)
    DrawingRatio mDrawingRatio;
#endif
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logLine(std::string("window: SDL could not start: ") + SDL_GetError());
        return nullptr;
    }
    int w = options.width, h = options.height;
    defaultSize(w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Fullscreen from the start: made at the display's place and size (see toggleFullscreen).
    SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), w, h};
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Rect display;
        if (SDL_GetDisplayBounds(0, &display) == 0) place = display;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    // The first frame's pixels are made while the renderer is created (most of the start).
    std::unique_ptr<sdl::PreparedFrame> firstFrame;
#if !defined(__EMSCRIPTEN__)
    if (window && options.firstFrame) {
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        if (pw > 0 && ph > 0) firstFrame = sdl::PreparedFrame::start(options.firstFrame(Vec2{float(pw), float(ph)}), pw, ph);
    }
#endif
    SDL_Renderer* renderer = nullptr;
    if (window) {
        Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
#if defined(__EMSCRIPTEN__)
        // Without WebGL SDL draws into a surface of the window's CSS size and puts it in
        // the canvas's top left, which has devicePixelRatio times as many pixels: the
        // window is made again without high DPI, so its picture covers the canvas.
        if (!renderer && (flags & SDL_WINDOW_ALLOW_HIGHDPI)) {
            logLine("window: no WebGL; drawing in software at the page's CSS size");
            SDL_DestroyWindow(window);
            window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h,
                                      flags & ~SDL_WINDOW_ALLOW_HIGHDPI);
        }
#endif
        if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logLine(std::string("window: could not open a window: ") + SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_RendererInfo info;
    bool vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    return std::make_unique<Window>(window, renderer, SDL_Point{w, h}, vsync, std::move(firstFrame));
}

}  // namespace eng
