// Level 24 — scene GS24: the concrete mixer.
//
// The picture: a building site. A white circle and a black triangle lie on the sand on the
//              left; an orange concrete mixer stands on the right, its drum's dark mouth
//              tipped up towards them.
// The trick:   drag both shapes up over the mixer and drop them into its mouth; once both
//              are in, tap the mixer: it tilts and churns, smoke puffs out, and 6 s later a
//              star appears; tap the star to win.
// Objects:     "circle", "triangle" (GS24Move, dynamic bodies with box colliders), "mixer"
//              (GS24, the drum: press to start it), "mixer/mouth" (tag "win", the opening),
//              "lever" (mUp, flips at the end), "btn.win" (GS24Win, hidden until the end),
//              "ground", "wall.left", "wall.right" (static scenery).
//
// Physics: a dragged shape chases the finger (levels/drag/drag_step.h) and falls under
// gravity once let go. Touching the mouth sets it over the drum at x = 3 as a falling
// trigger; the drum is drawn over it, and below y = 0 it is counted and removed.
#include <string>

#include "core/control_games.h"
#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/drag/drag_step.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The mixer: counts the shapes that dropped in; a press with both in sets it going.
class GS24 : public eng::Component {
public:
    eng::GameObject* mWin = nullptr;    // the star, hidden until the end
    eng::Template mSmoke;               // puffs from the motor
    eng::GameObject* mUp = nullptr;     // the lever, flipped at the end
    int inGames = 0;                    // shapes in the drum

    void awake() override { defineOp("setGamesWin", [this] { setGamesWin(); }); }

    void start() override {
        inGames = 0;
        mWin->setActive(false);
    }

    void callUpdateDestroy() { ++inGames; }

    void pointerDown() override {
        if (inGames < 2) return;
        level::clip0();
        inGames = 0;
        gameObject().owner().instantiate(mSmoke, {3, 0, 0}, 0, nullptr, "smoke");
        gameObject().setPosition({4.2f, -1, 0});
        gameObject().setRotation(-30);
        invoke("setGamesWin", 6);
    }

    void setGamesWin() {
        mWin->setActive(true);
        mUp->setPosition({3.7f, 0.34f, 0});
        mUp->setRotation(-45);
        mUp->layer = 1;   // thrown over, it lies across the drum's face, not out of its mouth
    }
};

// A shape: chases the finger while dragged; dropped into the mouth, falls into the drum.
class GS24Move : public eng::Component {
public:
    float mSpeed = 12;                  // chase speed, world units per second
    eng::Vec3 v3_Offer;                 // grab offset, world units
    eng::Body* mRigid = nullptr;
    eng::BoxCollider* mBox = nullptr;   // taken at start
    GS24* mGS24 = nullptr;
    bool isCanTouch = true;

    void start() override {
        isCanTouch = true;
        mBox = gameObject().get<eng::BoxCollider>();
    }

    void pointerDown() override {
        if (level::playing() && isCanTouch) v3_Offer = drag::grabOffset(gameObject());
    }

    void drag() override {
        if (!level::playing() || !isCanTouch) return;
        drag::step({.speed = mSpeed, .chaseRadius = 0.6f, .stopRadius = 0.1f}, *mRigid, gameObject(), v3_Offer);
    }

    void pointerUp() override {
        if (!isCanTouch) return;
        mRigid->setVelocity({0, 0});
        mRigid->setGravityScale(1);
    }

    void contactEnter(eng::GameObject& other) override {
        if (other.tag != ControlGames::TAG_WIN) return;
        isCanTouch = false;
        eng::Vec3 p = gameObject().position();
        gameObject().setPosition({3, p.y, p.z});
        mRigid->setVelocity({0, 0});
        mRigid->setGravityScale(1);
        mBox->setTrigger(true);
    }

    void update() override {
        if (isCanTouch || gameObject().position().y >= 0) return;
        mGS24->callUpdateDestroy();
        gameObject().destroy();
    }
};

// ---- sounds: clip 0 is the mixer's motor starting and churning; no clip 1.
eng::ClipPtr motorClip() {
    using namespace eng::synth;
    Sound s = fromClip(*hum(48, 2.4f));
    Voice cough{.wave = Wave::Noise, .env = {.attack = 0.002f, .decay = 0.12f}, .seed = 24};
    mixAt(s, lowPass(play(cough, {{0.0f, 0, 0.1f}, {0.22f, 0, 0.1f}, {0.4f, 0, 0.1f}}), 900), 0, 0.9f);
    return toClip(fadedOut(s, 0.4f), "gs24.motor");
}

