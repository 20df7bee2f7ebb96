// Level 29 — scene GS27: pumping the balloon.
//
// The picture: a back garden with a fence. A red hand pump stands on the grass on the
//              left, its handle pulled up; a hose runs from its foot to a nozzle on the
//              right, on which sits a small, limp red balloon.
// The trick:   work the handle: push it all the way down and pull it all the way up again.
//              Every push puffs the balloon a little and steps the pump's gauge on; every
//              second push blows it up a size; the tenth bursts it with a bang, and a
//              present flies out. Tap the present (in the air or where it lands)
//              to win.
// Objects:     "handle" (GS27, moved by position between yMin and yMax; grabbed anywhere on
//              its bar or the rod above the barrel), "pump" (decor, drawn over the handle's
//              rod), "gauge.needle" (GS27Gauge: the gauge's needle, one step a stroke, and
//              the balloon's puff), "balloon.0" … "balloon.4" (the five stages, 0 shown,
//              each drawn by its child "picture"), "btn.win" (GS27Win, the present, a dynamic body, hidden until the
//              burst), "ground", "wall.left", "wall.right" (static scenery).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/synth.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

// The present: launched once, in its first frame, then left to physics.
class GS27Win : public eng::Component {
public:
    eng::Body* mR = nullptr;
    eng::Vec2 mSpeed{-1.5f, 7};         // launch velocity, world units per second
    bool isSetup = true;

    void start() override { isSetup = true; }

    void update() override {
        if (!isSetup) return;
        mR->setVelocity(mSpeed);
        isSetup = false;
    }

    void pointerDown() override { level::win(); }
};

// The pump handle: a push to the bottom after a trip to the top is a stroke.
class GS27 : public eng::Component {
public:
    std::vector<eng::GameObject*> mGameObj;   // the balloon's stages 0 to 4
    eng::Template mExplo;
    eng::GameObject* mWin = nullptr;    // the present, authored hidden
    eng::Vec3 mPosTouchBegin;           // pointer at the press, world units
    float yMin = -0.3f, yMax = 1.7f;    // the handle's travel, world units
    float yBegin = 0;                   // handle height at the press
    bool isTouch = false;
    int numPump = 0;
    bool isPumpUp = true;

    void start() override {
        isPumpUp = true;
        isTouch = false;
        numPump = 0;
    }

    void pointerDown() override {
        if (!level::playing()) return;
        isTouch = true;
        yBegin = gameObject().position().y;
        mPosTouchBegin = {eng::engine().screenToWorld(eng::pointer().screen), 0};
    }

    void drag() override {
        if (!level::playing() || !isTouch) return;
        float f = yBegin + (eng::engine().screenToWorld(eng::pointer().screen).y - mPosTouchBegin.y);
        if (f > yMax) {
            isPumpUp = true;
            f = yMax;
        } else if (f < yMin) {
            f = yMin;
            if (isPumpUp) stroke();
        }
        eng::Vec3 p = gameObject().position();
        gameObject().setPosition({p.x, f, p.z});
    }

private:
    void stroke() {
        isPumpUp = false;
        ++numPump;
        level::clip1();
        if (numPump == 10) {
            level::clip0();
            gameObject().owner().instantiate(mExplo, mGameObj[4]->position(), 0, nullptr, "explosion");
            mGameObj[4]->setActive(false);
            mWin->setActive(true);
        } else if (numPump % 2 == 0 && numPump <= 8) {
            mGameObj[size_t(numPump / 2 - 1)]->setActive(false);
            mGameObj[size_t(numPump / 2)]->setActive(true);
        }
    }
};

// The answer to every stroke: the gauge's needle turns a step towards full (ten steps) and
// the balloon on show puffs out a little and settles. It reads the stroke count and moves
// only pictures: the needle and the stage's own picture, never a stage.
class GS27Gauge : public eng::Component {
public:
    static constexpr float kEmpty = 210, kFull = -30;   // needle angles, degrees
    static constexpr float kTurn = 360;                 // degrees per second
    static constexpr float kPuff = 0.35f;               // seconds
    const GS27* mPump = nullptr;

    void update() override {
        float dt = eng::time().dt;
        if (mPump->numPump != mSeen) {
            mSeen = mPump->numPump;
            mPuffAge = 0;
            mPuffed = shownStage();
        }
        float target = kEmpty + (kFull - kEmpty) * std::min(mSeen, 10) / 10.f;
        float angle = gameObject().rotation();
        gameObject().setRotation(angle + std::clamp(target - angle, -kTurn * dt, kTurn * dt));
        if (mPuffed) puff(dt);
    }

private:
    eng::GameObject* shownStage() const {
        for (eng::GameObject* stage : mPump->mGameObj)
            if (stage->activeSelf()) return stage->child("picture");
        return nullptr;
    }
    // Swells by up to 12 % and back, keeping the knot on the nozzle.
    void puff(float dt) {
        mPuffAge = std::min(mPuffAge + dt, kPuff);
        float k = 1 + 0.12f * std::sin(mPuffAge / kPuff * 3.14159265f);
        float h = mPuffed->get<eng::SpriteRenderer>()->size.y;
        mPuffed->setLocalScale({k, k});
        mPuffed->setLocalPosition({0, (k - 1) * h / 2, 0});
        if (mPuffAge >= kPuff) mPuffed = nullptr;
    }
    int mSeen = 0;
    float mPuffAge = 0;
    eng::GameObject* mPuffed = nullptr;
};

