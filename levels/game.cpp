#include "levels/game.h"

#include "core/control_data.h"
#include "core/control_games.h"
#include "ui/control_audio.h"

namespace game {

void buildSandbox(eng::Engine& e);  // levels/sandbox.cpp

const char* const kFirstScene = "SceneSandbox";

void registerScenes(eng::Engine& e) {
    e.registerScene("SceneSandbox", buildSandbox);
}

void resetStatics() {
    ControlData::resetStatics();
    ControlGames::resetStatics();
    ControlAudio::resetStatics();
    ControlAudioS::resetStatics();
}

void createLongLivedObjects(eng::Engine& e) { ControlAudio::create(e); }

}  // namespace game
