// Level 9 — scene GS9: bombs in order.
//
// The picture: nine numbered bombs (1 to 9) with lit fuses race around a hazard-striped
//              field and bounce off its edges.
// The trick:   tap them strictly in their numbered order; a bomb tapped out of turn sets off
//              every bomb that is left and the level is lost. The last one leaves the win
//              button where it went off.
// Objects:     "field" (the bombs' parent), "bomb.0" … "bomb.8" (buttons, btnBomb(index),
//              labelled 1 … 9, each with a body and a GS9Bomb), "btn.win" (win button, a
//              child of "field", hidden until bomb 8 goes off), "GS9" (the level script).
//
// The bombs are built from 8 down to 0, so the next bomb due is always drawn above the ones
// still waiting: a player who aims at it never sets off another bomb by overlap.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

// The level script: counts the right presses and settles the outcome.
class GS9 : public eng::Component {
public:
    static constexpr int kLast = 8;     // index of the last bomb; the count is kLast + 1
    // Authored.
    std::vector<eng::GameObject*> arrBomb;   // the bombs, in the order they must be pressed
    eng::Template mBombExplo;                // what goes off where a bomb was
    eng::GameObject* mBtnWin = nullptr;      // the win button; shares the bombs' parent
    // Set by code: the bomb due next, 0 at start and 9 once all have gone.
    int inBomb = 0;

    void start() override {
        inBomb = 0;
        if (mBtnWin) mBtnWin->setActive(false);
    }

    // Bound to the bomb buttons, each passing its own index.
    void btnBomb(int inB) {
        // Only while playing: a wrong press under an open panel would hide every bomb while
        // the loss it reports is ignored, leaving the level with nothing to press.
        if (!level::playing()) return;
        if (inBomb > kLast) return;
        level::clip0();
        if (inB == inBomb) {
            blowUp(inB);
            ++inBomb;
            if (inB == kLast && mBtnWin) {
                mBtnWin->setActive(true);
                if (eng::GameObject* last = bomb(kLast)) mBtnWin->setAnchoredPosition(last->anchoredPosition());
            }
            return;
        }
        for (int i = inBomb; i <= kLast; ++i) blowUp(i);
        level::lose();
    }

    // Bound to mBtnWin.
    void btnWin() {
        level::win();
    }

private:
    eng::GameObject* bomb(int i) const {
        return i >= 0 && i < int(arrBomb.size()) ? arrBomb[size_t(i)] : nullptr;
    }
    void blowUp(int i) {
        eng::GameObject* b = bomb(i);
        if (!b) return;
        b->setActive(false);
        if (mBombExplo) gameObject().owner().instantiate(mBombExplo, b->position(), 0, nullptr, "explo");
    }
};

// One bomb: keeps its speed and bounces inside the bounds of its anchored position.
class GS9Bomb : public eng::Component {
public:
    // Authored.
    eng::Body* mR = nullptr;            // world units per second
    eng::GameObject* mRT = nullptr;     // the bomb's rectangle, tested against the bounds
    // Set by code.
    float timeUpdate = 0;               // seconds until the speed is next renewed
    float mSpeed = 0;                   // world units per second
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;   // canvas units

    void start() override {
        timeUpdate = 0;
        mSpeed = 8;
        xMin = -500;
        xMax = 500;
        yMin = -160;
        yMax = 160;
        int a = eng::random().range(-2, 2), b = eng::random().range(-2, 2);
        if (mR) mR->setVelocity({float(a), float(b)});
    }

    void update() override {
        if (!mR || !mRT) return;
        timeUpdate -= eng::time().dt;
        if (timeUpdate <= 0) {
            timeUpdate = 0.4f;
            // A bomb that drew (0, 0) has no direction and stays where it is.
            mR->setVelocity(atSpeed(mR->velocity()));
        }
        eng::Vec2 p = mRT->anchoredPosition(), v = mR->velocity();
        if (p.x < float(xMin)) {
            if (v.x < 0) mR->setVelocity(atSpeed({-v.x, v.y}));
        } else if (p.x > float(xMax)) {
            if (v.x > 0) mR->setVelocity(atSpeed({-v.x, v.y}));
        } else if (p.y < float(yMin)) {
            if (v.y < 0) mR->setVelocity(atSpeed({v.x, -v.y}));
        } else if (p.y > float(yMax)) {
            if (v.y > 0) mR->setVelocity(atSpeed({v.x, -v.y}));
        }
    }

private:
    // The direction of v (none for a zero vector) at the bomb's speed.
    eng::Vec2 atSpeed(eng::Vec2 v) const { return eng::normalized(v) * mSpeed; }
};

// ---- sounds: clip 0 is the blast of a bomb; the level plays no clip 1.
eng::ClipPtr boomClip() {
    using namespace eng::synth;
    Voice blast{.wave = Wave::Noise, .env = {.attack = 0.002f, .decay = 0.45f, .release = 0.08f}, .seed = 9};
    Sound s = lowPass(lowPass(tone(blast, 0, 0.35f), 3200, 180), 2400, 160);
    Voice thump{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = 0.35f, .release = 0.06f}, .gain = 0.9f};
    mixAt(s, tone(thump, 120, 0.3f, 38), 0);
    return toClip(highPass(s, 30), "gs9.boom");
}

