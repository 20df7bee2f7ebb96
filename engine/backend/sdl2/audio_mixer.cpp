#include "engine/backend/sdl2/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/platform.h"

namespace eng {

namespace {

constexpr int kBufferFrames = 512;  // about 12 ms at 44100 Hz

}  // namespace

// Everything the audio thread reads. The main thread changes voices only with the device
// locked (or before it is opened); the audio thread only advances and ends them.
struct MixerAudioDevice::Output {
    struct Voice {
        ClipPtr clip;          // null: free
        size_t at = 0;         // next sample
        int source = 0;
        bool loop = false;
        bool heard = true;     // mixed at full volume, else silently
        bool startedMuted = false;
        bool done = false;     // a one-shot that reached its end
    };
    SDL_AudioDeviceID id = 0;
    bool tried = false;        // the first play tried to open it
    bool held = false;         // paused by setHeld (opened paused, then)
    std::vector<Voice> voices = std::vector<Voice>(kChannels);

    ~Output() {
        if (id) SDL_CloseAudioDevice(id);
    }

    // SDL's audio subsystem is started once for the program and never stopped, so that a
    // closer thread never races a start on the main thread.
    static bool audioStarted() {
        static bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        return ok;
    }

    bool open() {
        if (tried) return id != 0;
        tried = true;
        // The sound system prints its own errors while it looks for a device (a dozen lines
        // on a machine without a sound card); the player gets our one line instead.
        platform::withStderrSilenced([&] {
            if (!audioStarted()) return;
            SDL_AudioSpec want{}, got{};
            want.freq = Clip::kSampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = kBufferFrames;
            want.callback = &Output::mix;
            want.userdata = this;
            id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // SDL converts to the card's format
        });
        if (id) {
            SDL_PauseAudioDevice(id, held ? 1 : 0);
            return true;
        }
        logLine("No audio device; the game plays silently.");
        return false;
    }

    void lock() { if (id) SDL_LockAudioDevice(id); }
    void unlock() { if (id) SDL_UnlockAudioDevice(id); }

    static void mix(void* self, Uint8* stream, int bytes) {
        auto& out = *static_cast<Output*>(self);
        auto* dst = reinterpret_cast<int16_t*>(stream);
        const size_t n = size_t(bytes) / 2;
        std::fill(dst, dst + n, int16_t(0));
        for (Voice& v : out.voices) {
            if (!v.clip || v.done) continue;
            const std::vector<int16_t>& s = v.clip->samples;
            for (size_t i = 0; i < n; ++i) {
                if (v.at >= s.size()) {
                    if (!v.loop) {
                        v.done = true;
                        break;
                    }
                    v.at = 0;
                }
                int16_t x = s[v.at++];
                if (v.heard) dst[i] = int16_t(std::clamp(int(dst[i]) + int(x), -32768, 32767));
            }
        }
    }

    int count(int source, bool heardOnly) const {
        int k = 0;
        for (const Voice& v : voices) k += v.clip && !v.done && v.source == source && (!heardOnly || v.heard);
        return k;
    }
};

std::unique_ptr<AudioDevice> openMixerAudio() {
    return std::unique_ptr<AudioDevice>(new MixerAudioDevice());
}

std::unique_ptr<AudioDevice> openDummyMixerAudio() {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return openMixerAudio();
}

MixerAudioDevice::MixerAudioDevice() : mOut(std::make_shared<Output>()) {}

MixerAudioDevice::~MixerAudioDevice() {
    if (!mOut->id) return;
    // SDL's close waits for its audio thread to finish a buffer; a quitting game need not.
    SDL_PauseAudioDevice(mOut->id, 1);
    platform::runDetached([out = std::move(mOut)]() mutable { out.reset(); });
}

void MixerAudioDevice::play(int sourceId, const ClipPtr& clip, bool loop) {
    if (!clip || clip->samples.empty() || !mOut->open()) return;
    Output& o = *mOut;
    o.lock();
    auto it = std::find_if(o.voices.begin(), o.voices.end(), [](const Output::Voice& v) { return !v.clip || v.done; });
    if (it == o.voices.end()) it = o.voices.insert(o.voices.end(), o.voices.size(), {}) ;  // all busy: twice as many
    bool muted = isMuted(sourceId);
    *it = {clip, 0, sourceId, loop, !muted, muted, false};
    o.unlock();
}

void MixerAudioDevice::stop(int sourceId) {
    Output& o = *mOut;
    o.lock();
    for (auto& v : o.voices)
        if (v.source == sourceId) v.done = true;
    o.unlock();
}

void MixerAudioDevice::setMuted(int sourceId, bool muted) {
    if (muted) mMuted.insert(sourceId);
    else mMuted.erase(sourceId);
    Output& o = *mOut;
    o.lock();
    for (auto& v : o.voices)
        if (v.source == sourceId) v.heard = !muted && (v.loop || !v.startedMuted);
    o.unlock();
}

void MixerAudioDevice::update() {
    Output& o = *mOut;
    std::vector<ClipPtr> finished;  // let go of outside the lock
    o.lock();
    for (auto& v : o.voices)
        if (v.done && v.clip) finished.push_back(std::move(v.clip));
    o.unlock();
}

int MixerAudioDevice::playing(int sourceId) const {
    mOut->lock();
    int n = mOut->count(sourceId, false);
    mOut->unlock();
    return n;
}

int MixerAudioDevice::audible(int sourceId) const {
    mOut->lock();
    int n = mOut->count(sourceId, true);
    mOut->unlock();
    return n;
}

int MixerAudioDevice::channelCount() const { return int(mOut->voices.size()); }

bool MixerAudioDevice::opened() const { return mOut->id != 0; }

void MixerAudioDevice::setHeld(bool held) {
    mOut->held = held;
    if (mOut->id) SDL_PauseAudioDevice(mOut->id, held ? 1 : 0);
}

bool MixerAudioDevice::held() const { return mOut->id && SDL_GetAudioDeviceStatus(mOut->id) == SDL_AUDIO_PAUSED; }

}  // namespace eng
