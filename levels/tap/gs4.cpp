// Level 4 — scene GS4: the doorbell.
//
// The picture: a little house whose front door is a closed roller shutter, with a doorbell
//              on the wall beside it.
// The trick:   ring the bell: the shutter rolls up for a moment and a smiling star waits
//              in the hallway behind it; tap the star before the shutter comes down again.
// Objects:     "bell" (button, GS4.btnPlay), "door" (the shutter, GS4.mRT; it takes the
//              hits while it is down), "btn.win" (the star, GS4.btnWin, behind the shutter),
//              "house" (the front wall, drawn over the shutter as it rolls up; takes no hits).
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// Raises the shutter when the bell rings: up at 120 canvas units per second to yMax, a
// 0.2 s pause at the top, down again to yMin. Moves only during play.
class GS4 : public eng::Component {
public:
    eng::GameObject* mRT = nullptr;  // the moving element
    float yMin = 0;                  // anchored y where it comes to rest, canvas units
    float yMax = 0;                  // anchored y where it stops rising, canvas units

    static constexpr float kSpeed = 120;  // canvas units per second
    static constexpr float kHold = 0.2f;  // seconds at the top

    void start() override { inStatus = 0; }

    void update() override {
        if (!level::playing() || !mRT) return;
        const float dt = eng::time().dt;
        float y = mRT->anchoredPosition().y;
        if (inStatus == 1) {
            y += kSpeed * dt;
            if (y > yMax) {
                y = yMax;
                timeDeDay = kHold;
                inStatus = 2;
            }
        } else if (inStatus == 2) {
            timeDeDay -= dt;
            if (timeDeDay <= 0) inStatus = 3;
            return;
        } else if (inStatus == 3) {
            y -= kSpeed * dt;
            if (y < yMin) {
                y = yMin;
                inStatus = 0;
            }
        } else {
            return;
        }
        mRT->setAnchoredPosition({mRT->anchoredPosition().x, y});
    }

    void btnPlay() {
        if (!level::playing()) return;
        level::clip0();
        if (inStatus == 0) inStatus = 1;
    }

    void btnWin() {
        level::click();
        level::win();
    }

private:
    float timeDeDay = 0;  // seconds left at the top
    int inStatus = 0;     // 0 idle, 1 rising, 2 waiting at the top, 3 falling
};

// ---- sounds: clip 0 is the doorbell's two-tone chime; the level has no clip 1.
eng::ClipPtr doorbellClip() {
    using namespace eng::synth;
    Sound s = fromClip(*bell(noteHz("E5"), 1.1f));
    mixAt(s, fromClip(*bell(noteHz("C5"), 1.4f)), 0.42f, 0.9f);
    return toClip(lowPass(s, 7000), "doorbell");
}

// ---- scene (canvas units; the house front spans x -500..500, y -420..340)
constexpr float kDoorRestY = -190;  // the shutter fills the doorway x -150..150, y -420..40
constexpr float kDoorRise = 210;    // how far it rolls up; its top stays behind the roof

void build(eng::Engine& e) {
    using namespace widgets;
    level::build(e, doorbellClip, nullptr, eng::Color::rgb(0xbfe6f5));

    widgets::picture(e, nullptr, "sun", {-760, 280}, {150, 150}, "", palette::yellow).get<eng::Image>()->ellipse = true;
    widgets::picture(e, nullptr, "cloud.0", {660, 270}, {240, 120}, "i/4_cloud");
    widgets::picture(e, nullptr, "cloud.1", {-430, 300}, {180, 90}, "i/4_cloud");
    widgets::picture(e, nullptr, "grass", {0, -480}, {1920, 120}, "", palette::green);
    widgets::picture(e, nullptr, "path", {0, -480}, {340, 120}, "", eng::Color::rgb(0xd9c7a6));
    widgets::picture(e, nullptr, "step", {0, -432}, {380, 28}, "", palette::grey);

    widgets::picture(e, nullptr, "hallway", {0, -190}, {300, 460}, "i/4_inside");
    eng::GameObject& win = button(e, nullptr, "btn.win", {0, -305}, {150, 150}, "i/4_star");

    eng::GameObject& door = image(e, nullptr, "door", {0, kDoorRestY}, {300, 460}, "i/4_shutter");
    widgets::picture(e, nullptr, "house", {0, -40}, {1000, 760}, "i/4_house");
    eng::GameObject& bell = button(e, nullptr, "bell", {232, -196}, {110, 156}, "i/4_bell");

    eng::GameObject& script = e.create("GS4");
    auto* gs = script.add<GS4>();
    gs->mRT = &door;
    gs->yMin = kDoorRestY;
    gs->yMax = kDoorRestY + kDoorRise;
    bell.get<eng::Button>()->bind(gs, &GS4::btnPlay);
    win.get<eng::Button>()->bind(gs, &GS4::btnWin);
}

// ---- walkthrough: ring, wait for the star to come out from under the shutter, tap it.
void solve(level::Player& p) {
    p.tap("bell");
    eng::GameObject& star = p.obj("btn.win");
    p.until([&] { return p.engine().hitTest(p.screenOf("btn.win")) == &star; }, 4);
    p.tap("btn.win");
}

}  // namespace

const level::Definition levels::gs4{.scene = 4, .build = build, .solve = solve, .lose = {}};
