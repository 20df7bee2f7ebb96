// Level 35 — scene GS36: the wheel.
//
// The picture: a fairground wheel of six coloured slots, each with a round lamp, under a
//              red pointer; two of the lamps are lit. Left of it an orange button turns the
//              wheel clockwise ("2"), right of it a blue one anticlockwise ("3"); a gold star
//              button waits at the top right.
// The trick:   the wheel only turns two slots back or three slots on, and the lamp that
//              stops under the pointer flips on or off. Plan the turns so that every lamp
//              ends up lit; the wheel then turns home to its first slot and the star, faded
//              until then, lights up and takes the win.
// Objects:     "wheel" (GS36.mRT), "lamp.<i>" (lit lamp i, arrImg[i], under "wheel"; the
//              unlit glass "glass.<i>" beneath it), "pointer" (decor), "btn.back" (btnSub),
//              "btn.forward" (btnAdd), "btn.win" (buttonWin), "GS36" (the level script).
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The wheel's slots are 60 degrees apart, and the angle 0 is the wheel at slot 1.
class GS36 : public eng::Component {
public:
    // Authored.
    eng::GameObject* mRT = nullptr;        // the wheel
    int inValSel = 1;                      // the slot at the pointer, 0..5
    float varAngle = 0;                    // degrees; kept at 60 x (inValSel - 1), mod 360
    std::vector<eng::Image*> arrImg;       // the lit lamps; lamp i belongs to slot i
    std::vector<bool> arrValue;            // which lamps are on
    // Set by code.
    float varAngleTarget = 0;              // degrees, where the current turn ends
    float timeUpdate = 0;                  // seconds left of the current turn
    float mSpeed = 0;                      // degrees per second
    bool isCanWin = false;

    void start() override {
        isCanWin = false;
        timeUpdate = 0;
        for (size_t i = 0; i < arrImg.size(); ++i) arrImg[i]->gameObject().setActive(arrValue[i]);
    }

    void update() override {
        if (timeUpdate <= 0) return;
        const float dt = eng::time().dt;
        timeUpdate -= dt;
        varAngle += mSpeed * dt;
        if (timeUpdate <= 0) {
            timeUpdate = 0;
            varAngle = varAngleTarget;
            if (!isCanWin) {
                arrValue[size_t(inValSel)] = !arrValue[size_t(inValSel)];
                arrImg[size_t(inValSel)]->gameObject().setActive(arrValue[size_t(inValSel)]);
                isCanWin = true;
                for (bool on : arrValue) isCanWin = isCanWin && on;
            }
            // Once every lamp is on the wheel goes home; at slot 1 this does nothing.
            if (isCanWin) closingTurn();
        }
        mRT->setLocalRotation(varAngle);
    }

    // Bound to the orange button: two slots back.
    void btnSub() { turn(-120, -2); }
    // Bound to the blue button: three slots on.
    void btnAdd() { turn(180, 3); }

    void buttonWin() {
        if (isCanWin) level::win();
    }

private:
    void turn(float degrees, int slots) {
        if (isCanWin) return;
        level::clip0();
        if (timeUpdate > 0) return;
        timeUpdate = 1;
        mSpeed = degrees;
        inValSel = (inValSel + slots + 6) % 6;
        varAngleTarget = varAngle + degrees;
    }

    void closingTurn() {
        if (inValSel == 1) return;
        mSpeed = 60.f * float(1 - inValSel);
        inValSel = 1;
        varAngleTarget = 0;
        timeUpdate = 1;
    }
};

// The star stands faded while the wheel is unsolved and lights up once every lamp is on.
class StarLight : public eng::Component {
public:
    const GS36* gs = nullptr;
    eng::Image* img = nullptr;
    void update() override {
        if (gs && img) img->color = gs->isCanWin ? eng::Color::white() : eng::Color{1, 1, 1, 0.45f};
    }
};

// ---- sounds: clip 0 is the wheel's ratchet as it turns; the level has no clip 1.
eng::ClipPtr ratchetClip() {
    using namespace eng::synth;
    Sound s = fromClip(*knock(820, 6));
    mixAt(s, fromClip(*whoosh(0.9f, 1800)), 0, 0.35f);
    return toClip(lowPass(s, 6000), "gs36.ratchet");
}

