/*
 * Assembles the objects a level scene shares and offers free functions that pass a script's
 * reports and sounds on to the current game control and sound players. They look up static
 * pointers at each call, so scripts need not hold the Kit. While a pointer is null, the call does
 * nothing.
 */
#include "levels/level_kit.h"

#include <map>

#include "core/control_games.h"
#include "ui/control_audio.h"
#include "ui/game_header.h"
#include "ui/marks.h"
#include "ui/screen_effects.h"

namespace level {

namespace {
// The maker's address is the key, so two levels passing the same function share one clip. A null
// result is stored too, and its maker is not run again.
eng::ClipPtr kept(ClipMaker make) {
    static std::map<ClipMaker, eng::ClipPtr> clips;
    if (!make) return nullptr;
    auto it = clips.find(make);
    if (it == clips.end()) it = clips.emplace(make, make()).first;
    return it->second;
}
}  // namespace

Kit build(eng::Engine& e, ClipMaker clip0, ClipMaker clip1, eng::Color background) {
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
    kit.audio = &ControlAudioS::create(e, kept(clip0), kept(clip1));
    return kit;
}

bool playing() { return ControlGames::inStatus == ControlGames::GAMES_PLAY; }

void win() {
    if (ControlGames::mGames) ControlGames::mGames->sendGameWin();
}
void lose() {
    if (ControlGames::mGames) ControlGames::mGames->sendGameLose();
}
// Uses a different pointer from the level clips below, so either kind of sound can be missing
// without silencing the other.
void click() {
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}
void clip0() {
    if (ControlAudioS::mAudio) ControlAudioS::mAudio->btnSound0();
}
void clip1() {
    if (ControlAudioS::mAudio) ControlAudioS::mAudio->btnSound1();
}
void stopClip() {
    if (ControlAudioS::mAudio) ControlAudioS::mAudio->stopAudio();
}

}  // namespace level
