// Level 22 — scene GS22: balls into the bucket.
//
// The picture: a sunny yard with a fence. Five balls (football, basketball, eight ball,
//              baseball, volleyball) lie on the grass on the left; a tin bucket full of
//              water stands on the right.
// The trick:   drag each ball into the bucket (or over it and let it drop in); the
//              bucket swallows it with a splash. After the fifth, a trophy rises out of the bucket;
//              tap it to win.
// Objects:     "ball.0" … "ball.4" (GS22Bomb, tag "win", dynamic bodies), "bucket" (GS22:
//              the water's solid collider), "bucket.wall.0/1" (the tin sides), "btn.win"
//              (GS22Win, the trophy, hidden until the fifth ball), "ground", "wall.left",
//              "wall.right" (static scenery keeping the balls on screen).
//
// Physics: a dragged ball chases the finger at 18 world units per second (the shared drag
// in levels/drag/drag_step.h); carried in the hand, it passes over the other balls and the
// bucket's tin rim (their layers do not meet), while the ground, the walls and the water
// stop it. Let go, it drops at three times the normal pull and collides with everything.
// Walls and ground are a world unit thick or more.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/control_games.h"
#include "engine/synth.h"
#include "levels/drag/drag_step.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// Collision layers: a ball in the hand passes over the resting balls and the tin sides.
constexpr uint16_t kLayerBall = 2, kLayerTin = 4, kLayerAll = 0xffff;
constexpr uint16_t kInHand = kLayerAll & ~(kLayerBall | kLayerTin);

// ---- scripts

// The trophy: once shown, glides to its place; a press wins (at any point of the glide).
class GS22Win : public eng::Component {
public:
    float mSpeed = 3;                   // world units per second
    eng::Vec3 mTarget;                  // world units
    bool isSetUp = true;                // still gliding

    void update() override {
        if (!isSetUp) return;
        eng::Vec3 p = eng::moveTowards(gameObject().position(), mTarget, mSpeed * eng::time().dt);
        gameObject().setPosition(p);
        if (eng::distance(p, mTarget) < 0.001f) isSetUp = false;
    }

    void pointerDown() override { level::win(); }
};

// The bucket: swallows every ball that touches its water; the fifth shows the trophy.
class GS22 : public eng::Component {
public:
    static constexpr int kBalls = 5;
    eng::GameObject* mWin = nullptr;    // the trophy
    eng::Template mSplash;              // the water thrown up by a swallowed ball
    float mSurface = 0;                 // world y of the water's top
    int numCol = 0;                     // balls swallowed so far

    void start() override {
        mWin->setActive(false);
        numCol = 0;
    }

    void contactEnter(eng::GameObject& other) override {
        if (other.tag != ControlGames::TAG_WIN) return;
        level::clip0();
        // Out of the water, wherever on it the ball came in.
        float x = gameObject().position().x, half = gameObject().get<eng::BoxCollider>()->size().x / 2 - 0.3f;
        x = std::clamp(other.position().x, x - half, x + half);
        gameObject().owner().instantiate(mSplash, {x, mSurface, 0}, 0, nullptr, "splash");
        other.destroy();
        ++numCol;
        // At least five, and shown once: a stray extra report can never leave it hidden.
        if (numCol >= kBalls && !mWin->activeSelf()) mWin->setActive(true);
    }
};

// A ball: chases the finger while dragged, drops when let go.
class GS22Bomb : public eng::Component {
public:
    static constexpr drag::Chase kChase{.speed = 18, .chaseRadius = 0.4f, .stopRadius = 0.3f, .stopAtRadius = true};
    float mSpeed = 18;                  // world units per second
    eng::Vec3 v3_Offer;                 // grab offset, world units
    eng::Body* mRigid = nullptr;

    void start() override { mSpeed = 18; }

    void pointerDown() override {
        if (!level::playing()) return;
        level::click();
        v3_Offer = drag::grabOffset(gameObject());
        gameObject().get<eng::BoxCollider>()->setLayers(kLayerBall, kInHand);
    }

    void drag() override {
        if (!level::playing()) return;
        drag::Chase chase = kChase;
        chase.speed = mSpeed;
        drag::step(chase, *mRigid, gameObject(), v3_Offer);
    }

    void pointerUp() override {
        mRigid->setVelocity({0, 0});
        mRigid->setGravityScale(3);
        gameObject().get<eng::BoxCollider>()->setLayers(kLayerBall, kLayerAll);
    }
};