// ---- scene (canvas units)
constexpr eng::Vec2 kWheelAt{0, -60};
constexpr float kWheelSize = 620;
constexpr float kLampRadius = 205;     // from the hub to a lamp's centre
constexpr int kStartSlot = 1;          // at the pointer, so the wheel starts at angle 0
constexpr std::array<bool, 6> kStartLamps{false, false, true, true, false, false};

// Lamp i sits on its slot: slot 1 at the top, the others following clockwise.
eng::Vec2 lampAt(int i) {
    float deg = 90.f - 60.f * float(i - 1);
    return eng::rotate({kLampRadius, 0}, deg);
}

void build(eng::Engine& e) {
    level::build(e, ratchetClip, nullptr, eng::Color::rgb(0xfde2c4));
    widgets::picture(e, nullptr, "glow", kWheelAt, {700, 700}, "", eng::Color::rgb(0xfff2dc)).get<eng::Image>()->ellipse = true;

    auto* gs = e.create("GS36").add<GS36>();
    eng::GameObject& wheel = widgets::picture(e, nullptr, "wheel", kWheelAt, {kWheelSize, kWheelSize}, "i/36_wheel");
    for (int i = 0; i < 6; ++i) {
        widgets::picture(e, &wheel, "glass." + std::to_string(i), lampAt(i), {120, 120}, "i/36_lamp_off");
        eng::GameObject& lamp = widgets::picture(e, &wheel, "lamp." + std::to_string(i), lampAt(i), {120, 120}, "i/36_lamp_on");
        gs->arrImg.push_back(lamp.get<eng::Image>());
    }
    widgets::picture(e, nullptr, "pointer", kWheelAt + eng::Vec2{0, kWheelSize / 2 + 22}, {110, 120}, "i/36_pointer");
    gs->mRT = &wheel;
    gs->inValSel = kStartSlot;
    gs->varAngle = 60.f * float(kStartSlot - 1);
    wheel.setLocalRotation(gs->varAngle);
    gs->arrValue.assign(kStartLamps.begin(), kStartLamps.end());

    eng::GameObject& back = widgets::button(e, nullptr, "btn.back", {-620, -150}, {260, 260}, "i/36_btn_back", "2");
    eng::GameObject& forward = widgets::button(e, nullptr, "btn.forward", {620, -150}, {260, 260}, "i/36_btn_forward", "3");
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, {640, 220}, {200, 200}, "i/36_win");
    back.get<eng::Button>()->bind(gs, &GS36::btnSub);
    forward.get<eng::Button>()->bind(gs, &GS36::btnAdd);
    win.get<eng::Button>()->bind(gs, &GS36::buttonWin);
    auto* star = win.add<StarLight>();
    star->gs = gs;
    star->img = win.get<eng::Image>();
}

// ---- walkthrough: a breadth-first search over (slot at the pointer, lamps lit), from what
//      the screen shows: the wheel's angle and which lamps glow.
struct State {
    int slot;
    unsigned lamps;  // bit i: lamp i lit
    bool operator<(const State& o) const { return slot != o.slot ? slot < o.slot : lamps < o.lamps; }
};

std::vector<std::string> turnsToLightAll(State from) {
    const std::string kButton[2] = {"btn.back", "btn.forward"};
    const int kSlots[2] = {-2, 3};
    std::map<State, std::pair<State, int>> came{{from, {from, -1}}};
    std::deque<State> open{from};
    while (!open.empty()) {
        State s = open.front();
        open.pop_front();
        if (s.lamps == 63) {
            std::vector<std::string> presses;
            for (State at = s; came[at].second >= 0; at = came[at].first) presses.insert(presses.begin(), kButton[came[at].second]);
            return presses;
        }
        for (int b = 0; b < 2; ++b) {
            int slot = (s.slot + kSlots[b] + 6) % 6;
            State next{slot, s.lamps ^ (1u << slot)};
            if (came.emplace(next, std::pair{s, b}).second) open.push_back(next);
        }
    }
    return {};
}

void solve(level::Player& p) {
    int turned = int(std::lround(p.obj("wheel").localRotation() / 60));
    State now{((turned + 1) % 6 + 6) % 6, 0};
    for (int i = 0; i < 6; ++i)
        if (p.obj("lamp." + std::to_string(i)).activeSelf()) now.lamps |= 1u << i;
    for (const std::string& button : turnsToLightAll(now)) {
        p.tap(button);
        p.seconds(1.05f);  // one turn takes a second
    }
    p.seconds(1.05f);      // the wheel goes home
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs36{.scene = 36, .build = build, .solve = solve};
