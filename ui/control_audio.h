// The game's two sound players.
//
// ControlAudio, the global player: made once before the first level, survives scene loads,
// plays the music and the four interface sounds, owns the music and sound switches.
// ControlAudioS, the per-level player: one in each level scene, plays that level's two
// clips. Both play only while the sound switch is on.
#pragma once
#include <functional>
#include <future>
#include <vector>

#include "core/control_data.h"
#include "engine/engine.h"
#include "ui/game_sounds.h"

// The switches inMusic and inSound (1 on, 0 off) come from AudioSwitches.
class ControlAudio : public eng::Component, public AudioSwitches {
public:
    static ControlAudio* _instance;
    static void resetStatics();

    // Authored.
    eng::AudioSource* audioMusic = nullptr;
    eng::AudioSource* audioSound = nullptr;
    std::vector<eng::ClipPtr> mClip;  // 0 click, 1 number, 2 coins, 3 pass (once made)

    void awake() override;
    // From the second frame on: has the effects and the music made on worker threads, takes
    // the effects and starts the music once they are ready.
    void update() override;

    void btnMusic();
    void btnSound();
    void mSoundButton();
    void mSoundNumber();
    void mSoundCoins();
    void mSoundPass();

    // Builds the global player object with its sources and clips (not yet woken).
    static eng::GameObject& create(eng::Engine& e);

private:
    void play(size_t index);
    // Starts making the effects and the music, once.
    void startMaking();
    // Fills mClip from mEffects when they are made (or, with wait, once they are, starting
    // them if need be).
    bool effectsReady(bool wait);
    int mFramesSeen = 0;  // up to 2
    std::shared_future<sounds::Effects> mEffects;
    std::function<eng::ClipPtr()> mMusicLater;  // the music once made, null until then
};

class ControlAudioS : public eng::Component {
public:
    static ControlAudioS* mAudio;
    static void resetStatics();

    // Authored.
    eng::AudioSource* audioSound = nullptr;
    std::vector<eng::ClipPtr> mClip;  // the level's clip 0 and clip 1

    void start() override;

    void btnSound0();
    void btnSound1();
    void stopAudio();

    // Adds a per-level player with its two clips to a level scene.
    static ControlAudioS& create(eng::Engine& e, eng::ClipPtr clip0, eng::ClipPtr clip1);

private:
    void play(size_t index);
};
