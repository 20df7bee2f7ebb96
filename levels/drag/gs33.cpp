// Level 32 — scene GS33: the plunger.
//
// The picture: a tiled bathroom. A toilet stands in the middle, its bowl full of murky,
//              clogged water; a red rubber plunger leans on the floor on the left.
// The trick:   carry the plunger over the toilet: above the bowl it snaps onto the bowl's
//              axis and drops in. From then on it only moves up and down: press it again and
//              plunge, lifting it and letting it drop (or pushing it down) into the bowl.
//              The fourth plunge unclogs the toilet (its water runs clear with a splash)
//              and flings the plunger away; a star shows over the toilet: tap it to win.
// Objects:     "plunger" (GS33, a dynamic body that never turns), "bowl" (tag "win", one
//              static collider inside the bowl, on the x = 0 axis), "toilet.side.0/1" (the
//              china either side of it), "toilet" / "toilet.front" (decor, the front drawn
//              over the plunger's cup), "water.clean" (decor over the murky water, shown
//              when the toilet is unclogged), "btn.win" (GS33Win, the star, hidden until 0.2 s
//              after the fourth plunge), "ground", "wall.left", "wall.right" (static
//              scenery; no ceiling, so the flung plunger flies off).
//
// Physics: the plunger chases the finger at 10 world units per second while carried
// (levels/drag/drag_step.h); seated, it follows the finger's height only, at the same
// speed. Let go, it falls under gravity.
#include <cmath>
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

constexpr float kWaterTop = -0.3f;   // world y of the water inside the bowl, under its rim

// The plunger: free (phase 0), seated and plunging (1 to 4), flung (5 on).
class GS33 : public eng::Component {
public:
    static constexpr eng::Vec3 kSeat{0, 2, 0};   // within 1 of it, a carried plunger is seated
    static constexpr int kFlung = 5;
    float mSpeed = 10;                  // chase speed, world units per second
    eng::Vec3 v3_Offer;                 // grab offset, world units
    eng::Body* mRigid = nullptr;
    eng::GameObject* mWin = nullptr;    // the star, authored hidden
    eng::GameObject* mClean = nullptr;  // the clear water, shown once unclogged
    eng::Template mSplash;              // the splash as it clears
    bool isTouch = false;               // a plunging drag is under way
    int inS = 0;

    void awake() override { defineOp("showWin", [this] { showWin(); }); }

    void start() override {
        isTouch = false;
        inS = 0;
    }

    void pointerDown() override {
        if (!level::playing() || inS >= kFlung) return;
        v3_Offer = drag::grabOffset(gameObject());
        if (inS >= 1) isTouch = true;
    }

    void drag() override {
        if (!level::playing()) return;
        if (inS == 0) {
            drag::step({.speed = mSpeed, .chaseRadius = 0.4f, .stopRadius = 0.2f}, *mRigid, gameObject(), v3_Offer);
            eng::Vec3 p = gameObject().position();
            if (eng::distance(p, {kSeat.x, kSeat.y, p.z}) < 1) {
                seat();
                mRigid->setGravityScale(1);
            }
        } else if (inS < kFlung && isTouch) {
            // Seated: straight up and down under the finger, with no floor.
            eng::Vec3 p = gameObject().position();
            eng::Vec3 target{p.x, drag::pointerWorld(gameObject()).y + v3_Offer.y, p.z};
            float d = eng::distance(p, target);
            if (d > 0.4f) {
                mRigid->setVelocity(eng::normalized(target - p).xy() * mSpeed);
                mRigid->setGravityScale(0);
            } else if (d < 0.2f) {
                mRigid->setVelocity({0, 0});
            }
        }
    }

    void pointerUp() override {
        if (inS >= kFlung) return;
        mRigid->setVelocity({0, 0});
        mRigid->setGravityScale(1);
        isTouch = false;
    }

    void contactEnter(eng::GameObject& other) override {
        if (other.tag != ControlGames::TAG_WIN) return;
        if (inS == 0) {
            seat();
            return;
        }
        ++inS;
        level::clip0();
        // From the fourth plunge on, and only once: a stray extra contact report can never
        // leave the toilet clogged.
        if (inS >= kFlung && !mWin->activeSelf() && !isInvoking("showWin")) {
            mRigid->setGravityScale(5);
            isTouch = false;
            mRigid->setVelocity({6, 24});
            invoke("showWin", 0.2f);
            mClean->setActive(true);
            gameObject().owner().instantiate(mSplash, {0, kWaterTop, 0}, 0, nullptr, "splash");
        }
    }

    void showWin() { mWin->setActive(true); }

private:
    // Onto the bowl's axis, at its height, standing still.
    void seat() {
        inS = 1;
        mRigid->setVelocity({0, 0});
        eng::Vec3 p = gameObject().position();
        gameObject().setPosition({0, p.y, p.z});
    }
};

