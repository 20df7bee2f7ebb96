// Level 15 — scene GS15: poking the bottles.
//
// The picture: a wall with a shelf on it, and three bottles standing on the shelf. On the
//              left a pointing hand bobs up and down; a red POKE button sits below it, and a
//              pale star waits up on the right.
// The trick:   press POKE when the hand is level with the bottles: it shoots right and
//              knocks them, and one falls off the shelf to the floor. The hand stops, the
//              star lights up; tap it. Poked too high or too low, the hand hits nothing.
// Objects:     "hand" (GS15Hand, a kinematic body moved by velocities), "poke" (GS15Poke),
//              "bottle.0" … "bottle.2" (dynamic bodies), "btn.win" (GS15Win, the star),
//              "GS15" (the level script), "shelf", "shelf.plank", "ground", "wall.left",
//              "wall.right", "wall.corner" (the room's corner on the right, where a knocked
//              bottle comes to rest in view).
#include <cmath>
#include <string>
#include <vector>

#include "engine/synth.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The hand: bobs between yMin and yMax; a poke sends it right at twice the speed to xMax
// and back to xMin, then it bobs on as before. Moves whatever the game status.
class GS15Hand : public eng::Component {
public:
    enum { kRising = 0, kSinking = 1, kPoking = 2, kBack = 3, kStopped = 5 };
    float xMax = 0, xMin = 0;           // the poke's turning points, world x
    float yMin = 0, yMax = 0;           // the bobbing's turning points, world y
    float mSpeed = 2.5f;                // world units per second
    int inStatus = kRising;
    eng::Body* mRigid = nullptr;
    int inStatusOld = kRising;          // the bobbing the poke interrupted
    eng::Vec2 mSpeedOld;                // and its velocity

    void start() override {
        mRigid = gameObject().get<eng::Body>();
        mRigid->setVelocity({0, mSpeed});
    }

    void update() override {
        eng::Vec3 p = gameObject().position();
        if (inStatus == kRising && p.y > yMax) {
            inStatus = kSinking;
            mRigid->setVelocity({0, -mSpeed});
        } else if (inStatus == kSinking && p.y < yMin) {
            inStatus = kRising;
            mRigid->setVelocity({0, mSpeed});
        } else if (inStatus == kPoking && p.x > xMax) {
            inStatus = kBack;
            mRigid->setVelocity({-mSpeed, 0});
        } else if (inStatus == kBack && p.x < xMin) {
            inStatus = inStatusOld;
            mRigid->setVelocity(mSpeedOld);
        }
    }

    void changeTouch() {
        if (!level::playing() || (inStatus != kRising && inStatus != kSinking)) return;
        inStatusOld = inStatus;
        mSpeedOld = mRigid->velocity();
        inStatus = kPoking;
        mRigid->setVelocity({2 * mSpeed, 0});
    }

    void stopHand() {
        if (!level::playing()) return;
        inStatus = kStopped;
        mRigid->setVelocity({0, 0});
    }
};

class GS15Poke : public eng::Component {
public:
    GS15Hand* mHand = nullptr;

    void pointerDown() override {
        if (!level::playing()) return;
        level::clip0();
        mHand->changeTouch();
    }
};

// The star: pale until a bottle is down, then a press wins.
class GS15Win : public eng::Component {
public:
    bool isCanWin = false;

    void start() override { isCanWin = false; }
    void update() override { gameObject().get<eng::SpriteRenderer>()->color.a = isCanWin ? 1 : 0.3f; }
    void pointerDown() override {
        if (isCanWin) level::win();
    }
};

// The level script: watches for a bottle below the line.
class GS15 : public eng::Component {
public:
    static constexpr float kDownY = -1.6f;   // world y below which a bottle has fallen
    std::vector<eng::GameObject*> arrData;   // the bottles
    bool isCanwin = false;
    GS15Hand* mHand = nullptr;
    GS15Win* mWin = nullptr;

    void start() override { isCanwin = false; }

    void update() override {
        if (isCanwin) return;
        for (eng::GameObject* bottle : arrData) {
            if (bottle->position().y >= kDownY) continue;
            mHand->stopHand();
            isCanwin = true;
            mWin->isCanWin = true;
        }
    }

    // Reports the win without condition; no button of the scene is bound to it.
    void btnWin() { level::win(); }
};

