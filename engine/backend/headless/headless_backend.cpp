// Headless: no window and no sound card. Pictures, when asked for, are drawn by SDL's
// software renderer on a surface made at the first picture.
#include <SDL.h>

#include <algorithm>

#include "engine/backend/backend.h"
#include "engine/backend/sdl2/audio_mixer.h"
#include "engine/backend/sdl2/sdl_renderer.h"
#include "engine/log.h"

namespace eng {

namespace {

class Headless : public HeadlessBackend {
public:
    explicit Headless(const HeadlessOptions& options) : mOptions(options) {
        mOptions.width = std::max(mOptions.width, 1);
        mOptions.height = std::max(mOptions.height, 1);
        if (options.audioDevice) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            mAudio = openMixerAudio();
        }
    }

    ~Headless() override {
        mRenderer.reset();
        if (mSdlRenderer) SDL_DestroyRenderer(mSdlRenderer);
        if (mSurface) SDL_FreeSurface(mSurface);
        mAudio.reset();
    }

    bool pollEvents(std::vector<PointerEvent>& out) override {
        out.insert(out.end(), mQueue.begin(), mQueue.end());
        mQueue.clear();
        return true;
    }
    float frameSeconds() override { return mOptions.frameSeconds; }
    Vec2 outputSize() const override { return {float(mOptions.width), float(mOptions.height)}; }

    Renderer* renderer() override {
        if (!mPicture) return nullptr;
        if (!mRenderer && !mRendererFailed) makeRenderer();
        return mRenderer.get();
    }

    AudioDevice& audio() override { return mAudio ? *mAudio : mSilent; }
    void requestPicture(bool on) override { mPicture = on; }
    void push(const PointerEvent& e) override { mQueue.push_back(e); }

private:
    void makeRenderer() {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, mOptions.width, mOptions.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (mSurface) mSdlRenderer = SDL_CreateSoftwareRenderer(mSurface);
        if (!mSdlRenderer) {
            logLine(std::string("headless: no software renderer: ") + SDL_GetError());
            mRendererFailed = true;
            return;
        }
        mRenderer = std::make_unique<SdlRenderer>(mSdlRenderer);
    }

    HeadlessOptions mOptions;
    bool mPicture = false;
    bool mRendererFailed = false;
    std::vector<PointerEvent> mQueue;
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> mRenderer;
    std::unique_ptr<AudioDevice> mAudio;
    SilentAudioDevice mSilent;
};

}  // namespace

std::unique_ptr<HeadlessBackend> makeHeadlessBackend(const HeadlessOptions& options) {
    return std::make_unique<Headless>(options);
}

}  // namespace eng
