// Level 19 — scene GS19: the flies on the toilet.
//
// The picture: a toilet seen from the side in a little washroom, its bowl grimy, with flies
//              buzzing about over it. A roll of toilet paper lies on the floor.
// The trick:   press the flush lever on the tank. It tips down, clean water surges up out
//              of the bowl and sinks back, and the flies leave for good; four seconds later a star rises out of the clean bowl;
//              tap it. The paper roll can be dragged anywhere and solves nothing.
// Objects:     "lever" (GS19, the flush lever), "grime" (washed away by the flush), "flush"
//              (GS19Flush, the water, shown by the flush), "fly.0" … "fly.4" (GS19Ruoi, bodies without
//              gravity that fly under velocities), "roll" (GS19Choi, dragged by position),
//              "btn.win" (GS19Win, the star, hidden until four seconds after the flush).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/drag/drag_step.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// A fly: hops between eight points over the bowl, each leg timed to end on its point;
// once sent off, it ends its leg and leaves upwards, faster, far above the picture.
class GS19Ruoi : public eng::Component {
public:
    float mTimeUpdate = 0;              // seconds left on this leg
    float mSpeed = 0;                   // world units per second
    eng::Vec3 mVectorTarget;            // end of this leg, world units
    eng::Body* mRigid = nullptr;
    bool isPlay = true;                 // wandering; false: flying off

    void start() override {
        mRigid = gameObject().get<eng::Body>();
        mSpeed = eng::random().range(1.2f, 1.5f);
        float s = eng::random().range(1.6f, 2.4f);
        gameObject().setLocalScale({s, s});
        mVectorTarget = wanderPoint();
        startLeg();
    }

    void update() override {
        if (!level::playing()) return;
        mTimeUpdate -= eng::time().dt;
        if (mTimeUpdate <= 0) loadVoidTarget();
    }

    void loadVoidTarget() {
        if (isPlay) {
            mVectorTarget = wanderPoint();
        } else {
            mSpeed = eng::random().range(3.f, 5.f);
            mVectorTarget = {eng::random().range(-6.f, 6.f), eng::random().range(8.f, 10.f), 0};
        }
        startLeg();
    }

    void setWin() { isPlay = false; }

private:
    // One of (x, y), x from -2 to 1 and y 0 or 1, whole numbers.
    static eng::Vec3 wanderPoint() {
        return {float(eng::random().range(-2, 2)), float(eng::random().range(0, 2)), 0};
    }
    // A leg of length 0 (the fly already on its point) starts with timer 0 and no velocity.
    void startLeg() {
        eng::Vec2 to = mVectorTarget.xy() - gameObject().position().xy();
        mTimeUpdate = to.length() / mSpeed;
        mRigid->setVelocity(eng::normalized(to) * mSpeed);
    }
};

// The paper roll: dragged about by its position (the point pressed under the finger), and
// nothing more.
class GS19Choi : public eng::Component {
public:
    level::PictureDrag mDrag;           // keeps the grab offset

    void pointerDown() override {
        if (level::playing()) mDrag.press(gameObject());
    }
    void drag() override {
        if (level::playing()) mDrag.follow(gameObject());
    }
};

// The star: once shown, glides to its place; a press wins.
class GS19Win : public eng::Component {
public:
    float mSpeed = 1.5f;                // world units per second
    eng::Vec3 mTarget;                  // world units
    bool isMove = true;

    void start() override { isMove = true; }

    void update() override {
        if (!isMove) return;
        eng::Vec3 p = eng::moveTowards(gameObject().position(), mTarget, mSpeed * eng::time().dt);
        gameObject().setPosition(p);
        if (eng::distance(p, mTarget) < 0.001f) isMove = false;
    }

    void pointerDown() override { level::win(); }
};

// The flush's water: surges up out of the bowl behind the seat and sinks back as it fades,
// then hides. It only shows the flush; nothing in play reads it.
class GS19Flush : public widgets::Animation {
public:
    static constexpr float kSeconds = 1.8f;
    static constexpr float kRise = 1.1f;    // world units above its rest at the top of the surge
    eng::Vec2 mRest;                        // sunk in the bowl, world units

    GS19Flush() { gameTime = true; }

protected:
    void apply(float age) override {
        float t = std::min(age / kSeconds, 1.f);
        gameObject().setPosition({mRest.x, mRest.y + kRise * std::sin(t * 3.14159265f), 0});
        gameObject().get<eng::SpriteRenderer>()->color.a = std::min(1.f, (1 - t) / 0.4f);
        if (t >= 1) gameObject().setActive(false);
    }
};

// The flush lever: pressable once; flushes the grime away, sends the flies off, and shows
// the star 4 s later.
class GS19 : public eng::Component {
public:
    std::vector<GS19Ruoi*> arrRuoi;
    eng::GameObject* mObjWin = nullptr;
    eng::GameObject* mDirt = nullptr;   // the grime in the bowl, washed away by the flush
    eng::GameObject* mWater = nullptr;  // the flush's water, shown by the press
    eng::Template mSpray;               // drops thrown up by the flush
    bool isTouch = true;                // can still be pressed

    void awake() override { defineOp("btnWin", [this] { btnWin(); }); }

    void start() override {
        isTouch = true;
        mObjWin->setActive(false);
    }