// ---- sounds: clip 0 is the poke, a quick swish; no clip 1.
eng::ClipPtr pokeClip() { return eng::synth::renamed(eng::synth::whoosh(0.3f, 3200), "gs15.poke"); }

// ---- scene (world units)
constexpr float kShelfTop = 0.02f;
constexpr float kFloorTop = -3.2f;      // a fallen bottle lies well below the line
constexpr float kCornerX = 8.8f;        // the room's right corner, 0.8 inside the screen's edge
constexpr float kBottleX[] = {0.7f, 1.9f, 3.1f};
constexpr eng::Vec2 kBottle{0.65f, 1.8f};



eng::GameObject& bottle(eng::Engine& e, int i) {
    eng::GameObject& b = drag::sprite(e, "bottle." + std::to_string(i), {kBottleX[i], kShelfTop + kBottle.y / 2}, kBottle,
                                "i/15_bottle_" + std::to_string(i));
    b.add<eng::BoxCollider>(kBottle * 0.96f);
    b.add<eng::Body>(eng::BodyDef{.density = 1, .friction = 0.4f});
    return b;
}

GS15Hand& hand(eng::Engine& e) {
    eng::GameObject& h = drag::sprite(e, "hand", {-5.05f, 1.0f}, {1.8f, 1.8f}, "emoji:👉");
    h.add<eng::BoxCollider>(eng::Vec2{1.7f, 0.55f});   // the pointing finger
    h.add<eng::Body>(eng::BodyDef{.type = eng::BodyType::Kinematic});
    auto* s = h.add<GS15Hand>();
    s->xMin = -5.0f;
    s->xMax = 0.9f;
    s->yMin = -0.8f;
    s->yMax = 2.8f;
    s->mSpeed = 2.5f;
    return *s;
}

void build(eng::Engine& e) {
    level::build(e, pokeClip, nullptr, eng::Color::rgb(0xf3d9a4));
    drag::sprite(e, "wall", {0, 0}, {19.2f, 10.8f}, "i/15_wall");
    drag::floorAndWalls(e, kFloorTop);
    // The room's corner, drawn on the wall: a knocked bottle rolls up to it and rests in view.
    drag::solid(e, "wall.corner", {kCornerX + 2, 0}, {4, 40});
    drag::sprite(e, "shelf", {1.9f, kShelfTop - 0.4f}, {4.2f, 0.8f}, "i/15_shelf");
    drag::solid(e, "shelf.plank", {1.9f, kShelfTop - 0.13f}, {4.2f, 0.26f});

    auto* gs = e.create("GS15").add<GS15>();
    for (int i = 0; i < 3; ++i) gs->arrData.push_back(&bottle(e, i));
    gs->mHand = &hand(e);

    eng::GameObject& star = drag::sprite(e, level::kWin, {7.0f, 1.6f}, {1.9f, 1.9f}, "emoji:⭐");
    star.add<eng::BoxCollider>(eng::Vec2{1.6f, 1.6f}, true);
    gs->mWin = star.add<GS15Win>();

    eng::GameObject& poke = widgets::image(e, nullptr, "poke", {-720, -300}, {260, 140}, "i/15_poke");
    widgets::label(e, &poke, "label", {0, 8}, {240, 100}, "POKE", 52, widgets::palette::white);
    poke.add<eng::BoxCollider>(eng::Vec2{2.5f, 1.3f});
    poke.add<GS15Poke>()->mHand = gs->mHand;
}

// ---- walkthrough: wait until the bobbing hand is level with the bottles' middles, poke;
//      poke again at the next good moment until a bottle is down, then tap the star.
bool bottleDown(level::Player& p) {
    for (int i = 0; i < 3; ++i)
        if (p.obj("bottle." + std::to_string(i)).position().y < GS15::kDownY) return true;
    return false;
}

void solve(level::Player& p) {
    eng::GameObject& hand = p.obj("hand");
    eng::Body& body = *hand.get<eng::Body>();
    float bottleMid = p.obj("bottle.0").position().y;
    for (int tries = 0; tries < 5 && !bottleDown(p); ++tries) {
        p.until([&] { return body.velocity().x == 0 && std::abs(hand.position().y - bottleMid) < 0.1f; }, 5);
        p.tap("poke");
        p.until([&] { return bottleDown(p) || (body.velocity().x == 0 && hand.position().x < -4.5f); }, 5);
    }
    p.until([&] { return bottleDown(p); }, 2);
    p.frames(2);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs15{.scene = 15, .build = build, .solve = solve};
