// Level 2 — scene GS2: the chains in the harbour.
//
// The picture: a wooden beam with four pulleys at the top; from each pulley a chain runs
//              down into the sea at sunset. Whatever hangs on their hooks is under water.
// The trick:   pull the chains up one by one (each sinks back once let go); one of them
//              brings a crown up out of the water. Tap the crown while it is up to win.
// Objects:     "chain.0" … "chain.3" (GS2Object, pulled by dragging up; the four parents
//              the crown may hang under), "chain.N/hook" (decor), "btn.win" (the crown,
//              GS2.btnWin, moved under a random chain at start), "sea" (the water: it takes
//              the presses on whatever is under it), "beam" (decor), "GS2" (the level script).
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The level script: hangs the crown on one of the chains, and wins when it is pressed.
class GS2 : public eng::Component {
public:
    std::vector<eng::GameObject*> arrParent;   // the chains the crown may hang under
    eng::GameObject* m = nullptr;              // the crown

    void start() override {
        int k = eng::random().range(0, 4);     // 0 to 3, each equally likely
        m->setParent(arrParent[size_t(k)]);    // keeps its offset inside the new parent
    }

    void btnWin() {
        if (level::playing()) level::win();
    }
};

// A chain: follows the finger upwards only, and sinks back to its resting height once let go.
class GS2Object : public eng::Component {
public:
    static constexpr float kStartSpeed = -10;  // canvas units per second, at every press
    static constexpr float kPull = 300;        // canvas units per second squared, downwards
    float mSpeed = kStartSpeed;                // while sinking back
    eng::GameObject* mRT = nullptr;
    float yMin = 0;                            // resting height, canvas units
    bool isMove = false;                       // a drag is under way
    bool isActive = false;                     // off its resting height
    eng::Vec2 posBegin;                        // anchored position when the drag began
    eng::Vec3 posTouchBegin;                   // pointer, world units, when the drag began
    eng::Vec3 posTouchOld;                     // highest pointer so far, screen pixels

    void start() override {
        isMove = false;
        isActive = false;
        yMin = mRT->anchoredPosition().y;
    }

    void pointerDown() override {
        if (!level::playing()) return;
        level::clip0();
        mSpeed = kStartSpeed;
        isMove = true;
        isActive = true;
        posBegin = mRT->anchoredPosition();
        eng::Vec2 screen = eng::pointer().screen;
        posTouchBegin = {eng::engine().screenToWorld(screen), 0};
        posTouchOld = {screen, 0};
    }

    void drag() override {
        if (!level::playing() || !isMove) return;
        eng::Vec2 screen = eng::pointer().screen;
        if (!(screen.y > posTouchOld.y)) return;
        posTouchOld = {screen, 0};
        float dy = eng::engine().screenToWorld(screen).y - posTouchBegin.y;
        mRT->setAnchoredPosition(posBegin + eng::Vec2{0, level::toCanvas({0, dy}).y});
    }

    void pointerUp() override {
        if (!level::playing()) return;
        level::click();
        isMove = false;
    }

    void update() override {
        if (!level::playing() || isMove || !isActive) return;
        float dt = eng::time().dt;
        eng::Vec2 p = mRT->anchoredPosition();
        float y = p.y + mSpeed * dt;
        mSpeed -= kPull * dt;
        if (y < yMin) {
            y = yMin;
            isActive = false;
        }
        mRT->setAnchoredPosition({p.x, y});
    }
};

// ---- sounds: clip 0 is the rattle of a chain being grabbed; no clip 1.
eng::ClipPtr rattleClip() {
    using namespace eng::synth;
    Voice link{.wave = Wave::Triangle, .env = {.attack = 0.001f, .decay = 0.05f}, .gain = 0.6f};
    Sound s = play(link, {{0.0f, float(note("E6")), 0.03f}, {0.05f, float(note("C6")), 0.03f},
                          {0.11f, float(note("G6")), 0.03f}, {0.16f, float(note("D6")), 0.03f},
                          {0.22f, float(note("F6")), 0.03f}});
    Voice clank{.wave = Wave::Noise, .env = {.attack = 0.001f, .decay = 0.04f}, .gain = 0.5f, .seed = 2};
    mixAt(s, highPass(play(clank, {{0.0f, 0, 0.03f}, {0.11f, 0, 0.03f}, {0.22f, 0, 0.03f}}), 2500), 0);
    return toClip(s, "gs2.rattle");
}

// ---- scene (canvas units)
constexpr float kChainX[] = {-570, -190, 190, 570};   // under the beam's pulleys
constexpr float kChainRest = 80;                      // the chains' centres; bottoms at -200
constexpr eng::Vec2 kChainSize{70, 560};
constexpr eng::Vec2 kCrownAt{0, -360};                // below a hook, under water at rest

eng::GameObject& chain(eng::Engine& e, int i) {
    eng::GameObject& c = widgets::image(e, nullptr, "chain." + std::to_string(i), {kChainX[i], kChainRest},
                                        kChainSize, "i/2_chain");
    c.add<eng::BoxCollider>(level::toWorld(kChainSize));
    c.add<GS2Object>()->mRT = &c;
    widgets::picture(e, &c, "hook", {4, -305}, {80, 100}, "i/2_hook");
    return c;
}

void build(eng::Engine& e) {
    level::build(e, rattleClip, nullptr, eng::Color::rgb(0xffe9c4));
    widgets::picture(e, nullptr, "sky", {0, 0}, {1920, 1080}, "i/2_sky").rect().stretch = true;

    auto* gs = e.create("GS2").add<GS2>();
    for (int i = 0; i < 4; ++i) gs->arrParent.push_back(&chain(e, i));
    // Authored on the first chain; the level script moves it at start.
    eng::GameObject& crown = widgets::button(e, gs->arrParent[0], level::kWin, kCrownAt, {150, 150}, "emoji:👑");
    crown.get<eng::Button>()->bind(gs, &GS2::btnWin);
    gs->m = &crown;

    // The sea hides what hangs below the surface, and takes the presses aimed at it down to
    // the depth the hooks hang at (the strip of the banner below stays clear).
    widgets::picture(e, nullptr, "sea.picture", {0, -320}, {1920, 440}, "i/2_sea");
    widgets::image(e, nullptr, "sea", {0, -260}, {1920, 300}, "", eng::Color::clear());
    widgets::picture(e, nullptr, "beam", {0, 360}, {1920, 120}, "i/2_beam");
}

// ---- walkthrough: pull each chain in turn, as a player would, until the crown comes up out
//      of the water; let go and tap the crown while it sinks back.
void solve(level::Player& p) {
    for (int i = 0; i < 4; ++i) {
        const std::string name = "chain." + std::to_string(i);
        eng::Vec2 from = p.screenOf(name);
        p.press(name);
        for (int step = 1; step <= 8; ++step) {
            p.pointerMove(p.screenOfWorld(p.engine().screenToWorld(from) + eng::Vec2{0, 0.5f * float(step)}));
            p.frames(2);
        }
        p.release();
        if (p.engine().hitTest(p.screenOf(level::kWin)) == &p.obj(level::kWin)) {
            p.tap(level::kWin);
            return;
        }
        p.until([&] { return !p.script<GS2Object>(name).isActive; }, 3);
    }
}

}  // namespace

const level::Definition levels::gs2{.scene = 2, .build = build, .solve = solve};
