// Level 18 — scene GS18: the fuse.
//
// The picture: a big bomb on the ground with a long rope fuse curling away from it, a spark
//              sitting at the far tip of the fuse.
// The trick:   one tap does not set it off; every tap on the bomb burns one more piece of
//              the fuse (it turns to ash and the spark hops on towards the bomb). Keep
//              tapping until the spark reaches the bomb: it explodes and leaves the win
//              button where it stood.
// Objects:     "bomb" (the level script GS18, pressed on its collider), "fuse" (goes with the
//              bomb) holding "rope.N" (the fuse as laid) and "ash.0" … "ash.7" (its burnt
//              segments, arrObj, tip first), "spark" (mFire), "btn.win" (GS18Win, hidden
//              until the bomb has gone off).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

// The level script, on the bomb: each press burns one segment; the last one sets it off.
class GS18 : public eng::Component {
public:
    // Authored.
    float timeUpdateAmount = 1;             // presses count only while it is above 0
    eng::GameObject* mWin = nullptr;        // the win object, hidden at start
    std::vector<eng::GameObject*> arrObj;   // the burnt segments in burning order, hidden at start
    eng::GameObject* mFire = nullptr;       // the spark, on the next segment to burn
    eng::Template mExplo;                   // what goes off where the bomb was
    // Set by code.
    int inTouch = 0;                        // segments burnt so far
    int numTouch = 0;                       // count of arrObj

    void start() override {
        inTouch = 0;
        numTouch = int(arrObj.size());
        if (mWin) mWin->setActive(false);
        for (auto* s : arrObj) s->setActive(false);
        if (mFire && !arrObj.empty()) mFire->setPosition(arrObj[0]->position());
    }

    void pointerDown() override {
        if (!level::playing() || !(timeUpdateAmount > 0)) return;
        level::click();
        if (inTouch < numTouch) arrObj[size_t(inTouch)]->setActive(true);
        ++inTouch;
        if (inTouch >= numTouch) {
            if (mFire) mFire->setActive(false);
            gameObject().setActive(false);
            if (mExplo) gameObject().owner().instantiate(mExplo, gameObject().position(), 0, nullptr, "explo");
            if (mWin) mWin->setActive(true);
            return;
        }
        if (mFire) mFire->setPosition(arrObj[size_t(inTouch)]->position());
    }
};

// The spark flickers where it sits.
class Flicker : public eng::Component {
public:
    void update() override {
        mClock += eng::time().dt;
        float s = 1 + 0.12f * std::sin(mClock * 22);
        gameObject().setLocalScale({s, s});
        gameObject().rotate(120 * eng::time().dt);
    }
private:
    float mClock = 0;
};

// The fuse goes up with the bomb: once the bomb is gone, so is what is left of its fuse.
class GoesWithBomb : public eng::Component {
public:
    eng::GameObject* bomb = nullptr;
    void update() override {
        if (bomb && !bomb->activeSelf()) gameObject().setActive(false);
    }
};

// ---- sounds: clip 0 is the blast, played by the explosion; the level plays no clip 1.
eng::ClipPtr boomClip() {
    using namespace eng::synth;
    Voice blast{.wave = Wave::Noise, .env = {.attack = 0.002f, .decay = 0.9f, .release = 0.15f}, .seed = 18};
    Sound s = lowPass(lowPass(tone(blast, 0, 0.7f), 2800, 120), 2000, 100);
    Voice thump{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = 0.6f, .release = 0.1f}};
    mixAt(s, tone(thump, 95, 0.55f, 30), 0);
    return toClip(highPass(s, 25), "gs18.boom");
}

// ---- scene
constexpr eng::Vec2 kBombAt{-330, -150};   // canvas units; the bomb sprite is 400 x 400
constexpr float kBombSize = 400;
// The body of the bomb within its sprite, and where the cap lets the fuse out (canvas units
// from the sprite's centre).
constexpr eng::Vec2 kBodyOffset{-14, -26};
constexpr eng::Vec2 kCapOffset{88, 86};
constexpr int kSegments = 8;
constexpr int kPieces = 3;        // rope pieces per segment, so the curve reads smooth
constexpr float kRopeWidth = 30;
// The fuse, a cubic curve from its tip to the cap (canvas units); it leaves the cap along
// the cap's own slant.
constexpr eng::Vec2 kCap{kBombAt.x + kCapOffset.x, kBombAt.y + kCapOffset.y};
constexpr eng::Vec2 kFuse[4] = {{640, 30}, {600, 400}, {kCap.x + 260, kCap.y + 260}, kCap};

eng::Vec2 bezier(float t) {
    float u = 1 - t;
    return kFuse[0] * (u * u * u) + kFuse[1] * (3 * u * u * t) + kFuse[2] * (3 * u * t * t) + kFuse[3] * (t * t * t);
}

