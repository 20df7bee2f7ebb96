#include "levels/game.h"

#include "levels/level.h"
#include "levels/levels.h"

#include "core/control_data.h"
#include "core/control_games.h"
#include "ui/control_audio.h"

namespace game {

void buildSandbox(eng::Engine& e);  // levels/sandbox.cpp

const char* const kFirstScene = "SceneSandbox";

void registerScenes(eng::Engine& e) {
    e.registerScene("SceneSandbox", buildSandbox);
    for (const level::Definition* d : level::all()) e.registerScene(d->sceneName(), d->build);
}

void resetStatics() {
    ControlData::resetStatics();
    ControlGames::resetStatics();
    ControlAudio::resetStatics();
    ControlAudioS::resetStatics();
}

void createLongLivedObjects(eng::Engine& e) { ControlAudio::create(e); }

}  // namespace game

namespace level {

// Every level, in scene order. A new level adds its Definition here (and nothing else).
const std::vector<const Definition*>& all() {
    static const std::vector<const Definition*> list = {
        &levels::gs1, &levels::gs4, &levels::gs5, &levels::gs6, &levels::gs9, &levels::gs14, &levels::gs18, &levels::gs100,
    };
    return list;
}

const Definition* byScene(int scene) {
    for (const Definition* d : all())
        if (d->scene == scene) return d;
    return nullptr;
}

}  // namespace level
