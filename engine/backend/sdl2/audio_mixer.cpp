#include "engine/backend/sdl2/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "engine/log.h"
#include "engine/platform.h"

namespace eng {

namespace {

// Our clips as an in-memory WAV file, which SDL_mixer converts to the device's format.
std::string wavOf(const Clip& clip) {
    std::string w;
    auto put = [&w](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w.push_back(char((v >> (8 * i)) & 0xff));
    };
    const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    w += "RIFF";
    put(36 + dataBytes, 4);
    w += "WAVEfmt ";
    put(16, 4);
    put(1, 2);                         // PCM
    put(1, 2);                         // mono
    put(Clip::kSampleRate, 4);
    put(Clip::kSampleRate * 2, 4);     // bytes per second
    put(2, 2);                         // bytes per frame
    put(16, 2);                        // bits per sample
    w += "data";
    put(dataBytes, 4);
    for (int16_t s : clip.samples) put(uint16_t(s), 2);
    return w;
}

}  // namespace

std::unique_ptr<AudioDevice> openMixerAudio() {
    // SDL counts subsystem starts; the device's destructor undoes this one. The sound
    // system prints its own errors while it looks for a device (a dozen lines on a machine
    // without a sound card); the player gets our one line instead.
    bool opened = false;
    platform::withStderrSilenced([&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        opened = true;
    });
    if (!opened) {
        logLine("No audio device; the game plays silently.");
        return nullptr;
    }
    Mix_AllocateChannels(MixerAudioDevice::kChannels);
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
    device->mChannels.resize(MixerAudioDevice::kChannels);
    return device;
}

std::unique_ptr<AudioDevice> openDummyMixerAudio() {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return openMixerAudio();
}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : mChunks) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::chunkFor(const ClipPtr& clip) {
    auto it = mChunks.find(clip.get());
    if (it != mChunks.end()) return it->second.chunk;
    const std::string wav = wavOf(*clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        logLine("Sound \"" + clip->name + "\" could not be converted: " + SDL_GetError());
        return nullptr;
    }
    mChunks[clip.get()] = {clip, chunk};
    return chunk;
}

int MixerAudioDevice::freeChannel() {
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0) {
        ch = Mix_AllocateChannels(-1);
        Mix_AllocateChannels(ch * 2);
    }
    if (int(mChannels.size()) < Mix_AllocateChannels(-1)) mChannels.resize(Mix_AllocateChannels(-1));
    return ch;
}

int MixerAudioDevice::volumeOf(const Channel& c) const {
    bool heard = !isMuted(c.source) && (c.loop || !c.startedMuted);
    return heard ? MIX_MAX_VOLUME : 0;
}

void MixerAudioDevice::play(int sourceId, const ClipPtr& clip, bool loop) {
    if (!clip || clip->samples.empty()) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int ch = freeChannel();
    Channel& c = mChannels[ch];
    c = {sourceId, loop, isMuted(sourceId)};
    Mix_Volume(ch, volumeOf(c));  // before it starts, so a muted clip is never heard
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) c = {};
}

void MixerAudioDevice::stop(int sourceId) {
    for (size_t ch = 0; ch < mChannels.size(); ++ch) {
        if (mChannels[ch].source != sourceId) continue;
        Mix_HaltChannel(int(ch));
        mChannels[ch] = {};
    }
}

void MixerAudioDevice::setMuted(int sourceId, bool muted) {
    if (muted) mMuted.insert(sourceId);
    else mMuted.erase(sourceId);
    for (size_t ch = 0; ch < mChannels.size(); ++ch)
        if (mChannels[ch].source == sourceId && Mix_Playing(int(ch))) Mix_Volume(int(ch), volumeOf(mChannels[ch]));
}

void MixerAudioDevice::update() {
    for (auto it = mChunks.begin(); it != mChunks.end();) {
        bool inUse = it->second.clip.use_count() > 1;
        for (size_t ch = 0; ch < mChannels.size() && !inUse; ++ch)
            inUse = Mix_Playing(int(ch)) && Mix_GetChunk(int(ch)) == it->second.chunk;
        if (inUse) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = mChunks.erase(it);
    }
}

int MixerAudioDevice::playing(int sourceId) const {
    int n = 0;
    for (size_t ch = 0; ch < mChannels.size(); ++ch)
        n += mChannels[ch].source == sourceId && Mix_Playing(int(ch));
    return n;
}

int MixerAudioDevice::audible(int sourceId) const {
    int n = 0;
    for (size_t ch = 0; ch < mChannels.size(); ++ch)
        n += mChannels[ch].source == sourceId && Mix_Playing(int(ch)) && Mix_Volume(int(ch), -1) > 0;
    return n;
}

int MixerAudioDevice::channelCount() const { return Mix_AllocateChannels(-1); }

}  // namespace eng
