// Level 6 — scene GS6: the train.
//
// The picture: a train waiting at a little station.
// The trick:   touch the train: it rolls off to the right and uncovers the smiling star that
//              stood on the platform behind it; tap the star.
// Objects:     "train" (button, GS6.btnTrainMove; a body that rides the rails, and while it
//              stands there it takes every press over the star), "btn.win" (the star,
//              GS6.btnWin, behind the train), "GS6".
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// Sends the train off to the right through the physics, and cuts its sound one second
// after it started.
class GS6 : public eng::Component {
public:
    eng::Body* mR = nullptr;  // the train's body

    static constexpr eng::Vec2 kPush{3, 0};  // world units per second

    void start() override { timeUpdate = 0; }

    void update() override {
        if (timeUpdate <= 0) return;
        timeUpdate -= eng::time().dt;
        if (timeUpdate <= 0) level::stopClip();
    }

    void btnTrainMove() {
        if (timeUpdate <= 0) {
            timeUpdate += 1;
            level::clip0();
        }
        if (mR) mR->setVelocity(kPush);
    }

    void btnWin() {
        level::win();
    }

private:
    float timeUpdate = 0;  // seconds left until the train sound is cut
};

// The train's own button marker; it does nothing.
class GS6Button : public eng::Component {};

// ---- sounds: clip 0 is the whistle and the chugging as the train pulls away; it runs
//      longer than a second, and the level cuts it at one. The level has no clip 1.
eng::ClipPtr trainClip() {
    using namespace eng::synth;
    Voice whistle{.wave = Wave::Square, .env = {.attack = 0.03f, .decay = 0.2f, .sustain = 0.8f, .release = 0.12f},
                  .gain = 0.35f, .hardness = 2};
    Sound s = play(whistle, {{0, float(note("F#5")), 0.42f}, {0, float(note("A5")), 0.42f}});
    Voice steam{.wave = Wave::Noise, .env = {.attack = 0.004f, .decay = 0.12f, .release = 0.04f}};
    for (int i = 0; i < 8; ++i) {
        float at = 0.12f + 0.2f * float(i);
        Voice puff = steam;
        puff.seed = 11 + uint32_t(i);
        Sound chug = highPass(lowPass(tone(puff, 0, 0.1f), 1400), 150);
        mixAt(s, chug, at, i % 2 ? 0.45f : 0.7f);
    }
    return toClip(fadedOut(s, 0.2f), "train");
}

// ---- scene (canvas units). The rails run at y -338; the train stands at x -620..380.
void build(eng::Engine& e) {
    using namespace widgets;
    level::build(e, trainClip, nullptr, eng::Color::rgb(0xbfe6f5));

    widgets::picture(e, nullptr, "cloud.0", {-800, 250}, {240, 120}, "i/6_cloud");
    widgets::picture(e, nullptr, "cloud.1", {790, 300}, {200, 100}, "i/6_cloud");
    widgets::picture(e, nullptr, "station", {0, 40}, {1400, 560}, "i/6_station");
    widgets::picture(e, nullptr, "platform", {0, -289}, {1920, 110}, "i/6_platform");
    widgets::picture(e, nullptr, "ground", {0, -460}, {1920, 160}, "", palette::green);
    widgets::picture(e, nullptr, "gravel", {0, -362}, {1920, 56}, "", eng::Color::rgb(0xc9b48f));
    widgets::picture(e, nullptr, "rails", {0, -360}, {1920, 60}, "i/6_rails");

    eng::GameObject& win = button(e, nullptr, "btn.win", {-375, -155}, {170, 170}, "i/6_star");

    eng::GameObject& train = button(e, nullptr, "train", {-120, -170}, {1000, 340}, "i/6_train");
    train.add<GS6Button>();
    train.add<eng::BoxCollider>(eng::Vec2{10, 3.4f});
    // The rails carry it: no gravity, nothing slows it.
    auto* body = train.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .friction = 0, .fixedRotation = true});

    eng::GameObject& script = e.create("GS6");
    auto* gs = script.add<GS6>();
    gs->mR = body;
    train.get<eng::Button>()->bind(gs, &GS6::btnTrainMove);
    win.get<eng::Button>()->bind(gs, &GS6::btnWin);
}

// ---- walkthrough: touch the train, wait until it has rolled clear of the star, tap it.
void solve(level::Player& p) {
    p.tap("train");
    eng::GameObject& star = p.obj("btn.win");
    p.until([&] { return p.engine().hitTest(p.screenOf("btn.win")) == &star; }, 4);
    p.tap("btn.win");
}

}  // namespace

const level::Definition levels::gs6{.scene = 6, .build = build, .solve = solve, .lose = {}};