// ---- scene
constexpr eng::Vec2 kFieldAt{0, -70};     // canvas units
constexpr eng::Vec2 kFieldSize{1260, 560};
constexpr float kBombSize = 150;
constexpr float kWinSize = 170;
// Where bomb i starts, in the field (canvas units): two staggered rows, out of number order.
constexpr eng::Vec2 kStart[9] = {{110, -100}, {-440, 100}, {0, 100},    {-330, -100}, {440, 100},
                                 {330, -100}, {-220, 100}, {-110, -100}, {220, 100}};

void build(eng::Engine& e) {
    level::build(e, boomClip, nullptr, eng::Color::rgb(0xcfe8f3));

    eng::GameObject& field = widgets::picture(e, nullptr, "field", kFieldAt, kFieldSize, "i/9_field");

    eng::GameObject& script = e.create("GS9");
    auto* gs = script.add<GS9>();
    gs->mBombExplo = marks::explosion({.size = 2.2f, .flash = 0.4f, .sparks = 26, .sparkSpeed = {2.5f, 6},
                                        .sparkLife = {0.35f, 0.7f}, .sparkSize = {0.1f, 0.24f}, .gravity = -3,
                                        .colors = {pal::yellow, pal::orange, pal::red, pal::grey}});
    gs->arrBomb.resize(9);
    for (int i = 8; i >= 0; --i) {
        eng::GameObject& b = widgets::image(e, &field, "bomb." + std::to_string(i), kStart[i],
                                            {kBombSize, kBombSize}, "i/9_bomb");
        b.add<eng::Button>()->bind(gs, &GS9::btnBomb, i);
        auto* body = b.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .fixedRotation = true});
        auto* drift = b.add<GS9Bomb>();
        drift->mR = body;
        drift->mRT = &b;
        // The number sits on the cream disc of the sprite, a little left of and below centre,
        // as large as the disc holds: it is read on the move.
        widgets::label(e, &b, "label", {-6, -14}, {84, 84}, std::to_string(i + 1), 66, pal::ink);
        // A bomb goes off as the finger lands: at its speed, the finger would lift elsewhere.
        level::clickOnPress(b);
        gs->arrBomb[size_t(i)] = &b;
    }

    eng::GameObject& win = widgets::image(e, &field, "btn.win", {0, 0}, {kWinSize, kWinSize}, "i/9_win");
    win.add<eng::Button>()->bind(gs, &GS9::btnWin);
    gs->mBtnWin = &win;
}

// ---- walkthrough

// Presses bomb `name` where it is now. It waits for a frame in which the aim, the bomb's
// centre led by a frame and a half of its motion, is on the bomb and clear of every bomb
// drawn above it, then taps at the aim: the press and the release, a frame apart, both fall
// on the moving bomb and on nothing else. True when the bomb went off.
bool tapDrifting(level::Player& p, const std::string& name) {
    eng::Engine& e = p.engine();
    eng::GameObject& bomb = p.obj(name);
    auto* body = bomb.get<eng::Body>();
    auto aim = [&] {
        float lead = 1.5f * std::max(e.time().dt, 1.f / 60.f);
        return p.screenOfWorld(e.screenToWorld(p.screenOf(name)) + body->velocity() * lead);
    };
    auto clear = [&](eng::Vec2 at) {
        float reach = (kBombSize / 2 + 40) * e.viewport().pixelsPerCanvasUnit;
        const auto& all = bomb.parent()->children();
        for (auto it = std::find(all.begin(), all.end(), &bomb) + 1; it < all.end(); ++it) {
            if (!(*it)->activeSelf() || (*it)->name.rfind("bomb.", 0) != 0) continue;
            eng::Vec2 d = e.screenPointOf(**it) - at;
            if (std::fabs(d.x) < reach && std::fabs(d.y) < reach) return false;
        }
        return true;
    };
    for (int tries = 0; tries < 20 && bomb.activeSelf(); ++tries) {
        if (!p.until([&] { return e.hitTest(aim()) == &bomb && clear(aim()); }, 5)) return false;
        p.tapAt(aim());
    }
    return !bomb.activeSelf();
}

void solve(level::Player& p) {
    for (int i = 0; i <= GS9::kLast; ++i)
        if (!tapDrifting(p, "bomb." + std::to_string(i))) return;
    p.until([&] { return p.obj("btn.win").activeInHierarchy(); }, 1);
    p.seconds(1);   // the blast clears off the win button, as a player would wait for
    p.tap("btn.win");
}

// The tempting wrong move: going for bomb 2 before bomb 1.
void lose(level::Player& p) { tapDrifting(p, "bomb.1"); }

}  // namespace

const level::Definition levels::gs9{.scene = 9, .build = build, .solve = solve, .lose = lose};
