// Level 31 — scene GS32: the pin and the balloons.
//
// The picture: a party room with bunting. Four balloons, red, blue, yellow and green, float
//              on the left and in the middle; on the right a child's drawing of balloons
//              hangs on the wall, held up by a red pushpin at its corner.
// The trick:   tap the pin to pull it out: it drops to the floor and the drawing falls and
//              flattens. Three seconds later the pin can be picked up: drag it into each
//              balloon (it is carried a little up and to the left of the finger, so the
//              finger never hides it, on a holder drawn from the finger to the pin); every
//              balloon it touches bursts. A star is left where
//              the fourth one burst: tap it to win.
// Objects:     "pin" (GS32, a dynamic body), "pin.holder" (decor, shown while the pin is
//              carried), "note" (GS32Paper, a trigger until released; drawn by its child
//              "picture", GS32Sheet, which never flattens past a readable height),
//              "balloon.0" … "balloon.3" (GS32Ballon, tag "win", static colliders), "btn.win"
//              (GS32Win, the star, hidden until the fourth balloon), "ground", "wall.left",
//              "wall.right", "ceiling" (static scenery, thick enough that a pin dropped
//              anywhere on screen is pushed back into the room).
//
// Physics: the pin starts weightless; the first press gives it gravity, and the floor
// catches it. While dragged it chases the point 2 left of and 1 above the finger at 12 world
// units per second (levels/drag/drag_step.h); let go, it is put under the finger and falls.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_games.h"
#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/drag/drag_step.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

// The drawing on the wall: once the pin is out it falls, flattening as it nears mTarget,
// and two seconds later it lies still for good.
class GS32Paper : public eng::Component {
public:
    bool isMove = false;
    eng::Body* mR = nullptr;
    eng::Vec3 mTarget{6, -1.7f, 0};     // world units; the squash is measured against it
    float disMax = 0;                   // distance to mTarget when released

    void awake() override { defineOp("setRigidStatis", [this] { setRigidStatis(); }); }

    void start() override {
        isMove = false;
        mTarget = {6, -1.7f, 0};
        mR = gameObject().get<eng::Body>();
    }

    void setActive() {
        isMove = true;
        mR->setGravityScale(0.5f);
        gameObject().get<eng::BoxCollider>()->setTrigger(false);
        disMax = eng::distance(gameObject().position(), mTarget);
        invoke("setRigidStatis", 2);
    }

    void update() override {
        if (!isMove || !(disMax > 0)) return;   // released on mTarget itself: it keeps its shape
        float d = eng::distance(gameObject().position(), mTarget);
        gameObject().setLocalScale({1, d / disMax * 0.98f + 0.02f});
    }

    void setRigidStatis() {
        isMove = false;
        mR->setType(eng::BodyType::Static);
    }
};

// The drawing's picture, a child of the paper: it squashes with the paper but never below
// kMinHeight of its height, standing on the paper's foot, so the fallen drawing still reads
// as a drawing. It only draws; the paper's own scale and collider are the physics.
class GS32Sheet : public eng::Component {
public:
    static constexpr float kMinHeight = 0.4f;
    float mHalf = 1.2f;                 // the paper's half height, world units before scale

    void update() override {
        float s = std::fabs(gameObject().parent()->localScale().y);
        float c = s >= kMinHeight || s <= 0 ? 1 : kMinHeight / s;
        gameObject().setLocalScale({1, c});
        gameObject().setLocalPosition({0, mHalf * (c - 1), 0});
    }
};

// A balloon: bursts where it floats and carries the star along to its place.
class GS32Ballon : public eng::Component {
public:
    static constexpr int kBalloons = 4;
    eng::Template desGames;             // the burst
    eng::GameObject* mWin = nullptr;    // the star, authored hidden

    // numBallon counts this one. From the fourth on the star shows (once), so a stray
    // extra contact report can never leave it hidden.
    void desBallon(int numBallon) {
        if (numBallon >= kBalloons && !mWin->activeSelf()) mWin->setActive(true);
        level::clip0();
        eng::Vec3 at = gameObject().position();
        mWin->setPosition(at);
        gameObject().owner().instantiate(desGames, at, 0, nullptr, "burst");
        gameObject().destroy();
    }
};

