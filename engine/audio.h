// Audio: clips are synthesised in code (see engine/synth.h), sources play them.
//
// A source has a mute flag. playOneShot starts a clip once on top of whatever the source
// is already playing; a muted source plays it silently (as a muted speaker would), so
// unmuting does not bring back sounds that were started while muted. A looping clip (the
// music) follows the mute flag both ways: unmuting a source makes its loop heard again.
// stop() ends every clip of the source.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Mono 16-bit PCM at kSampleRate.
struct Clip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<int16_t> samples;
    float seconds() const { return samples.size() / float(kSampleRate); }
};
using ClipPtr = std::shared_ptr<const Clip>;

// What actually makes sound: a small mixer over SDL's audio output on desktop and phone,
// a recorder in tests, silence when no device could be opened.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void play(int sourceId, const ClipPtr& clip, bool loop) = 0;
    virtual void stop(int sourceId) = 0;
    virtual void setMuted(int sourceId, bool muted) = 0;
    // Called once per frame (lets a device forget finished clips).
    virtual void update() {}
    // Holds the whole output (nothing is mixed; every clip keeps its place) while the game is
    // not running for the player to hear: a browser page that is hidden gets no frames.
    virtual void setHeld(bool /*held*/) {}
};

// Records every call, for tests.
class RecordingAudioDevice : public AudioDevice {
public:
    struct Event {
        enum Kind { Play, Stop, Mute, Unmute } kind;
        int sourceId;
        std::string clip;  // for Play
        bool loop = false;
        bool audible = false;  // for Play: the source was not muted when it started
    };
    void play(int sourceId, const ClipPtr& clip, bool loop) override;
    void stop(int sourceId) override;
    void setMuted(int sourceId, bool muted) override;

    std::vector<Event> events;
    // Names of clips played once (the sounds that things make, not a looping background)
    // that started while their source was not muted, in order. The music's loop starts
    // whenever its synthesis on a worker thread is done, so it is left out: a test that asks
    // what its presses sounded like gets the same answer on a busy machine as on an idle one.
    std::vector<std::string> audiblePlays() const;
    void clear() { events.clear(); }
private:
    std::vector<int> mMuted;
    bool isMuted(int id) const;
};

class SilentAudioDevice : public AudioDevice {
public:
    void play(int, const ClipPtr&, bool) override {}
    void stop(int) override {}
    void setMuted(int, bool) override {}
};

AudioDevice& audioDevice();
void setAudioDevice(AudioDevice* device);  // nullptr: silence

}  // namespace eng
