// The progress store: level statuses, allowances, switches and the rate-done flag in
// stored settings, written through and saved at once; the level-to-scene table; loading the
// current level's scene. Every member is static.
#pragma once
#include <array>
#include <string>

#include "core/level_table.h"
#include "engine/settings.h"

// The music and sound switches, 1 on and 0 off, both 1 at start. The global audio player
// owns them (it derives from this: ControlAudio::inMusic, ControlAudio::inSound); they sit
// here so that the progress store can load and save them without knowing the player.
struct AudioSwitches {
    static inline int inMusic = 1;
    static inline int inSound = 1;
};

class ControlData {
public:
    static int mHintAmount;    // hint allowance, mirror of "mua"
    static int mSkipAmount;    // skip allowance, mirror of "mus"
    static int numRate;        // rate-prompt counter (this run only)
    static int numRateCount;   // its period (this run only)
    static int mLvMax;         // highest level seen unlocked in this run
    // Entry i is the scene number of level number i + 1 (the scene column of
    // core/level_table.inc).
    static constexpr std::array<int, kLevelCount> arrLevelScene = [] {
        std::array<int, kLevelCount> scenes{};
        for (size_t i = 0; i < scenes.size(); ++i) scenes[i] = kLevelTable[i].scene;
        return scenes;
    }();
    static void resetStatics();

    static void loadAudio();
    static void setAudio();
    // The colour-help switch ("pbc"), read from the stored settings each call.
    static bool isColourHelp();
    static void setColourHelp(bool on);
    static int GetRate();
    static void SetRate();
    static int getLevelStatus(int inL);
    // Levels solved so far (status LEVEL_WIN or above), and of them the ones solved
    // without a hint (LEVEL_WIN_PERFECT: a level skipped and then solved counts here).
    static int solvedLevels();
    static int solvedWithoutHelp();
    static bool setLevelStatusWin(int inL);
    static void setLevelStatusSkip(int inL);
    static void setLevelStatusHint(int inL);
    static void setLevelUnlock(int inL);
    // Loads the current level's scene. False when it cannot be loaded (the level is out of
    // range, or the engine has no such scene): nothing has changed, and the caller puts back
    // what it changed for the load.
    static bool sendSceneGames();
    static void getHintAmount();
    static void setHintAmount();
    static void getSkipAmount();
    static void setSkipAmount();

    // Scene number of a level number, or 0 for no level; and back (0 for no level).
    static int sceneOfLevel(int level);
    static int levelOfScene(int scene);
    // "GS" and the scene number of a level number, or "" for no level.
    static std::string sceneNameOfLevel(int level);
    // True when the engine has the level's scene, so that a way out to it can be taken.
    static bool hasSceneOfLevel(int level);

    // What the stored settings must know of the store's keys (set before they are opened):
    // the keys the game reads, each one's sound range, and how two copies' statuses of one
    // level join when two copies of the game save at once.
    static eng::SettingsRules storeRules();
    // Two statuses of one level joined: every fact either records (open, skipped, hint
    // revealed, solved) is kept, so a status never goes back. Solved and hinted is 7, also
    // when one copy solved it and the other revealed its hint; skipped and hinted, unsolved,
    // is 4; else the later of the two by the order of the status table.
    static int joinLevelStatus(int a, int b);
};