// ---- sounds: clip 0 is the balloon's bang, clip 1 a stroke's puff of air.
eng::ClipPtr bangClip() {
    using namespace eng::synth;
    Sound s = lowPass(tone(Voice{.wave = Wave::Noise, .env = {.attack = 0.0005f, .decay = 0.16f}, .seed = 27}, 0, 0.14f),
                      4500, 600);
    mixAt(s, tone(Voice{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.2f}}, 140, 0.18f, 45), 0, 0.9f);
    return toClip(fadedOut(s, 0.05f), "gs27.bang");
}

eng::ClipPtr puffClip() {
    using namespace eng::synth;
    Voice air{.wave = Wave::Noise, .env = {.attack = 0.03f, .decay = 0.16f}, .gain = 0.8f, .seed = 72};
    Sound s = highPass(lowPass(tone(air, 0, 0.16f), 3200, 1400), 500);
    mixAt(s, tone(Voice{.wave = Wave::Triangle, .env = {.attack = 0.004f, .decay = 0.05f}, .gain = 0.3f}, 220, 0.04f), 0.14f);
    return toClip(s, "gs27.puff");
}

// ---- scene (world units)
constexpr float kGroundTop = -2.5f;
constexpr eng::Vec2 kPumpAt{-3, -0.9f};
constexpr eng::Vec2 kNozzle{3.5f, -1.3f};    // where the balloon's knot sits
constexpr float kStageWidth[] = {0.7f, 1.2f, 1.7f, 2.2f, 2.7f};

void balloon(eng::Engine& e, GS27& gs) {
    for (int k = 0; k < 5; ++k) {
        float w = kStageWidth[k];
        eng::GameObject& stage = e.create("balloon." + std::to_string(k));
        stage.setPosition({kNozzle.x, kNozzle.y + 0.6f * w, 0});
        drag::sprite(e, "picture", {0, 0}, {w, 1.2f * w}, "i/27_balloon", &stage);
        stage.setActive(k == 0);
        gs.mGameObj.push_back(&stage);
    }
}

eng::GameObject& present(eng::Engine& e) {
    eng::GameObject& o = drag::sprite(e, level::kWin, {kNozzle.x, 0.3f}, {1.2f, 1.2f}, "emoji:🎁");
    o.add<eng::BoxCollider>(eng::Vec2{1.0f, 1.0f});
    auto* win = o.add<GS27Win>();
    win->mR = o.add<eng::Body>(eng::BodyDef{.friction = 0.6f, .restitution = 0.3f, .fixedRotation = true});
    win->mSpeed = {-1.5f, 7};
    o.setActive(false);
    return o;
}

void build(eng::Engine& e) {
    level::build(e, bangClip, puffClip, eng::Color::rgb(0x7cc6f0));
    drag::sprite(e, "yard", {0, 0}, {19.2f, 10.8f}, "i/27_yard");
    drag::floorAndWalls(e, kGroundTop);

    eng::GameObject& handle = drag::sprite(e, "handle", {kPumpAt.x, 1.7f}, {1.8f, 3.0f}, "i/27_handle");
    // The grip: the bar (1.7 wide, from 1.04 to 1.44 above the handle's centre) with a
    // finger's margin round it, and the rod below it down to the barrel's top.
    handle.add<eng::BoxCollider>(eng::Vec2{2.4f, 1.55f})->offset = {0, 1.075f};
    drag::sprite(e, "pump", kPumpAt, {1.6f, 3.2f}, "i/27_pump");
    eng::GameObject& needle = drag::sprite(e, "gauge.needle", kPumpAt + eng::Vec2{0, -0.5f}, {0.8f, 0.8f}, "i/27_needle");
    needle.setRotation(GS27Gauge::kEmpty);

    auto* gs = handle.add<GS27>();
    gs->yMin = -0.3f;
    gs->yMax = 1.7f;
    balloon(e, *gs);
    needle.add<GS27Gauge>()->mPump = gs;
    gs->mWin = &present(e);
    gs->mExplo = marks::explosion({.size = 3.2f, .flash = 0.45f, .sparks = 40, .sparkSpeed = {3, 7},
                                   .colors = {pal::red, pal::orange, pal::yellow, pal::white}});
}

// ---- walkthrough: hold the handle and work it down and up until the balloon bursts, then
//      tap the present once it has landed.
void solve(level::Player& p) {
    p.press("handle");
    eng::Vec2 grip = p.engine().screenToWorld(p.screenOf("handle"));
    for (int stroke = 0; stroke < 10 && !p.obj(level::kWin).activeSelf(); ++stroke) {
        for (float dy : {-1.0f, -2.4f, -1.0f, 0.4f}) {
            p.pointerMove(p.screenOfWorld(grip + eng::Vec2{0, dy}));
            p.frames(4);
        }
    }
    p.release();
    p.until([&] { return p.obj(level::kWin).activeSelf(); }, 1);
    p.seconds(2.5f);   // flown out and landed on the grass
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs27{.scene = 27, .build = build, .solve = solve};