// The pin: pulled out by the first press, draggable three seconds later.
class GS32 : public eng::Component {
public:
    static constexpr eng::Vec3 kShift{-2, 1, 0};   // carried up and left of the finger
    GS32Paper* mPaper = nullptr;
    float mSpeed = 12;                  // chase speed, world units per second
    std::string mSpr;                   // the pin lying free, after the first press
    eng::Vec3 v3_Offer;                 // grab offset plus kShift, world units
    eng::Body* mRigid = nullptr;
    int inS = 0;                        // 0 stuck in the wall, 1 falling, 2 draggable
    int numBallon = 0;                  // balloons burst so far
    eng::GameObject* mHolder = nullptr; // drawn from the finger to the pin while it is carried

    void awake() override { defineOp("sendStatusMove", [this] { sendStatusMove(); }); }

    void start() override {
        inS = 0;
        mRigid = gameObject().get<eng::Body>();
    }

    void sendStatusMove() { inS = 2; }

    void pointerDown() override {
        if (!level::playing()) return;
        if (inS == 0) {
            inS = 1;
            mRigid->setGravityScale(1);
            mPaper->setActive();
            gameObject().get<eng::BoxCollider>()->setSize({1, 0.46f});
            gameObject().get<eng::SpriteRenderer>()->sprite = mSpr;
            invoke("sendStatusMove", 3);
        } else if (inS == 2) {
            v3_Offer = drag::grabOffset(gameObject()) + kShift;
            mRigid->setGravityScale(0);
            mHolder->setActive(true);
            holdFrom(drag::pointerWorld(gameObject()).xy());
        }
    }

    // The holder runs from the finger to the pin's head (its right end).
    void update() override {
        if (!mHolder->activeSelf()) return;
        if (inS != 2 || !eng::pointer().held) mHolder->setActive(false);
        else holdFrom(drag::pointerWorld(gameObject()).xy());
    }

    void drag() override {
        if (!level::playing() || inS != 2) return;
        drag::step({.speed = mSpeed, .chaseRadius = 0.5f, .stopRadius = 0.4f}, *mRigid, gameObject(), v3_Offer);
    }

    void pointerUp() override {
        if (inS != 2) return;
        mHolder->setActive(false);
        mRigid->setVelocity({0, 0});
        mRigid->setGravityScale(1);
        gameObject().setPosition({drag::pointerWorld(gameObject()).xy(), 0});
    }

    void contactEnter(eng::GameObject& other) override {
        if (other.tag != ControlGames::TAG_WIN) return;
        if (auto* balloon = other.get<GS32Ballon>()) balloon->desBallon(++numBallon);
    }

private:
    void holdFrom(eng::Vec2 finger) {
        eng::Vec2 head = gameObject().position().xy() + eng::Vec2{0.3f, 0};
        eng::Vec2 along = head - finger;
        mHolder->setPosition({(finger + head) / 2, 0});
        mHolder->setRotation(std::atan2(along.y, along.x) * eng::kRad2Deg);
        mHolder->get<eng::SpriteRenderer>()->size.x = std::max(along.length(), 0.3f);
    }
};

// ---- sounds: clip 0 is a balloon's bang; no clip 1.
eng::ClipPtr bangClip() {
    using namespace eng::synth;
    Sound s = lowPass(tone(Voice{.wave = Wave::Noise, .env = {.attack = 0.0005f, .decay = 0.09f}, .seed = 32}, 0, 0.08f),
                      5200, 900);
    mixAt(s, tone(Voice{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.12f}}, 260, 0.1f, 70), 0, 0.9f);
    mixAt(s, fromClip(*pop(900, 0.05f)), 0.005f, 0.4f);
    return toClip(s, "gs32.bang");
}

// ---- scene (world units)
constexpr float kFloorTop = -1.75f;
constexpr eng::Vec2 kPinAt{4.9f, 2.25f};
constexpr eng::Vec2 kNoteAt{6, 0.95f};      // above (6, -1.7), where it falls to
struct BalloonLook { eng::Vec2 at; eng::Color color; };
constexpr BalloonLook kBalloons[] = {{{-7.0f, 1.3f}, pal::red},
                                     {{-4.0f, 2.6f}, pal::blue},
                                     {{-0.6f, 1.0f}, pal::yellow},
                                     {{2.0f, 2.5f}, pal::green}};