// ---- sounds: clip 0 is the splash of a ball landing in the water; no clip 1.
eng::ClipPtr splashClip() { return eng::synth::renamed(eng::synth::splash(0.6f, 22), "gs22.splash"); }

// ---- scene (world units)
using drag::solid;
using drag::sprite;

constexpr float kGroundTop = -2.5f;
constexpr eng::Vec2 kBucketAt{5.6f, -1.25f};
constexpr eng::Vec2 kBucketSize{2.8f, 2.5f};
const char* const kBallSprites[] = {"emoji:⚽", "emoji:🏀", "emoji:🎱", "emoji:⚾", "emoji:🏐"};
constexpr float kBallX[] = {-7.6f, -5.7f, -3.9f, -2.1f, -0.3f};
constexpr float kBall = 0.9f;       // picture; the box collider is a little smaller

void ball(eng::Engine& e, int i) {
    eng::GameObject& b = sprite(e, "ball." + std::to_string(i), {kBallX[i], kGroundTop + kBall / 2},
                                {kBall, kBall}, kBallSprites[i]);
    b.tag = ControlGames::TAG_WIN;
    b.add<eng::BoxCollider>(eng::Vec2{0.8f, 0.8f})->setLayers(kLayerBall, kLayerAll);
    auto* s = b.add<GS22Bomb>();
    s->mRigid = b.add<eng::Body>(eng::BodyDef{.density = 1, .friction = 0.5f, .fixedRotation = true});
}

// The bucket: the water inside is the level script's solid collider, between two tin sides.
GS22& bucket(eng::Engine& e) {
    float halfInside = 1.15f;
    eng::GameObject& water = solid(e, "bucket", {kBucketAt.x, -1.5f}, {2 * halfInside, 2.0f});
    for (int s = 0; s < 2; ++s)
        solid(e, "bucket.wall." + std::to_string(s), {kBucketAt.x + (s ? 1 : -1) * (halfInside + 0.1f), -1.3f},
              {0.2f, 2.4f})
            .get<eng::BoxCollider>()
            ->setLayers(kLayerTin, kLayerAll);
    GS22& gs = *water.add<GS22>();
    gs.mSurface = water.position().y + 1.0f;   // the water's top
    gs.mSplash = [](eng::GameObject& o) {
        o.add<eng::ParticleBurst>(eng::BurstDef{.count = 28, .duration = 0.12f, .lifetime = {0.45f, 0.8f},
                                                .speed = {2.5f, 5}, .size = {0.1f, 0.24f}, .gravity = -10,
                                                .spreadDegrees = 100, .direction = 90,
                                                .colors = {eng::Color::rgb(0x6cc4ee), eng::Color::rgb(0x4aa3df),
                                                           eng::Color::white()}});
    };
    return gs;
}

void build(eng::Engine& e) {
    level::build(e, splashClip, nullptr, eng::Color::rgb(0x8fd3f4));
    sprite(e, "yard", {0, 0}, {19.2f, 10.8f}, "i/22_yard");
    drag::fence(e, kGroundTop);

    for (int i = 0; i < GS22::kBalls; ++i) ball(e, i);

    // The trophy starts inside the bucket, drawn behind its tin, and rises out of it.
    eng::GameObject& trophy = sprite(e, level::kWin, {kBucketAt.x, -1.2f}, {1.5f, 1.5f}, "emoji:🏆");
    trophy.add<eng::BoxCollider>(eng::Vec2{1.4f, 1.4f}, true);
    auto* glide = trophy.add<GS22Win>();
    glide->mSpeed = 3;
    glide->mTarget = {kBucketAt.x, 1.5f, 0};

    GS22& gs = bucket(e);
    gs.mWin = &trophy;
    sprite(e, "bucket.picture", kBucketAt, kBucketSize, "i/22_bucket");
}

// ---- walkthrough: lift each ball over the bucket, let it drop in, then tap the trophy.
void solve(level::Player& p) {
    const eng::Vec2 over{kBucketAt.x, 1.4f};
    for (int i = 0; i < GS22::kBalls; ++i) {
        const std::string name = "ball." + std::to_string(i);
        if (!p.engine().find(name)) continue;
        eng::Vec2 at = p.obj(name).position().xy();
        drag::carry(p, name, {{at.x, 1.4f}, {(at.x + over.x) / 2, 1.6f}, over}, 0.45f);
        p.until([&] { return p.engine().find(name) == nullptr; }, 3);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.seconds(0.5f);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs22{.scene = 22, .build = build, .solve = solve};