// ---- sounds: clip 0 is the plunger's wet "thwop"; no clip 1.
eng::ClipPtr plungeClip() {
    using namespace eng::synth;
    Sound s = tone(Voice{.wave = Wave::Sine, .env = {.attack = 0.004f, .decay = 0.22f}}, 180, 0.2f, 60);
    mixAt(s, lowPass(tone(Voice{.wave = Wave::Noise, .env = {.attack = 0.002f, .decay = 0.15f}, .seed = 33}, 0, 0.14f),
                     1400, 300), 0.01f, 0.7f);
    mixAt(s, tone(Voice{.wave = Wave::Triangle, .env = {.attack = 0.002f, .decay = 0.08f}}, 420, 0.06f, 700), 0.12f, 0.35f);
    return toClip(fadedOut(s, 0.05f), "gs33.plunge");
}

// ---- scene (world units)
constexpr float kFloorTop = -2.5f;
constexpr eng::Vec2 kToiletAt{0, -0.7f};
constexpr eng::Vec2 kToiletSize{3.2f, 3.6f};
constexpr eng::Vec2 kPlungerSize{1.0f, 2.6f};

// Clear water thrown up out of the bowl as it unclogs.
eng::Template splash() {
    return [](eng::GameObject& o) {
        o.add<eng::ParticleBurst>(eng::BurstDef{.count = 30, .duration = 0.15f, .lifetime = {0.5f, 0.9f},
                                                .speed = {2.5f, 5}, .size = {0.12f, 0.26f}, .gravity = -9,
                                                .spreadDegrees = 70, .direction = 90,
                                                .colors = {eng::Color::rgb(0x7cc8ec), eng::Color::rgb(0x4aa3df),
                                                           eng::Color::white()}});
    };
}

void build(eng::Engine& e) {
    level::build(e, plungeClip, nullptr, eng::Color::rgb(0xd7eef2));
    drag::sprite(e, "bathroom", {0, 0}, {19.2f, 10.8f}, "i/33_bathroom");
    drag::floorAndWalls(e, kFloorTop);

    drag::sprite(e, "toilet", kToiletAt, kToiletSize, "i/33_toilet");
    // The bowl's one collider, on the x = 0 axis below (0, 2), from the floor up to the murky
    // water inside the rim. The toilet's china sides stand as high on either side of it, so
    // the plunger can only reach the water from above, never snap onto the axis from inside.
    eng::GameObject& bowl = drag::solid(e, "bowl", {0, kWaterTop - 1.1f}, {2.0f, 2.2f});
    for (int side = 0; side < 2; ++side)
        drag::solid(e, "toilet.side." + std::to_string(side), {side ? 1.3f : -1.3f, kWaterTop - 1.1f}, {0.6f, 2.2f});
    bowl.tag = ControlGames::TAG_WIN;

    eng::GameObject& clean = drag::sprite(e, "water.clean", kToiletAt, kToiletSize, "i/33_water_clean");
    clean.setActive(false);

    eng::GameObject& star = drag::sprite(e, level::kWin, {0, 2.6f}, {1.6f, 1.6f}, "emoji:🌟");
    star.add<eng::BoxCollider>(eng::Vec2{1.5f, 1.5f}, true);
    star.add<GS33Win>();
    star.setActive(false);

    eng::GameObject& plunger = drag::sprite(e, "plunger", {-5, kFloorTop + kPlungerSize.y / 2}, kPlungerSize,
                                            "i/33_plunger");
    plunger.add<eng::BoxCollider>(eng::Vec2{0.92f, kPlungerSize.y});
    auto* gs = plunger.add<GS33>();
    gs->mRigid = plunger.add<eng::Body>(eng::BodyDef{.density = 1, .friction = 0.5f, .fixedRotation = true});
    gs->mSpeed = 10;
    gs->mWin = &star;
    gs->mClean = &clean;
    gs->mSplash = splash();

    drag::sprite(e, "toilet.front", kToiletAt, kToiletSize, "i/33_toilet_front");
}

// ---- walkthrough: carry the plunger over the bowl until it snaps onto it and let go; then
//      lift it and let it drop into the bowl until it flies off, and tap the star.
void solve(level::Player& p) {
    eng::Vec2 at = p.obj("plunger").position().xy();
    p.press("plunger");
    for (eng::Vec2 w : {eng::Vec2{at.x, 2}, eng::Vec2{-2, 2}, eng::Vec2{0, 2}}) {
        p.pointerMove(p.screenOfWorld(w));
        p.until([&] { return std::fabs(p.obj("plunger").position().x) < 1e-3f; }, 0.6f);
    }
    p.release();
    for (int plunge = 0; plunge < 6 && !p.obj(level::kWin).activeSelf(); ++plunge) {
        p.seconds(0.8f);
        if (std::fabs(p.obj("plunger").position().x) > 1e-3f) break;   // flung
        eng::Vec2 from = p.obj("plunger").position().xy();
        p.press("plunger");
        p.pointerMove(p.screenOfWorld(from + eng::Vec2{0, 1.5f}));
        p.seconds(0.4f);
        p.release();
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 2);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs33{.scene = 33, .build = build, .solve = solve};
