// The referee of a level: game status, current level number, win and loss reports, touch
// marks and the win bursts. One ControlGames object lives in every level scene; what
// outlives the scene sits in its static fields.
#pragma once
#include <string>
#include <vector>

#include "core/level_table.h"
#include "engine/engine.h"

class ControlGames : public eng::Component {
public:
    // Game status codes.
    static constexpr int GAMES_BEGIN = 0;
    static constexpr int GAMES_PLAY = 1;
    static constexpr int GAMES_WIN = 2;
    static constexpr int GAMES_LOSE = 3;
    static constexpr int GAMES_PAUSE = 4;
    // Tags that levels compare on contact.
    static constexpr const char* TAG_WIN = "win";
    static constexpr const char* TAG_LOSE = "lose";
    // Number of levels: the lines of core/level_table.inc.
    static constexpr int LEVEL_AMOUNT = kLevelCount;
    // Stored-settings keys (see ControlData).
    static constexpr const char* TEXT_AUDIO_MUSIC = "pbd";
    static constexpr const char* TEXT_AUDIO_SOUND = "pbf";
    static constexpr const char* TEXT_LEVEL_STATUS = "pbh";  // followed by the level number
    static constexpr const char* TEXT_IN_RATE = "pbk";
    static constexpr const char* TEXT_HINT_AMOUNT = "mua";
    static constexpr const char* TEXT_SKIP_AMOUNT = "mus";
    // The colour-help switch, 1 on and 0 off (absent: 0): marks that name colours.
    static constexpr const char* TEXT_COLOUR_HELP = "pbc";
    // Level status codes.
    static constexpr int LEVEL_LOCK = 0;
    static constexpr int LEVEL_PLAY = 1;
    static constexpr int LEVEL_SKIP = 2;
    static constexpr int LEVEL_HINT = 3;
    static constexpr int LEVEL_SKIP_AND_HINT = 4;
    static constexpr int LEVEL_WIN = 5;
    static constexpr int LEVEL_WIN_PERFECT = 6;
    static constexpr int LEVEL_WIN_HINTS = 7;

    // Static state, for the whole run.
    static ControlGames* mGames;   // the game control of the level scene now loaded (none
                                   // from its removal on, in the menu for one)
    static int inStatus;           // game status
    static int mLevel;             // current level number, 1..LEVEL_AMOUNT
    static bool isShaking;         // camera-shake request (cleared by the camera shake)
    // Plays the pass sound of a win; the global audio player (ui/control_audio.h) puts it
    // here when it wakes. Wiring, not state: resetStatics leaves it.
    static void (*mPassSound)();
    static void resetStatics();

    // Authored in each level scene.
    std::vector<eng::Template> arrExplo;  // win bursts; the effect picks among the first 4
    eng::Template mTouch;                 // the touch mark (tagged "touch")

    ~ControlGames() override;
    void start() override;
    void update() override;

    void sendGameWin();
    void sendGameLose();
    void bornEffectWin();
    void stopEffectWin();
    void sendScene();
};
