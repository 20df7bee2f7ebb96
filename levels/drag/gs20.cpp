// Level 20 — scene GS20: the hot bath.
//
// The picture: a tiled bathroom with an empty bathtub. Over its right end a spout comes out
//              of the wall, and beside it two levers: a red one marked HOT and a blue one
//              marked COLD.
// The trick:   press the hot-water lever (the cold one does nothing). It tips over; hot
//              water runs into the tub half a second later, steam rises after two seconds,
//              and after five a star fades in over the bath; tap it to win.
// Objects:     "lever.hot" (GS20, on the lever it tips), "lever.cold" (takes a press and
//              does nothing), "water" (the stream and the bath water, hidden until it runs),
//              "steam" (a copy of the steam template, made at the tub's middle),
//              "btn.win" (GS20Win, the star, hidden until it fades in).
#include <algorithm>
#include <string>

#include "engine/synth.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The star: fades in over one second of game time once shown; a press wins at any point.
class GS20Win : public eng::Component {
public:
    float timeUpdate = 0;               // fade-in progress, 0..1

    void start() override { timeUpdate = 0; }

    void update() override {
        if (timeUpdate >= 1) return;
        timeUpdate = std::min(timeUpdate + eng::time().dt, 1.f);
        gameObject().get<eng::SpriteRenderer>()->color = eng::Color{1, 1, 1, timeUpdate};
    }

    void pointerDown() override { level::win(); }
};

// The hot-water lever: its first press, in any game status, starts the bath.
class GS20 : public eng::Component {
public:
    eng::GameObject* mWater = nullptr;  // the running water, hidden as authored
    eng::Template mSmoke;               // the steam
    eng::GameObject* mObjWin = nullptr; // the star, hidden as authored
    bool isWin = false;                 // the lever has been pressed

    void awake() override {
        defineOp("showWater", [this] { showWater(); });
        defineOp("showSmoke", [this] { showSmoke(); });
        defineOp("showWin", [this] { showWin(); });
    }

    void start() override { isWin = false; }

    void pointerDown() override {
        if (isWin) return;
        isWin = true;
        gameObject().setRotation(-30);
        invoke("showWater", 0.5f);
        invoke("showSmoke", 2);
        invoke("showWin", 5);
        level::clip0();
    }

    void showWater() { mWater->setActive(true); }
    void showSmoke() { gameObject().owner().instantiate(mSmoke, {0, 0, 0}, 0, nullptr, "steam"); }
    void showWin() { mObjWin->setActive(true); }
};

// ---- sounds: clip 0 is the lever's clunk and the hot water gushing into the tub; no clip 1.
eng::ClipPtr gushClip() {
    using namespace eng::synth;
    Sound s = fromClip(*knock(260));
    Voice rush{.wave = Wave::Noise, .env = {.attack = 0.25f, .decay = 0, .sustain = 1, .release = 0.5f}, .seed = 20};
    mixAt(s, lowPass(highPass(tone(rush, 0, 1.6f), 300), 2200, 900), 0.45f, 0.7f);
    mixAt(s, fromClip(*splash(0.8f, 20)), 0.5f, 0.5f);
    return toClip(fadedOut(s, 0.3f), "gs20.gush");
}

// ---- scene (world units; the tub's water surface lies just under the origin, where the
//      steam is made)
constexpr eng::Vec2 kHotAt{5.1f, 1.2f};
constexpr eng::Vec2 kColdAt{3.8f, 1.2f};
constexpr eng::Vec2 kLever{0.6f, 1.8f};


// A lever with its plaque above it (the plaque's word is UI text, so it lies over the wall).
eng::GameObject& lever(eng::Engine& e, const std::string& name, eng::Vec2 at, const std::string& word,
                       eng::Color ink) {
    eng::GameObject& l = drag::sprite(e, name, at, kLever, "i/20_lever_" + name.substr(6));
    l.add<eng::BoxCollider>(eng::Vec2{0.6f, 1.8f});
    eng::Vec2 plaque = level::toCanvas(at + eng::Vec2{0, 1.35f});
    widgets::picture(e, nullptr, name + ".plaque", plaque, {120, 52}, "i/20_plaque");
    widgets::label(e, nullptr, name + ".word", plaque, {112, 48}, word, 29, ink);
    return l;
}

// The steam: soft white puffs rising off the bath for as long as the level lasts.
eng::Template steam() {
    return [](eng::GameObject& o) {
        o.add<eng::ParticleBurst>(eng::BurstDef{
            .count = 5, .duration = 0.25f, .lifetime = {1.6f, 2.6f}, .speed = {0.3f, 0.8f}, .size = {0.35f, 0.8f},
            .gravity = 0.35f, .spreadDegrees = 50, .direction = 90,
            .colors = {eng::Color{1, 1, 1, 0.55f}, eng::Color{0.93f, 0.95f, 0.97f, 0.5f}}, .looping = true});
    };
}

void build(eng::Engine& e) {
    level::build(e, gushClip, nullptr, eng::Color::rgb(0xfbe6d6));
    drag::sprite(e, "bathroom", {0, 0}, {19.2f, 10.8f}, "i/20_bathroom");
    drag::sprite(e, "spout", {2.4f, 1.0f}, {2.0f, 0.9f}, "i/20_spout");

    drag::sprite(e, "tub", {0, -1.5f}, {8.4f, 3.4f}, "i/20_tub");
    // The bath water lies in the tub's opening, drawn over it.
    eng::GameObject& water = e.create("water");
    drag::sprite(e, "stream", {1.69f, 0.14f}, {0.34f, 0.9f}, "i/20_stream", &water);
    drag::sprite(e, "bath", {0, -0.28f}, {7.4f, 0.6f}, "i/20_bath_water", &water);
    water.setActive(false);

    eng::GameObject& star = drag::sprite(e, level::kWin, {-1.6f, 2.1f}, {1.7f, 1.7f}, "emoji:⭐");
    star.add<eng::BoxCollider>(eng::Vec2{1.6f, 1.6f}, true);
    star.add<GS20Win>();
    star.get<eng::SpriteRenderer>()->color.a = 0;   // authored clear: its fade starts from nothing
    star.setActive(false);

    eng::GameObject& hot = lever(e, "lever.hot", kHotAt, "HOT", widgets::palette::red);
    lever(e, "lever.cold", kColdAt, "COLD", widgets::palette::blue);
    auto* gs = hot.add<GS20>();
    gs->mWater = &water;
    gs->mSmoke = steam();
    gs->mObjWin = &star;
}

// ---- walkthrough: press the hot lever, wait for the star, tap it.
void solve(level::Player& p) {
    p.tap("lever.hot");
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 6);
    p.seconds(0.3f);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs20{.scene = 20, .build = build, .solve = solve};
