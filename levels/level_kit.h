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
//            reach it only through the contract below (level::playing, level::win, ...).
//   header   "GameHeader": the in-level header (ui/game_header.h): the bar at the top with
//            pause, back, replay, "Lv: N", hint and skip, and its panels. It sets the time
//            scale to 1 at start, turns a win into the level-complete panel and a loss
//            into a replay. Level scripts never touch it.
//   audio    "ControlAudioS": the per-level sound player with the level's clip 0 and clip
//            1; scripts play them through level::clip0(), clip1(), stopClip().
//
// Draw layers: author the level's UI on widgets::kLayerLevel (the default layer 0); the
// header draws above it (widgets::kLayerHeader) and its panels above that, so an open panel
// takes every press. The bar covers the top 160 canvas units of the 1920x1080 canvas; keep
// the level's own buttons below it. The banner ad, once it shows, takes the strip at the
// bottom centre (widgets::kBannerCentre, kBannerSize): keep hit targets and anything the
// puzzle needs seen clear of it too.
//
// Units: the canvas is 1920 x 1080 canvas units with its origin at the centre, y up; one
// world unit is eng::kCanvasPerWorld (100) canvas units. UI rectangles (anchored positions,
// sizes) are in canvas units; bodies, colliders, velocities and the camera in world units.
#pragma once
#include "engine/engine.h"
#include "ui/widgets.h"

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

// ---- the level contract: all a level script needs of the game around it. Each is safe to
// call in any state (no game control or sound player yet, a panel open, the level over).

// True while the level is in play (game status 1): scripts ignore presses and stop their
// motion otherwise.
bool playing();
// Reports the win / the loss to the game control; the first report of a level counts.
void win();
void lose();
// The shared button click (the game's sound player).
void click();
// True when the press of this frame landed on a press shield (widgets::PressShield: an
// overlay closed a moment ago). A script that reads the pointer itself instead of taking
// presses on its objects ignores such a press, as every hit target beneath the shield does.
bool pressShielded();
// The level's own clips: play clip 0, play clip 1, stop whichever is playing.
void clip0();
void clip1();
void stopClip();

// ---- authoring helpers

// Decor (pictures that take no hits) is made with widgets::picture.
// The level's win object: every level names it kWin, so walkthroughs, tests and
// the solved pictures find it alike.
inline constexpr const char* kWin = "btn.win";

// Makes a button act as the finger lands instead of as it lifts (once per tap), for a target
// that moves fast or is covered again fast, so the finger may lift off it. Call it after the
// button is bound.
void clickOnPress(eng::GameObject& button);

// Canvas units to world units and back (see Units above).
constexpr eng::Vec2 toWorld(eng::Vec2 canvas) { return canvas / eng::kCanvasPerWorld; }
constexpr eng::Vec2 toCanvas(eng::Vec2 world) { return world * eng::kCanvasPerWorld; }

// ---- the play area: where a dragged object can always be grabbed again
//
// The canvas less the band of the header's bar (the top kHeaderBand canvas units) and, in a
// run with a banner ad, the banner's rectangle (widgets::kBannerCentre, kBannerSize). The
// banner counts whenever the ad network has one, shown or not yet: it may come up while
// the object lies there. Every script that puts a dragged object where the finger is (by
// its position, while dragging and where it lets go) passes that place through keepInPlay,
// so that the whole object lies in the play area, none of it under the bar or the banner.
// Moves a level's rules make on their own are left alone: a body let go falls onto the
// level's ground (drag::fence keeps it above the banner's strip), a chain or a cloud let
// go goes back to its place, a flung object flies off as the puzzle says.

inline constexpr float kHeaderBand = 160;   // canvas units, from the canvas's top edge

// True when the banner's rectangle is kept clear (a banner exists in this run).
bool bannerKeptClear();

// Which way a drag may move its object: freely, or along one axis only (the other
// coordinate is the level's and is kept as given).
enum class Moves { Free, Vertical, Horizontal };

// The centre nearest to `centre` at which an object of `size` lies wholly inside the play
// area. Canvas units, from the canvas centre (a picture's anchored position when it hangs
// from the canvas). An object too large for the area either way is centred on it that way.
// Overlapping the banner, it is pushed out the shortest way its drag allows: up (the
// banner sits on the canvas's bottom edge), left or right.
eng::Vec2 keepInPlay(eng::Vec2 centre, eng::Vec2 size, Moves moves = Moves::Free);

// The same for an object of the world: centre and size in world units (the kit's camera
// sits at the world origin), z kept.
eng::Vec3 keepInPlayWorld(eng::Vec3 centre, eng::Vec2 size, Moves moves = Moves::Free);

// ---- dragging a picture by hand
//
// A picture that follows the finger from the press to the release, moved by its place (no
// physics): a UI picture by its anchored position (canvas units), a world sprite by its
// position (world units). Its script keeps one PictureDrag and calls it from its handlers:
//
//     level::PictureDrag mDrag;   // the point pressed stays under the finger
//     void pointerDown() override { mDrag.press(gameObject()); }
//     void drag() override { mDrag.follow(gameObject()); }
//     void pointerUp() override { mDrag.release(gameObject()); }
//
// Options, given where the script is made or in the member's initialiser:
//
//     level::PictureDrag mDrag{.grab = false, .offset = {-200, 100}, .moves = level::Moves::Vertical};
//
// Every place it puts the picture goes through keepInPlay, with the picture's own size (a UI
// picture's rectangle, a sprite's size, else its collider), so none of it rests under the
// header's bar, under the banner or off the canvas. A picture inside a parent is moved in the
// parent's space; the parent may be placed anywhere but not turned or scaled.
struct PictureDrag {
    bool grab = true;          // true: the point pressed stays under the finger; false: the
                               // picture's pivot (its centre, for pictures the kit makes) goes there
    eng::Vec2 offset{};        // canvas units from the finger to where the picture goes
    Moves moves = Moves::Free; // Vertical / Horizontal: the other coordinate stays as pressed

    // From pointerDown: takes the grab and the coordinate an axis lock keeps.
    void press(const eng::GameObject& o);
    // From drag() (every frame of the press): puts the picture at target().
    void follow(eng::GameObject& o) const { place(o, target(o)); }
    // From pointerUp: a last follow, where the finger lets go.
    void release(eng::GameObject& o) const { follow(o); }

    // Where follow() would put the picture now, in its own units (anchored position or local
    // position), already kept in the play area.
    eng::Vec2 target(const eng::GameObject& o) const;
    // Puts the picture at a place in its own units, kept in the play area (for a level whose
    // rule picks the place itself).
    void place(eng::GameObject& o, eng::Vec2 at) const;
    // The finger, in the picture's own units: where its pivot would sit under the finger.
    static eng::Vec2 finger(const eng::GameObject& o);

    // Set by press() (public only so that the options above can be given by name).
    eng::Vec2 mGrab{};         // own units: the picture's place less the finger's, at the press
    eng::Vec2 mPressedAt{};    // own units: the picture's place at the press
};

}  // namespace level
