/*
 * Forwards each source's calls to whichever audioDevice() is current, tagged with the source's own
 * id.
 */
#include "engine/components.h"

namespace eng {

namespace {
int nextSourceId() {
    static int last = 0;
    return ++last;
}
}  // namespace

AudioSource::AudioSource() : mId(nextSourceId()) {}

AudioSource::~AudioSource() { audioDevice().stop(mId); }

void AudioSource::setMute(bool m) {
    mMute = m;
    audioDevice().setMuted(mId, m);
}

void AudioSource::playOneShot(const ClipPtr& clip) {
    if (clip) audioDevice().play(mId, clip, false);
}

void AudioSource::stop() { audioDevice().stop(mId); }

void AudioSource::playLoop(const ClipPtr& clip) {
    // Stored even when null, which leaves start() nothing to play; a loop already playing is not
    // stopped here.
    loopClip = clip;
    if (clip) audioDevice().play(mId, clip, true);
}

void AudioSource::start() {
    if (loopClip) audioDevice().play(mId, loopClip, true);
}

}  // namespace eng
