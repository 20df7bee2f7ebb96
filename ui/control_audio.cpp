/*
 * Plays the music and the short sounds, and keeps the two switches that silence them. The global
 * player starts making its clips in the background on its second update; update() then polls for
 * them, takes the effects and starts the music loop once. A sound asked for earlier goes through
 * effectsReady(true), which waits for the clips. The per-level player is given its clips at
 * creation and reads the same static sound switch.
 */
#include "ui/control_audio.h"

#include <chrono>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "ui/game_sounds.h"

ControlAudio* ControlAudio::_instance = nullptr;

void ControlAudio::resetStatics() {
    _instance = nullptr;
    inMusic = 1;
    inSound = 1;
}

void ControlAudio::awake() {
    if (_instance && _instance != this) {
        // A later copy brought by a scene load: the first player stays.
        gameObject().destroy();
        return;
    }
    // The stored switches have to be loaded before the mutes below are set from them.
    ControlData::loadAudio();
    _instance = this;
    // Goes through the static pointer at each call, so it does nothing once resetStatics has
    // cleared it.
    ControlGames::mPassSound = [] { if (_instance) _instance->mSoundPass(); };
    audioSound->setMute(false);
    audioMusic->setMute(inMusic != 1);
    audioSound->setMute(inSound != 1);
    gameObject().surviveSceneLoads();
}

void ControlAudio::startMaking() {
    // mEffects stays valid after it has been read, as a shared future does, so a second call finds
    // the work already begun.
    if (mEffects.valid()) return;
    mEffects = sounds::effectsLater();  // mClip is filled once they are made
    // Asks without blocking: null until the music is ready, so update() can call it each frame.
    mMusicLater = [later = sounds::musicLater()]() -> eng::ClipPtr {
        if (!later.valid() || later.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
        return later.get();
    };
}

// Without wait this only polls and never starts the work. With wait it starts the work if needed
// and returns once mClip is filled.
bool ControlAudio::effectsReady(bool wait) {
    if (!mClip.empty()) return true;
    if (wait) startMaking();
    if (!mEffects.valid()) return false;
    if (mEffects.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (!wait) return false;
        eng::platform::finishDetachedWork();  // where there are no threads, made now
    }
    const sounds::Effects& e = mEffects.get();
    mClip.assign(e.begin(), e.end());
    return true;
}

void ControlAudio::update() {
    // The sounds are made from the second frame on: the first is shown without sharing the
    // processor with them.
    if (mFramesSeen < 2 && ++mFramesSeen == 2) startMaking();
    effectsReady(false);
    if (!mMusicLater) return;
    eng::ClipPtr music = mMusicLater();
    if (!music) return;
    audioMusic->playLoop(music);
    // Dropping the function ends the polling, so the loop is started once.
    mMusicLater = nullptr;
}

void ControlAudio::btnMusic() {
    if (inMusic == 1) {
        inMusic = 0;
        audioMusic->setMute(true);
    } else {
        inMusic = 1;
        audioMusic->setMute(false);
    }
    ControlData::setAudio();
}

void ControlAudio::btnSound() {
    if (inSound == 1) {
        inSound = 0;
        audioSound->setMute(true);
        eng::logLine("Sound true ");
    } else {
        inSound = 1;
        audioSound->setMute(false);
        eng::logLine("Sound Fasle ");
    }
    ControlData::setAudio();
}

// The switch is tested first, so a muted press neither starts nor waits for the effects. The first
// audible press may hold up its caller until they are made.
void ControlAudio::play(size_t index) {
    if (inSound != 1 || !effectsReady(true) || index >= mClip.size()) return;
    audioSound->playOneShot(mClip[index]);
}

void ControlAudio::mSoundButton() { play(0); }
void ControlAudio::mSoundNumber() { play(1); }
void ControlAudio::mSoundCoins() { play(2); }
void ControlAudio::mSoundPass() { play(3); }

eng::GameObject& ControlAudio::create(eng::Engine& e) {
    eng::GameObject& o = e.create("ControlAudio");
    auto* music = o.add<eng::AudioSource>();
    auto* sound = o.add<eng::AudioSource>();
    // awake() uses both sources, so it must not run before they are assigned below.
    auto* player = o.add<ControlAudio>();
    player->audioMusic = music;
    player->audioSound = sound;
    return o;
}

// ---------------------------------------------------------------- ControlAudioS

ControlAudioS* ControlAudioS::mAudio = nullptr;

void ControlAudioS::resetStatics() { mAudio = nullptr; }

// The newest level's player takes over mAudio. Scene 7 plays its first clip by itself; the test is
// on the scene, not on the level number.
void ControlAudioS::start() {
    mAudio = this;
    audioSound->setMute(ControlAudio::inSound != 1);
    if (ControlData::sceneOfLevel(ControlGames::mLevel) == 7) btnSound0();
}

void ControlAudioS::play(size_t index) {
    if (ControlAudio::inSound != 1 || index >= mClip.size()) return;
    audioSound->playOneShot(mClip[index]);
}

void ControlAudioS::btnSound0() { play(0); }
void ControlAudioS::btnSound1() { play(1); }
void ControlAudioS::stopAudio() { audioSound->stop(); }

ControlAudioS& ControlAudioS::create(eng::Engine& e, eng::ClipPtr clip0, eng::ClipPtr clip1) {
    eng::GameObject& o = e.create("ControlAudioS");
    auto* src = o.add<eng::AudioSource>();
    auto* player = o.add<ControlAudioS>();
    player->audioSound = src;
    player->mClip = {std::move(clip0), std::move(clip1)};
    return *player;
}
