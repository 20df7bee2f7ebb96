// The two sound players: the switches, what plays when, and the single global player.
#include <gtest/gtest.h>

#include "core/control_games.h"
#include "engine/settings.h"
#include "tests/harness/harness.h"
#include "ui/control_audio.h"
#include "ui/game_sounds.h"

namespace {

// Checks the two sound players by loading a scene that creates both and reading back what the
// run's recording device heard. SetUp loads that scene and steps one frame, so every test starts
// with the static player pointers set. The switches and the level are static fields outside the
// scene, so a test that writes them directly reloads the scene to see their effect. The device
// keeps its events across loads and presses, which is why tests clear it before the part they
// measure.
struct AudioPlayersTest : ::testing::Test {
    harness::Run run;
    void SetUp() override {
        run.engine().registerScene("GSAudio", [](eng::Engine& e) {
            // A scene that brings its own copy of the global player, as every scene may.
            ControlAudio::create(e);
            ControlAudioS::create(e, sounds::number(), sounds::coins());
        });
        run.load("GSAudio");
        run.frames(1);
    }
    std::vector<std::string> heard() { return run.audio().audiblePlays(); }
};

}  // namespace

TEST_F(AudioPlayersTest, TheFirstGlobalPlayerStaysAcrossSceneLoads) {
    ControlAudio* first = ControlAudio::_instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(run.engine().findAll<ControlAudio>().size(), 1u);
    // The builder creates another ControlAudio on this load, so one player and an unchanged
    // pointer mean the newcomer gave way to the first.
    run.load("GSAudio");
    run.frames(1);
    EXPECT_EQ(ControlAudio::_instance, first);
    EXPECT_EQ(run.engine().findAll<ControlAudio>().size(), 1u);
    // The scene's own player is the opposite case: it is rebuilt with the scene, and the static
    // pointer must follow to the new one.
    EXPECT_EQ(ControlAudioS::mAudio, run.engine().findAll<ControlAudioS>()[0]);
}

TEST_F(AudioPlayersTest, SoundsPlayOnlyWhileTheSoundSwitchIsOn) {
    ControlAudio* a = ControlAudio::_instance;
    run.audio().clear();
    a->mSoundButton();
    a->mSoundNumber();
    a->mSoundCoins();
    a->mSoundPass();
    // The scene player was created with number and coins in that order, so these two calls add the
    // last two names of the expected list.
    ControlAudioS::mAudio->btnSound0();
    ControlAudioS::mAudio->btnSound1();
    EXPECT_EQ(heard(), (std::vector<std::string>{"click", "number", "coins", "pass", "number", "coins"}));

    run.audio().clear();
    a->btnSound();
    // The log reads "true" when sound goes off and "Fasle" when it comes back, and the checks
    // match those texts as they are logged.
    EXPECT_TRUE(run.logged("Sound true "));
    a->mSoundButton();
    a->mSoundPass();
    ControlAudioS::mAudio->btnSound0();
    EXPECT_TRUE(heard().empty());
    a->btnSound();
    EXPECT_TRUE(run.logged("Sound Fasle "));
    a->mSoundButton();  // the button that turned sound back on clicks
    EXPECT_EQ(heard(), (std::vector<std::string>{"click"}));
}

TEST_F(AudioPlayersTest, MusicOffMutesAtOnceAndStaysOffAfterARestart) {
    ControlAudio* a = ControlAudio::_instance;
    EXPECT_FALSE(a->audioMusic->mute());
    a->btnMusic();
    EXPECT_TRUE(a->audioMusic->mute());
    // Only the music key drops to 0 while the sound key stays 1. The fallback of -1 would expose a
    // key that was never stored.
    EXPECT_EQ(eng::settings().getInt("pbd", -1), 0);
    EXPECT_EQ(eng::settings().getInt("pbf", -1), 1);

    // A new run on the same data directory.
    std::string dir = run.dataDir();
    harness::Run again{harness::RunOptions{.dataDir = dir}};
    again.engine().registerScene("Empty", [](eng::Engine&) {});
    again.load("Empty");
    // The scene builds nothing, so this player comes from the run's own setup and has read the
    // stored switches.
    ASSERT_NE(ControlAudio::_instance, nullptr);
    EXPECT_EQ(ControlAudio::inMusic, 0);
    EXPECT_TRUE(ControlAudio::_instance->audioMusic->mute());
    EXPECT_FALSE(ControlAudio::_instance->audioSound->mute());
}

TEST_F(AudioPlayersTest, TheTrainLevelPlaysItsFirstClipAtStart) {
    struct Case { int level; bool sound; bool plays; };
    for (auto c : std::vector<Case>{{7, true, true}, {7, false, false}, {6, true, false}}) {
        ControlGames::mLevel = c.level;
        // Both statics are set before the load because the scene player acts on them as it starts.
        // Level 7 with sound on gives one audible "number", level 7 muted gives none, and level 6
        // gives none even with sound on.
        ControlAudio::inSound = c.sound ? 1 : 0;
        run.audio().clear();
        run.load("GSAudio");
        run.frames(1);
        auto h = heard();
        EXPECT_EQ(std::count(h.begin(), h.end(), "number"), c.plays ? 1 : 0) << "level " << c.level;
        EXPECT_EQ(ControlAudioS::mAudio->audioSound->mute(), !c.sound);
    }
}

TEST_F(AudioPlayersTest, TheMusicLoopsOnceItIsMadeUnderTheMusicSwitch) {
    auto musicPlays = [&] {
        int n = 0;
        for (auto& ev : run.audio().events)
            if (ev.kind == eng::RecordingAudioDevice::Event::Play && ev.clip == "music" && ev.loop) ++n;
        return n;
    };
    // Waiting here runs no frames, so the ten frames after it give the game its chance to pick up
    // the finished clip and start it.
    sounds::musicLater().wait();  // made on its worker thread, in real time
    run.frames(10);
    EXPECT_EQ(musicPlays(), 1) << "started once, looping";
    EXPECT_FALSE(ControlAudio::_instance->audioMusic->mute());
}
