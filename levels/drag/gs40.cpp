// Level 39 — scene GS40: the dress on the door sign.
//
// The picture: a tiled washroom wall with one closed door. On the door hangs the usual
//              sign: a man in blue on the left, a woman in a pink dress on the right.
// The trick:   drag the dress off the woman (well to one side, past 200 canvas units from
//              the middle) and let go: it stays there. Only then does the door open when
//              tapped; it folds away towards its hinge and uncovers the star behind it.
// Objects:     "dress" (GS40Part, a child of "dress.parent", dragged by its collider),
//              "door" (button, GS40Door.setActive; it takes the presses over the star until
//              it is gone), "door/sign" (decor on the door), "btn.win" (the star, GS40.btnWin,
//              behind the door), "frame" (the doorway and the room behind it), "GS40".
#include <cmath>

#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The dress: follows the finger, pivot under it, until it is let go far enough aside.
class GS40Part : public eng::Component {
public:
    static constexpr float kAside = 200;    // canvas units either side of the parent's origin
    eng::GameObject* mParent = nullptr;     // the piece's parent: the drag measures the pointer in its space
    eng::GameObject* mRT = nullptr;         // the dress's own rectangle
    bool isCantouch = true;
    level::PictureDrag mDrag{.grab = false};  // pivot under the finger, no grab offset

    void start() override {
        isCantouch = true;
        mRT = &gameObject();
    }

    bool isCanActive() const { return !isCantouch; }

    void pointerDown() override {
        if (!isCantouch) return;
        level::click();
        follow();
    }

    void drag() override {
        if (isCantouch) follow();
    }

    void pointerUp() override {
        if (!isCantouch) return;
        follow();
        float x = mRT->anchoredPosition().x;
        if (x < -kAside || x > kAside) isCantouch = false;
    }

private:
    void follow() { mDrag.follow(*mRT); }
};

// The door: opens only once the dress is off, folding to nothing in one second (mRT,
// isActive and mScale are NarrowingDoor's).
class GS40Door : public NarrowingDoor {
public:
    GS40Part* mPart = nullptr;

    void setActive() {
        if (isActive || !mPart->isCanActive()) return;
        isActive = true;
        level::clip0();
    }
};

class GS40 : public eng::Component {
public:
    // Bound to the star; the door keeps it out of reach until the dress is off.
    void btnWin() { level::win(); }
};

// ---- sounds: clip 0 is the door's creak and swing; no clip 1.
eng::ClipPtr doorClip() {
    using namespace eng::synth;
    Voice creak{.wave = Wave::Square, .env = {.attack = 0.05f, .decay = 0.5f, .sustain = 0.5f, .release = 0.1f},
                .gain = 0.35f, .hardness = 6};
    Sound s = lowPass(tone(creak, 190, 0.45f, 330), 1800);
    mixAt(s, fromClip(*whoosh(0.5f, 1600)), 0.2f, 0.6f);
    return toClip(fadedOut(s, 0.1f), "gs40.door");
}

// ---- scene (canvas units; "dress.parent" spans the canvas with its origin at the centre)
constexpr eng::Vec2 kDoorAt{0, -40};
constexpr eng::Vec2 kDoorSize{460, 740};
constexpr eng::Vec2 kDressAt{85, 119};        // over the woman on the sign
constexpr eng::Vec2 kDressSize{100, 110};

// The door, hinged on its left edge so that it folds towards the hinge as it opens.
eng::GameObject& door(eng::Engine& e) {
    eng::GameObject& d = widgets::button(e, nullptr, "door", kDoorAt, kDoorSize, "i/40_door");
    d.rect().pivot = {0, 0.5f};
    d.setAnchoredPosition({kDoorAt.x - kDoorSize.x / 2, kDoorAt.y});
    widgets::picture(e, &d, "sign", {0, 170}, {340, 240}, "i/40_sign");
    return d;
}

void build(eng::Engine& e) {
    level::build(e, doorClip, nullptr, eng::Color::rgb(0xd9eef2));
    widgets::picture(e, nullptr, "wall", {0, 0}, {1920, 1080}, "i/40_wall").rect().stretch = true;
    widgets::picture(e, nullptr, "frame", {0, -20}, {540, 780}, "i/40_frame");

    auto* gs = e.create("GS40").add<GS40>();
    eng::GameObject& star = widgets::button(e, nullptr, level::kWin, {0, -90}, {200, 200}, "emoji:🌟");
    star.get<eng::Button>()->bind(gs, &GS40::btnWin);

    eng::GameObject& d = door(e);
    eng::GameObject& parent = e.createUI("dress.parent", {1920, 1080});
    eng::GameObject& dress = widgets::picture(e, &parent, "dress", kDressAt, kDressSize, "i/40_dress");
    dress.add<eng::BoxCollider>(level::toWorld(kDressSize));
    auto* part = dress.add<GS40Part>();
    part->mParent = &parent;

    auto* opener = d.add<GS40Door>();
    opener->mPart = part;
    d.get<eng::Button>()->bind(opener, &GS40Door::setActive);
}

// ---- walkthrough: pull the dress off to the right, open the door, tap the star.
void solve(level::Player& p) {
    eng::Vec2 from = p.pointOf("dress");   // canvas units
    p.drag("dress", {from + eng::Vec2{100, -30}, from + eng::Vec2{250, -60}, from + eng::Vec2{400, -80}}, 6);
    p.tap("door");
    p.until([&] { return p.engine().find("door") == nullptr; }, 2);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs40{.scene = 40, .build = build, .solve = solve};
