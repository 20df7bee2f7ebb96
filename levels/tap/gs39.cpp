// Level 38 — scene GS39: four lights as directed.
//
// The picture: four round wall lamps, two on the left and two on the right; a pointing
//              hand shows the first, and dashed arrows lead from lamp to lamp: up the left
//              side, across to the bottom right, up the right side.
// The trick:   switch the lamps on in the order the arrows show. The order is only judged
//              once all four are on; a wrong one puts them all out. Right, the arrows give
//              way to a star: tap it, or any lamp.
// Objects:     "lamp.0" … "lamp.3" (buttons, GS39.btnWin(index); 0 … 3 is the order),
//              "hint" (the hand and the arrows "arrow.k", each with its tip "head.k";
//              GS39.mHint), "btn.win" (the star, GS39.mWin, GS39.btnWin(4)), "GS39".
#include <cmath>
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

class GS39 : public eng::Component {
public:
    static constexpr int kLights = 4;
    // Authored.
    std::vector<eng::Image*> arrImg;    // the lights
    std::string mS_On, mS_Off;          // a light on, a light off
    std::vector<bool> arrCheck;         // which lights are on (length 4)
    std::vector<int> arrValue;          // the lights in the order they went on (length 4)
    eng::GameObject* mWin = nullptr;    // shown once solved
    eng::GameObject* mHint = nullptr;   // the pictures of the order; hidden once solved
    // Set by code: lights on so far, 5 once solved.
    int inC = 0;

    void start() override {
        if (mWin) mWin->setActive(false);
        reloadGames();
    }

    // Bound to the lights (their index) and to the win object (an index past the lights).
    void btnWin(int inB) {
        level::click();
        if (inC > kLights) {
            level::win();
            return;
        }
        if (inB < 0 || inB >= kLights || inB >= int(arrCheck.size()) || arrCheck[size_t(inB)]) return;
        arrCheck[size_t(inB)] = true;
        if (eng::Image* img = light(inB)) img->sprite = mS_On;
        arrValue[size_t(inC)] = inB;
        if (++inC < kLights) return;
        for (int k = 0; k < kLights; ++k)
            if (arrValue[size_t(k)] != k) {
                reloadGames();
                return;
            }
        if (mHint) mHint->setActive(false);
        if (mWin) mWin->setActive(true);
        inC = kLights + 1;
    }

    void reloadGames() {
        inC = 0;
        for (size_t i = 0; i < arrCheck.size(); ++i) {
            arrCheck[i] = false;
            if (eng::Image* img = light(int(i))) img->sprite = mS_Off;
        }
    }

private:
    eng::Image* light(int i) const { return i >= 0 && i < int(arrImg.size()) ? arrImg[size_t(i)] : nullptr; }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units)
constexpr eng::Vec2 kLamp[GS39::kLights] = {{-470, -220}, {-470, 190}, {470, -220}, {470, 190}};
constexpr float kLampSize = 200;
constexpr float kGap = 125;   // from a lamp's centre to the arrow's ends

// A dashed arrow from lamp a to lamp b, under "hint": "arrow.k" stands at its tail, turned
// toward b; its child "head.k" is the tip.
void arrow(eng::Engine& e, eng::GameObject& hint, int k, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 d = b - a;
    float length = d.length() - 2 * kGap;
    eng::Vec2 tail = a + eng::normalized(d) * kGap;
    eng::GameObject& arr = e.createUI("arrow." + std::to_string(k), {4, 4}, &hint);
    arr.setAnchoredPosition(tail);
    arr.setLocalRotation(std::atan2(d.y, d.x) * 180 / 3.14159265f);
    for (float x = 20; x < length - 70; x += 60) widgets::picture(e, &arr, "dash", {x, 0}, {40, 24}, "i/39_dash");
    widgets::picture(e, &arr, "head." + std::to_string(k), {length - 34, 0}, {80, 80}, "i/39_head");
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xd4ecee));
    widgets::picture(e, nullptr, "panel", {0, -430}, {1920, 100}, "", eng::Color::rgb(0x9fc9cc));
    widgets::picture(e, nullptr, "skirting", {0, -376}, {1920, 14}, "", eng::Color::rgb(0x7fb0b4));

    auto* gs = e.create("GS39").add<GS39>();
    gs->mS_On = "i/39_lamp_on";
    gs->mS_Off = "i/39_lamp_off";
    gs->arrCheck.assign(GS39::kLights, false);
    gs->arrValue.assign(GS39::kLights, -1);

    eng::GameObject& hint = e.createUI("hint", {4, 4});
    widgets::picture(e, &hint, "hand", kLamp[0] + eng::Vec2{-210, 0}, {150, 150}, "emoji:👉");
    for (int k = 0; k + 1 < GS39::kLights; ++k) arrow(e, hint, k, kLamp[k], kLamp[k + 1]);
    gs->mHint = &hint;

    for (int i = 0; i < GS39::kLights; ++i) {
        eng::GameObject& lamp = widgets::button(e, nullptr, "lamp." + std::to_string(i), kLamp[i],
                                                {kLampSize, kLampSize}, "i/39_lamp_off");
        lamp.get<eng::Button>()->bind(gs, &GS39::btnWin, i);
        gs->arrImg.push_back(lamp.get<eng::Image>());
    }
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, {0, -15}, {220, 220}, "i/39_win");
    win.get<eng::Button>()->bind(gs, &GS39::btnWin, GS39::kLights);
    gs->mWin = &win;
}

// ---- walkthrough: follow the picture. Start at the lamp the hand points at; from each lamp
//      take the arrow whose tail is nearest, and go on to the lamp nearest its tip.
void solve(level::Player& p) {
    auto nearest = [&](eng::Vec2 at, const std::string& prefix, int count) {
        int best = 0;
        for (int i = 1; i < count; ++i)
            if ((p.screenOf(prefix + std::to_string(i)) - at).length() <
                (p.screenOf(prefix + std::to_string(best)) - at).length())
                best = i;
        return best;
    };
    const int arrows = GS39::kLights - 1;
    int lamp = nearest(p.screenOf("hand"), "lamp.", GS39::kLights);
    for (int step = 0; step < GS39::kLights; ++step) {
        p.tap("lamp." + std::to_string(lamp));
        p.frames(8);
        if (step + 1 == GS39::kLights) break;
        int a = nearest(p.screenOf("lamp." + std::to_string(lamp)), "arrow.", arrows);
        lamp = nearest(p.screenOf("head." + std::to_string(a)), "lamp.", GS39::kLights);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs39{.scene = 39, .build = build, .solve = solve};
