#include "levels/level_kit.h"

#include "core/control_games.h"
#include "ui/control_audio.h"
#include "ui/game_header.h"
#include "ui/marks.h"
#include "ui/screen_effects.h"

namespace level {

Kit build(eng::Engine& e, eng::ClipPtr clip0, eng::ClipPtr clip1, eng::Color background) {
    Kit kit;
    eng::GameObject& cam = e.create("camera");
    cam.add<eng::Camera>()->background = background;
    cam.add<ObjectCamera>()->mCamera = &cam;
    kit.camera = &cam;

    eng::GameObject& games = e.create("ControlGames");
    kit.games = games.add<ControlGames>();
    kit.games->mTouch = marks::touchMark();
    kit.games->arrExplo = marks::winBursts();

    kit.header = &GameHeader::create(e);
    kit.audio = &ControlAudioS::create(e, std::move(clip0), std::move(clip1));
    return kit;
}

}  // namespace level
