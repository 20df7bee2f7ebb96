// The sound device over SDL_mixer. Every clip started plays on a mixer channel of its own,
// so a source can play any number of clips at once (a click on top of a ringing pass
// sound); a source's channels are found through the source id they were started for.
//
// Mute, per source: a muted source's channels play at volume 0. A one-shot started while
// its source was muted stays silent to its end, even if the source is unmuted meanwhile;
// a looping clip (the music) follows the mute flag both ways, so music switched on again
// is heard at once.
//
// This header does not include SDL: tests may use it.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/sdl_devices.h"  // openMixerAudio

struct Mix_Chunk;

namespace eng {

class MixerAudioDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 32;  // mixer channels to begin with; doubled when all busy

    ~MixerAudioDevice() override;
    void play(int sourceId, const ClipPtr& clip, bool loop) override;
    void stop(int sourceId) override;
    void setMuted(int sourceId, bool muted) override;
    // Frees converted clips that nobody else holds any longer and that have finished.
    void update() override;

    // For tests and diagnostics: clips of the source still playing, how many of them can be
    // heard (volume above 0), and the mixer channels allocated.
    int playing(int sourceId) const;
    int audible(int sourceId) const;
    int channelCount() const;

private:
    friend std::unique_ptr<AudioDevice> openMixerAudio();
    MixerAudioDevice() = default;

    struct Channel {
        int source = 0;            // 0: never used
        bool loop = false;
        bool startedMuted = false;
    };
    struct Converted {
        ClipPtr clip;              // held so that the address cannot be reused by a new clip
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const ClipPtr& clip);
    int freeChannel();
    bool isMuted(int sourceId) const { return mMuted.count(sourceId) != 0; }
    int volumeOf(const Channel& c) const;

    std::vector<Channel> mChannels;      // by mixer channel
    std::set<int> mMuted;                // muted source ids
    std::map<const Clip*, Converted> mChunks;
};

}  // namespace eng
