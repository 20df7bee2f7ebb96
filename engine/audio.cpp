/*
 * Routes sound to the device currently set, and logs calls for tests. The recorder stamps each
 * play with the mute state of that moment, so audiblePlays() needs no replay of later mutes.
 */
#include "engine/audio.h"

#include <algorithm>

namespace eng {

void RecordingAudioDevice::play(int sourceId, const ClipPtr& clip, bool loop) {
    events.push_back({Event::Play, sourceId, clip ? clip->name : std::string(), loop, !isMuted(sourceId)});
}

void RecordingAudioDevice::stop(int sourceId) { events.push_back({Event::Stop, sourceId, {}}); }

void RecordingAudioDevice::setMuted(int sourceId, bool muted) {
    events.push_back({muted ? Event::Mute : Event::Unmute, sourceId, {}});
    // Erasing first keeps an id listed at most once, so one unmute undoes repeated mutes.
    std::erase(mMuted, sourceId);
    if (muted) mMuted.push_back(sourceId);
}

std::vector<std::string> RecordingAudioDevice::audiblePlays() const {
    std::vector<std::string> names;
    for (const Event& e : events)
        if (e.kind == Event::Play && e.audible && !e.loop) names.push_back(e.clip);
    return names;
}

bool RecordingAudioDevice::isMuted(int id) const {
    return std::find(mMuted.begin(), mMuted.end(), id) != mMuted.end();
}

namespace {
AudioDevice* gDevice = nullptr;  // nullptr: silence

AudioDevice& silence() {
    static SilentAudioDevice s;
    return s;
}
}  // namespace

AudioDevice& audioDevice() { return gDevice ? *gDevice : silence(); }

// Takes no ownership: the device must outlive its use here.
void setAudioDevice(AudioDevice* device) { gDevice = device; }

}  // namespace eng
