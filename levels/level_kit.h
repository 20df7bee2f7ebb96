// What every level scene holds besides its own objects, made by one call.
//
// A level's scene builder starts with
//
//     level::Kit kit = level::build(e, bellClip, dingClip, eng::Color::rgb(0xbfe6f5));
//
// and then authors only the level's own objects. The kit gives it:
//
//   camera   "camera": the main camera (eng::Camera, the given background colour, at the
//            world origin), carrying the camera shake (ObjectCamera), so a level may raise
//            ControlGames::isShaking.
//   games    "ControlGames": the game control, with the touch mark (marks::touchMark) and
//            the four win bursts (marks::winBursts). At start it publishes itself as
//            ControlGames::mGames and sets the game status to 1 (playing). Level scripts
//            read ControlGames::inStatus and report through
//            ControlGames::mGames->sendGameWin() / sendGameLose(); nothing more.
//   header   "GameHeader": the in-level header (ui/game_header.h): the bar at the top with
//            pause, back, replay, "Lv: N", hint and skip, and its panels. It sets the time
//            scale to 1 at start, turns a win into the level-complete panel and a loss
//            into a replay. Level scripts never touch it.
//   audio    "ControlAudioS": the per-level sound player with the level's clip 0 and clip
//            1; scripts call ControlAudioS::mAudio->btnSound0(), btnSound1(), stopAudio().
//
// Draw layers: author the level's UI on widgets::kLayerLevel (the default layer 0); the
// header draws above it (widgets::kLayerHeader) and its panels above that, so an open panel
// takes every press. The bar covers the top 160 canvas units of the 1920x1080 canvas; keep
// the level's own buttons below it.
#pragma once
#include "engine/engine.h"

class ControlAudioS;
class ControlGames;
class GameHeader;

namespace level {

struct Kit {
    eng::GameObject* camera = nullptr;
    ControlGames* games = nullptr;
    GameHeader* header = nullptr;
    ControlAudioS* audio = nullptr;
};

// Makes one of the level's clips. The kit calls each maker once per run and keeps the clip,
// so a level's sounds are synthesised the first time it loads, not at every replay.
using ClipMaker = eng::ClipPtr (*)();

// Builds the camera, the game control, the header and the sound player into the scene
// being built (call it first in a scene builder, so the level's objects come after).
// Either clip maker may be null for a level without that sound.
Kit build(eng::Engine& e, ClipMaker clip0, ClipMaker clip1, eng::Color background);

}  // namespace level
