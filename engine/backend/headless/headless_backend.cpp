// Headless: no window and no sound card. Pictures, when asked for, are drawn by SDL's
// software renderer on a surface made at the first picture.
#include <algorithm>

#include "engine/backend/backend.h"
#include "engine/backend/sdl_devices.h"

namespace eng {

namespace {

class Headless : public HeadlessBackend {
public:
    explicit Headless(const HeadlessOptions& options) : mOptions(options) {
        // Sizes below 1 are raised to 1, so 0 by -5 becomes 1 by 1 and outputSize() is never zero
        // or negative.
        mOptions.width = std::max(mOptions.width, 1);
        mOptions.height = std::max(mOptions.height, 1);
        if (options.audioDevice) mAudio = openDummyMixerAudio();
    }

    ~Headless() override {
        // The renderer goes first; left to member order, the audio device would be destroyed
        // before it.
        mRenderer.reset();
        mAudio.reset();
    }

    bool pollEvents(std::vector<PointerEvent>& out) override {
        // Appends after whatever the caller already has in out, then empties the queue so each
        // pushed event is delivered once.
        out.insert(out.end(), mQueue.begin(), mQueue.end());
        mQueue.clear();
        return true;
    }
    float frameSeconds() override { return mOptions.frameSeconds; }
    Vec2 outputSize() const override { return {float(mOptions.width), float(mOptions.height)}; }

    Renderer* renderer() override {
        if (!mPicture) return nullptr;
        // The renderer is made once and kept while pictures are switched off. A failed attempt is
        // remembered, so later frames get null without trying again.
        if (!mRenderer && !mRendererFailed) {
            mRenderer = makeSoftwareRenderer(mOptions.width, mOptions.height);
            mRendererFailed = !mRenderer;
        }
        return mRenderer.get();
    }

    // mSilent covers both cases of a null mAudio: sound not asked for, or no device returned.
    AudioDevice& audio() override { return mAudio ? *mAudio : mSilent; }
    void requestPicture(bool on) override { mPicture = on; }
    void push(const PointerEvent& e) override { mQueue.push_back(e); }

private:
    HeadlessOptions mOptions;
    bool mPicture = false;
    bool mRendererFailed = false;
    std::vector<PointerEvent> mQueue;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<AudioDevice> mAudio;
    SilentAudioDevice mSilent;
};

}  // namespace

std::unique_ptr<HeadlessBackend> makeHeadlessBackend(const HeadlessOptions& options) {
    return std::make_unique<Headless>(options);
}

}  // namespace eng
