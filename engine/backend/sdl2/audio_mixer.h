// The sound device: a small mixer over SDL's own audio output. Every clip started plays on
// a voice of its own, so a source can play any number of clips at once (a click on top of
// a ringing pass sound); a source's voices are found through the source id they were
// started for. Clips are mono 16-bit at Clip::kSampleRate, which is the format the output
// is opened in, so they are mixed as they are, with no converted copy.
//
// The output is opened at the first clip played, not before: a start that has nothing to
// say yet pays nothing for it. Closing never waits for SDL's audio thread: the output is
// paused and handed to a closer thread of its own.
//
// Mute, per source: a muted source's voices play at volume 0. A one-shot started while its
// source was muted stays silent to its end, even if the source is unmuted meanwhile; a
// looping clip (the music) follows the mute flag both ways, so music switched on again is
// heard at once.
//
// This header does not include SDL: tests may use it.
#pragma once
#include <memory>
#include <set>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/sdl_devices.h"  // openMixerAudio

namespace eng {

class MixerAudioDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 32;  // voices to begin with; more when all are busy

    ~MixerAudioDevice() override;
    void play(int sourceId, const ClipPtr& clip, bool loop) override;
    void stop(int sourceId) override;
    void setMuted(int sourceId, bool muted) override;
    // Lets go of the clips of voices that have finished.
    void update() override;
    // SDL's pause of the output; an output opened later opens held.
    void setHeld(bool held) override;

    // For tests and diagnostics: clips of the source still playing, how many of them can be
    // heard, the voices allocated, and whether the output has been opened.
    int playing(int sourceId) const;
    int audible(int sourceId) const;
    int channelCount() const;
    bool opened() const;
    bool held() const;  // the output is open and SDL has it paused

    struct Output;  // SDL's device and what its audio thread mixes; outlives this object

private:
    friend std::unique_ptr<AudioDevice> openMixerAudio();
    MixerAudioDevice();
    bool isMuted(int sourceId) const { return mMuted.count(sourceId) != 0; }

    std::shared_ptr<Output> mOut;
    std::set<int> mMuted;  // muted source ids
};

}  // namespace eng