    void pointerDown() override {
        if (!level::playing() || !isTouch) return;
        level::clip0();
        invoke("btnWin", 4);
        isTouch = false;
        gameObject().setRotation(-60);
        gameObject().setPosition({2.22f, 2.86f, 0});
        for (GS19Ruoi* fly : arrRuoi) fly->setWin();
        mDirt->setActive(false);
        mWater->setActive(true);
        gameObject().owner().instantiate(mSpray, mWater->position(), 0, nullptr, "spray");
    }

    void btnWin() { mObjWin->setActive(true); }
};

// ---- sounds: clip 0 is the flush, a rush of water swirling away with a gurgle; no clip 1.
eng::ClipPtr flushClip() {
    using namespace eng::synth;
    Sound s = fromClip(*knock(300));
    Voice rush{.wave = Wave::Noise, .env = {.attack = 0.15f, .decay = 0, .sustain = 1, .release = 0.6f}, .seed = 19};
    mixAt(s, lowPass(highPass(tone(rush, 0, 1.4f), 200), 3000, 500), 0.05f, 0.8f);
    Voice bubble{.wave = Wave::Sine, .env = {.attack = 0.005f, .decay = 0.08f}, .gain = 0.5f};
    mixAt(s, play(bubble, {{0.0f, 64, 0.06f}, {0.12f, 60, 0.06f}, {0.22f, 57, 0.06f}, {0.34f, 52, 0.08f}}), 1.1f);
    return toClip(fadedOut(s, 0.3f), "gs19.flush");
}

// ---- scene (world units). The flies wander over the bowl; the lever's hinge is the place
//      the flush sets it to.
constexpr eng::Vec2 kLeverAt{2.22f, 2.86f};
constexpr eng::Vec2 kFlyStarts[] = {{-2, 0}, {-1, 1}, {0, 0}, {1, 1}, {-1, 0}};
constexpr float kFly = 0.3f;            // the fly's picture before its random scale


GS19Ruoi* fly(eng::Engine& e, int i) {
    eng::GameObject& f = drag::sprite(e, "fly." + std::to_string(i), kFlyStarts[i], {kFly, kFly}, "emoji:🪰");
    f.add<eng::BoxCollider>(eng::Vec2{kFly * 0.8f, kFly * 0.8f});
    f.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .density = 0.2f, .friction = 0, .fixedRotation = true});
    return f.add<GS19Ruoi>();
}

// The water rising behind the seat, hidden until the flush.
eng::GameObject& flushWater(eng::Engine& e) {
    constexpr eng::Vec2 kRest{-1.05f, 0.05f};
    eng::GameObject& w = drag::sprite(e, "flush", kRest, {4.4f, 1.4f}, "i/19_flush");
    w.add<GS19Flush>()->mRest = kRest;
    w.setActive(false);
    return w;
}

eng::Template spray() {
    return [](eng::GameObject& o) {
        o.add<eng::ParticleBurst>(eng::BurstDef{.count = 26, .duration = 0.5f, .lifetime = {0.5f, 0.9f},
                                                .speed = {2.5f, 4.5f}, .size = {0.1f, 0.22f}, .gravity = -8,
                                                .spreadDegrees = 80, .direction = 90,
                                                .colors = {eng::Color::rgb(0x6cc4ee), eng::Color::rgb(0x9fdcf7),
                                                           eng::Color::white()}});
    };
}

void build(eng::Engine& e) {
    level::build(e, flushClip, nullptr, eng::Color::rgb(0xe4ecd6));
    drag::sprite(e, "room", {0, 0}, {19.2f, 10.8f}, "i/19_room");

    // The star waits inside the bowl, drawn behind the toilet, and rises out of it.
    eng::GameObject& star = drag::sprite(e, level::kWin, {-1.0f, -0.9f}, {1.5f, 1.5f}, "emoji:🌟");
    star.add<eng::BoxCollider>(eng::Vec2{1.4f, 1.4f}, true);
    auto* glide = star.add<GS19Win>();
    glide->mSpeed = 1.5f;
    glide->mTarget = {-1.0f, 2.3f, 0};
    eng::GameObject& water = flushWater(e);
    drag::sprite(e, "toilet", {-0.655f, -0.13f}, {6.21f, 7.36f}, "i/19_toilet");
    eng::GameObject& dirt = drag::sprite(e, "grime", {-1.0f, -0.19f}, {3.91f, 0.345f}, "i/19_grime");

    eng::GameObject& lever = drag::sprite(e, "lever", kLeverAt, {1.8f, 0.56f}, "i/19_lever");
    lever.add<eng::BoxCollider>(eng::Vec2{1.0f, 0.6f})->offset = {0.45f, 0};
    auto* gs = lever.add<GS19>();
    gs->mObjWin = &star;
    gs->mDirt = &dirt;
    gs->mWater = &water;
    gs->mSpray = spray();

    eng::GameObject& roll = drag::sprite(e, "roll", {-6.6f, -3.35f}, {1.3f, 1.3f}, "emoji:🧻");
    roll.add<eng::BoxCollider>(eng::Vec2{1.1f, 1.1f});
    roll.add<GS19Choi>();
    for (int i = 0; i < 5; ++i) gs->arrRuoi.push_back(fly(e, i));
}

// ---- walkthrough: flush, wait for the star to rise, tap it.
void solve(level::Player& p) {
    p.tap("lever");
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 5);
    p.until([&] { return p.obj(level::kWin).position().y > 1.5f; }, 3);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs19{.scene = 19, .build = build, .solve = solve};