// ---- scene (world units)
using drag::solid;
using drag::sprite;

constexpr float kGroundTop = -2.5f;
constexpr eng::Vec2 kDrumAt{3.8f, -0.5f};

void shape(eng::Engine& e, const std::string& name, float x, eng::Vec2 size, const std::string& s, GS24& mixer) {
    eng::GameObject& o = sprite(e, name, {x, kGroundTop + size.y / 2}, size, s);
    o.add<eng::BoxCollider>(size * 0.9f);
    auto* move = o.add<GS24Move>();
    move->mRigid = o.add<eng::Body>(eng::BodyDef{.friction = 0.6f, .fixedRotation = true});
    move->mSpeed = 12;
    move->mGS24 = &mixer;
}

// Smoke: grey puffs drifting up from the motor for a few seconds.
eng::Template smoke() {
    return [](eng::GameObject& o) {
        o.add<eng::ParticleBurst>(eng::BurstDef{
            .count = 40, .duration = 4.5f, .lifetime = {1.2f, 2.0f}, .speed = {0.5f, 1.2f}, .size = {0.3f, 0.7f},
            .gravity = 0.6f, .spreadDegrees = 50, .direction = 100,
            .colors = {eng::Color{0.8f, 0.82f, 0.85f, 0.8f}, eng::Color{0.65f, 0.68f, 0.72f, 0.8f}}});
    };
}

void build(eng::Engine& e) {
    level::build(e, motorClip, nullptr, eng::Color::rgb(0x9ed8f0));
    sprite(e, "site", {0, 0}, {19.2f, 10.8f}, "i/24_site");
    drag::fence(e, kGroundTop);

    sprite(e, "stand", {4.1f, -1.6f}, {3.6f, 2.0f}, "i/24_stand");
    eng::GameObject& lever = sprite(e, "lever", {5.5f, -0.9f}, {0.4f, 1.4f}, "i/24_lever");
    lever.setRotation(40);

    // The mixer is made before the shapes, which need it, but drawn over them: its picture
    // is a child made after them.
    eng::GameObject& drum = e.create("mixer");
    drum.setPosition({kDrumAt});
    drum.add<eng::BoxCollider>(eng::Vec2{2.2f, 2.0f})->offset = {0.25f, -0.25f};
    auto* gs = drum.add<GS24>();
    gs->mUp = &lever;
    gs->mSmoke = smoke();
    eng::GameObject& mouth = e.create("mouth", &drum);
    mouth.setLocalPosition({-0.8f, 0.75f, 0});
    mouth.tag = ControlGames::TAG_WIN;
    mouth.add<eng::BoxCollider>(eng::Vec2{1.0f, 0.3f});

    shape(e, "circle", -6.5f, {1.0f, 1.0f}, "i/24_circle", *gs);
    shape(e, "triangle", -3.8f, {1.1f, 1.0f}, "i/24_triangle", *gs);
    sprite(e, "drum", {0, 0}, {3.2f, 3.0f}, "i/24_drum", &drum);

    // The star hangs from the crane's hook, as if the crane brought it.
    eng::GameObject& star = sprite(e, level::kWin, {1.4f, 0.62f}, {1.8f, 1.8f}, "emoji:⭐");
    star.add<eng::BoxCollider>(eng::Vec2{1.6f, 1.6f});
    star.add<GS24Win>();
    gs->mWin = &star;
}

// ---- walkthrough: carry each shape over the mouth and let go, start the mixer, wait for
//      the star and tap it.
void solve(level::Player& p) {
    eng::Vec2 mouth = p.obj("mixer").find("mouth")->position().xy();
    for (const char* name : {"circle", "triangle"}) {
        eng::Vec2 at = p.obj(name).position().xy();
        drag::carry(p, name, {{at.x, 2.2f}, {mouth.x, 2.2f}}, 0.2f);
        p.until([&] { return p.engine().find(name) == nullptr; }, 3);
    }
    p.tap("mixer");
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 7);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs24{.scene = 24, .build = build, .solve = solve};