void room(eng::Engine& e) {
    drag::sprite(e, "room", {0, 0}, {19.2f, 10.8f}, "i/32_room");
    drag::floorAndWalls(e, kFloorTop);
    drag::solid(e, "ceiling", {0, 7.9f}, {40, 8});   // from just under the header's bar up
}

GS32Paper& note(eng::Engine& e) {
    eng::GameObject& o = e.create("note");
    o.setPosition({kNoteAt});
    drag::sprite(e, "picture", {0, 0}, {2.6f, 2.4f}, "i/32_note", &o).add<GS32Sheet>()->mHalf = 1.2f;
    // Narrower than the sheet, clear of the pin beside it when both start to fall.
    o.add<eng::BoxCollider>(eng::Vec2{1.0f, 2.4f}, true);
    o.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .fixedRotation = true});
    return *o.add<GS32Paper>();
}

void balloon(eng::Engine& e, int i, eng::GameObject& star) {
    const BalloonLook& look = kBalloons[i];
    eng::GameObject& o = e.create("balloon." + std::to_string(i));
    o.setPosition({look.at});
    o.tag = ControlGames::TAG_WIN;
    o.add<eng::BoxCollider>(eng::Vec2{1.0f, 1.2f});
    drag::sprite(e, "picture", {0, -0.6f}, {1.2f, 2.6f}, "i/32_balloon", &o).get<eng::SpriteRenderer>()->color =
        look.color;
    auto* s = o.add<GS32Ballon>();
    s->mWin = &star;
    s->desGames = marks::explosion({.size = 1.6f, .flash = 0.3f, .sparks = 30, .sparkSpeed = {2, 5.5f},
                                    .colors = {look.color, look.color, pal::white}});
}

void build(eng::Engine& e) {
    level::build(e, bangClip, nullptr, eng::Color::rgb(0xfde9d4));
    room(e);
    GS32Paper& paper = note(e);

    eng::GameObject& star = drag::sprite(e, level::kWin, {0, 0}, {1.4f, 1.4f}, "emoji:⭐");
    star.add<eng::BoxCollider>(eng::Vec2{1.3f, 1.3f}, true);   // a trigger: it never shoves the pin
    star.add<GS32Win>();
    star.setActive(false);
    for (int i = 0; i < GS32Ballon::kBalloons; ++i) balloon(e, i, star);

    eng::GameObject& pin = drag::sprite(e, "pin", kPinAt, {1.2f, 1.2f}, "i/32_pin_stuck");
    pin.add<eng::BoxCollider>(eng::Vec2{0.8f, 0.8f});
    pin.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .density = 2, .friction = 0.6f, .fixedRotation = true});
    auto* gs = pin.add<GS32>();
    gs->mPaper = &paper;
    gs->mSpeed = 12;
    gs->mSpr = "i/32_pin";
    // Over the pin, from the finger to its head.
    gs->mHolder = &drag::sprite(e, "pin.holder", kPinAt, {1, 0.34f}, "i/32_holder");
    gs->mHolder->setActive(false);
}

// ---- walkthrough: pull the pin out, wait until it can be carried, then take it into each
//      balloon still floating (the finger 2 right of and 1 below it), and tap the star.
void solve(level::Player& p) {
    p.tap("pin");
    p.seconds(3.2f);
    for (int i = 0; i < GS32Ballon::kBalloons; ++i) {
        const std::string name = "balloon." + std::to_string(i);
        if (!p.engine().find(name)) continue;
        eng::Vec2 finger = p.obj(name).position().xy() - GS32::kShift.xy();
        eng::Vec2 from = p.engine().screenToWorld(p.screenOf("pin"));
        p.press("pin");
        for (int step = 1; step <= 12; ++step) {
            p.pointerMove(p.screenOfWorld(from + (finger - from) * (float(step) / 12)));
            p.frames(3);
        }
        p.until([&] { return p.engine().find(name) == nullptr; }, 3);
        p.release();
        p.seconds(0.5f);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs32{.scene = 32, .build = build, .solve = solve};
