/*
 * Assembles the objects a level scene shares, gives level scripts calls that reach the game
 * control and sound players, and keeps dragged pictures inside the play area. The calls go through
 * static pointers checked at each use, so a call made while its target is absent does nothing.
 * PictureDrag records the picture's place and the grab at the press, then turns each finger
 * position into a place in the picture's own units. That place is converted to a canvas centre,
 * corrected by keepInPlay and converted back before the picture moves.
 */
#include "levels/level_kit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "core/control_games.h"
#include "services/ads_provider.h"
#include "ui/control_audio.h"
#include "ui/game_header.h"
#include "ui/marks.h"
#include "ui/screen_effects.h"

namespace level {

namespace {
// The cache is keyed by the maker's function pointer, so two levels passing the same maker share
// one clip. Being static, it outlives the scene, which is why a replay finds the clip again.
eng::ClipPtr kept(ClipMaker make) {
    static std::map<ClipMaker, eng::ClipPtr> clips;
    if (!make) return nullptr;
    auto it = clips.find(make);
    if (it == clips.end()) it = clips.emplace(make, make()).first;
    return it->second;
}

// Holds the button's click and runs it on the press; the button itself then clicks nothing.
class ClickOnPress : public eng::Component {
public:
    explicit ClickOnPress(std::function<void()> fn) : mClick(std::move(fn)) {}
    void pointerDown() override {
        // The press bypasses the button's own click, so interactable has to be checked here.
        auto* b = gameObject().get<eng::Button>();
        if (b && b->interactable && mClick) mClick();
    }
private:
    std::function<void()> mClick;
};
}  // namespace

// Does nothing on a button with no click bound yet, hence the need to bind first. A second call
// also returns early, since the first one emptied onClick.
void clickOnPress(eng::GameObject& button) {
    auto* b = button.get<eng::Button>();
    if (!b || !b->onClick) return;
    button.add<ClickOnPress>(std::move(b->onClick));
    // A moved-from std::function has an unspecified value; clearing it ensures the lift doesn't
    // run the click again.
    b->onClick = nullptr;
}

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
void click() {
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}
bool pressShielded() {
    const eng::GameObject* o = eng::engine().pressedObject();
    return o && o->get<widgets::PressShield>();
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

bool bannerKeptClear() {
    const ads::AdsProvider* p = ads::provider();
    return p && p->hasBanner();
}

// Limits the centre rather than the edges, so each bound is pulled in by half the size. On the
// 1920 x 1080 canvas a 200 x 100 object gets x from -860 to 860 and y from -490 to 330.
eng::Vec2 keepInPlay(eng::Vec2 centre, eng::Vec2 size, Moves moves) {
    const eng::Vec2 half = size / 2;
    const float left = -eng::Camera::kHalfWidth * eng::kCanvasPerWorld + half.x;
    const float right = eng::Camera::kHalfWidth * eng::kCanvasPerWorld - half.x;
    const float bottom = -eng::Camera::kHalfHeight * eng::kCanvasPerWorld + half.y;
    const float top = eng::Camera::kHalfHeight * eng::kCanvasPerWorld - kHeaderBand - half.y;
    // std::clamp is undefined when lo exceeds hi, which happens for an oversized object. At height
    // 1000 the bounds are -40 and -120, and their midpoint -80 is the middle of the area.
    auto within = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2; };
    eng::Vec2 c = centre;
    // A locked coordinate is left unclamped, even outside the area.
    if (moves != Moves::Vertical) c.x = within(c.x, left, right);
    if (moves != Moves::Horizontal) c.y = within(c.y, bottom, top);
    if (!bannerKeptClear() || !widgets::overlapsBanner(c, size)) return c;

    // Out of the banner's rectangle the shortest way that stays in the area.
    const eng::Vec2 bHalf = widgets::kBannerSize / 2;
    struct Way {
        eng::Vec2 to;
        bool allowed;
    };
    const Way ways[] = {{{c.x, widgets::kBannerCentre.y + bHalf.y + half.y}, moves != Moves::Horizontal},
                        {{widgets::kBannerCentre.x - bHalf.x - half.x, c.y}, moves != Moves::Vertical},
                        {{widgets::kBannerCentre.x + bHalf.x + half.x, c.y}, moves != Moves::Vertical}};
    // Tolerates float rounding, so a way ending exactly on a bound still counts.
    constexpr float kSlack = 0.01f;
    eng::Vec2 best = c;
    // Negative means no way chosen yet. The strict comparison lets the earlier entry win a tie:
    // up, then left, then right. With no usable way, the clamped place stands.
    float bestDistance = -1;
    for (const Way& w : ways) {
        bool inArea = w.to.x >= left - kSlack && w.to.x <= right + kSlack && w.to.y >= bottom - kSlack &&
                      w.to.y <= top + kSlack;
        float d = eng::distance(w.to, c);
        if (w.allowed && inArea && (bestDistance < 0 || d < bestDistance)) {
            best = w.to;
            bestDistance = d;
        }
    }
    return best;
}

eng::Vec3 keepInPlayWorld(eng::Vec3 centre, eng::Vec2 size, Moves moves) {
    return {toWorld(keepInPlay(toCanvas(centre.xy()), toCanvas(size), moves)), centre.z};
}

// ---- PictureDrag
//
// A picture's own place ("own": its anchored position, or its local position for a world
// sprite) and its canvas place differ by its parents' offset, the same wherever it stands,
// since the parents are neither turned nor scaled.

namespace {

eng::Vec2 ownPlace(const eng::GameObject& o) { return o.isUI() ? o.anchoredPosition() : o.localPosition().xy(); }

// Canvas units per own unit.
float ownScale(const eng::GameObject& o) { return o.isUI() ? 1.f : eng::kCanvasPerWorld; }

// The canvas point of the picture's centre, less its own place in canvas units.
eng::Vec2 canvasShift(const eng::GameObject& o) {
    eng::Vec2 centre = toCanvas(o.position().xy());
    if (o.isUI()) {
        eng::Vec2 size = o.rectSize(), pivot = o.rect().pivot;
        // A UI object's position is its pivot, so the centre is found from there: pivot (0, 0) and
        // size 200 x 100 give an offset of (100, 50).
        centre = toCanvas(o.localToWorld(toWorld({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y})));
    }
    return centre - ownPlace(o) * ownScale(o);
}

// Canvas units the picture covers.
eng::Vec2 canvasSize(const eng::GameObject& o) {
    if (o.isUI()) return o.rectSize();
    if (const auto* s = o.get<eng::SpriteRenderer>()) return toCanvas(s->size);
    if (const auto* b = o.get<eng::BoxCollider>()) return toCanvas(b->size());
    // With no size to go by, the picture is treated as a point.
    return {};
}

}  // namespace

eng::Vec2 PictureDrag::finger(const eng::GameObject& o) {
    eng::Vec2 canvas = toCanvas(eng::engine().screenToWorld(eng::pointer().screen));
    // The pivot's canvas place less the picture's own place (in canvas units).
    eng::Vec2 pivotShift = toCanvas(o.position().xy()) - ownPlace(o) * ownScale(o);
    return (canvas - pivotShift) / ownScale(o);
}

void PictureDrag::press(const eng::GameObject& o) {
    mPressedAt = ownPlace(o);
    // With the picture at 100 and the finger at 130 the grab is -30; moving the finger to 200 then
    // puts the picture at 170.
    mGrab = mPressedAt - finger(o);
}

eng::Vec2 PictureDrag::target(const eng::GameObject& o) const {
    eng::Vec2 at = finger(o) + offset / ownScale(o);
    if (grab) at += mGrab;
    // The lock comes after the offset and grab, so neither can move the locked coordinate. It
    // relies on press() having run for this drag.
    if (moves == Moves::Vertical) at.x = mPressedAt.x;
    if (moves == Moves::Horizontal) at.y = mPressedAt.y;
    float k = ownScale(o);
    eng::Vec2 shift = canvasShift(o);
    // keepInPlay expects a canvas centre, so the shift is added for the call and removed
    // afterwards.
    return (keepInPlay(at * k + shift, canvasSize(o), moves) - shift) / k;
}

// Applies the limits itself because a level may call it directly, without target().
void PictureDrag::place(eng::GameObject& o, eng::Vec2 at) const {
    float k = ownScale(o);
    eng::Vec2 shift = canvasShift(o);
    at = (keepInPlay(at * k + shift, canvasSize(o), moves) - shift) / k;
    if (o.isUI()) o.setAnchoredPosition(at);
    else o.setLocalPosition({at.x, at.y, o.localPosition().z});
}

}  // namespace level