// n + 1 points along the fuse, tip first, evenly spaced along its length.
std::vector<eng::Vec2> fusePoints(int n) {
    constexpr int kFine = 600;
    std::vector<eng::Vec2> fine;
    std::vector<float> along{0};
    for (int i = 0; i <= kFine; ++i) {
        fine.push_back(bezier(float(i) / kFine));
        if (i > 0) along.push_back(along.back() + eng::distance(fine[size_t(i)], fine[size_t(i) - 1]));
    }
    std::vector<eng::Vec2> out;
    size_t j = 0;
    for (int k = 0; k <= n; ++k) {
        float want = along.back() * float(k) / float(n);
        while (j + 2 < fine.size() && along[j + 1] < want) ++j;
        float span = along[j + 1] - along[j];
        float f = span > 0 ? std::clamp((want - along[j]) / span, 0.f, 1.f) : 0;
        out.push_back(fine[j] + (fine[j + 1] - fine[j]) * f);
    }
    return out;
}

// One piece of rope from a to b (canvas units, in the parent's space), round-ended so the
// pieces join smoothly.
void ropePiece(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 a, eng::Vec2 b,
               const std::string& sprite) {
    eng::Vec2 d = b - a;
    eng::GameObject& o = widgets::picture(e, parent, name, (a + b) * 0.5f, {d.length() + kRopeWidth * 0.9f, kRopeWidth}, sprite);
    o.setLocalRotation(std::atan2(d.y, d.x) * eng::kRad2Deg);
}

// The fuse, a holder over the whole canvas: the rope laid along it, and over that the burnt
// segments (hidden by the level script), each an empty holder at its segment's middle with
// the ash pieces inside.
std::vector<eng::GameObject*> layFuse(eng::Engine& e, eng::GameObject& fuse) {
    std::vector<eng::Vec2> pts = fusePoints(kSegments * kPieces);
    for (int i = 0; i < kSegments * kPieces; ++i)
        ropePiece(e, &fuse, "rope." + std::to_string(i), pts[size_t(i)], pts[size_t(i) + 1], "i/18_rope");
    std::vector<eng::GameObject*> ash;
    for (int k = 0; k < kSegments; ++k) {
        eng::Vec2 mid = fusePoints(kSegments * 2)[size_t(2 * k + 1)];
        eng::GameObject& seg = e.createUI("ash." + std::to_string(k), {kRopeWidth, kRopeWidth}, &fuse);
        seg.setAnchoredPosition(mid);
        for (int i = 0; i < kPieces; ++i) {
            size_t at = size_t(k * kPieces + i);
            ropePiece(e, &seg, "piece." + std::to_string(i), pts[at] - mid, pts[at + 1] - mid, "i/18_ash");
        }
        ash.push_back(&seg);
    }
    return ash;
}

void build(eng::Engine& e) {
    level::build(e, boomClip, nullptr, eng::Color::rgb(0xf6e7c8));

    widgets::picture(e, nullptr, "ground", {0, -450}, {1920, 180}, "", eng::Color::rgb(0xd9bd8c));

    eng::GameObject& fuse = e.createUI("fuse", {1920, 1080});
    std::vector<eng::GameObject*> ash = layFuse(e, fuse);

    // The bomb lies over the end of the fuse, so the rope runs into its cap.
    eng::GameObject& bomb = widgets::image(e, nullptr, "bomb", kBombAt, {kBombSize, kBombSize}, "i/18_bomb");
    bomb.add<eng::BoxCollider>(eng::Vec2{2.9f, 2.9f})->offset = kBodyOffset / eng::kCanvasPerWorld;
    fuse.add<GoesWithBomb>()->bomb = &bomb;

    eng::GameObject& spark = widgets::picture(e, nullptr, "spark", kFuse[0], {110, 110}, "i/18_spark");
    spark.add<Flicker>();
    e.create("sparks", &spark)
        .add<eng::ParticleBurst>(eng::BurstDef{.count = 8, .duration = 0.25f, .lifetime = {0.25f, 0.45f},
                                               .speed = {1.2f, 2.6f}, .size = {0.06f, 0.13f}, .gravity = -3,
                                               .colors = {pal::yellow, pal::orange, pal::cream}, .looping = true,
                                               .ui = true});

    eng::GameObject& win = widgets::image(e, nullptr, "btn.win", kBombAt + kBodyOffset, {200, 200}, "i/18_win");
    win.add<eng::BoxCollider>(eng::Vec2{2, 2});
    win.add<GS18Win>();

    auto* gs = bomb.add<GS18>();
    gs->timeUpdateAmount = 1;
    gs->mWin = &win;
    gs->arrObj = ash;
    gs->mFire = &spark;
    gs->mExplo = marks::explosion({.size = 5, .flash = 0.5f, .sparks = 60, .sparkSpeed = {3, 9},
                                    .sparkLife = {0.5f, 1.1f}, .sparkSize = {0.15f, 0.4f}, .gravity = -4,
                                    .colors = {pal::yellow, pal::orange, pal::red, pal::grey, pal::ink},
                                    .levelClip0 = true});
}

// ---- walkthrough: tap the bomb until the fuse has burnt down, let the blast clear as a
//      player would, then press the win object.
void solve(level::Player& p) {
    for (int k = 0; k < 50 && p.obj("bomb").activeSelf(); ++k) {
        p.tap("bomb");
        p.frames(6);
    }
    p.until([&] { return p.obj("btn.win").activeInHierarchy(); }, 1);
    p.seconds(1.2f);
    p.tap("btn.win");
}

}  // namespace

const level::Definition levels::gs18{.scene = 18, .build = build, .solve = solve};
