// Level 13 — scene GS13: countdown dots.
//
// The picture: six round lamps on a dark board, each over a plate with its number (1, 2,
//              3, 5, 7 and 9, out of order), and a speech bubble with a question mark.
// The trick:   a touched lamp lights and counts down from its number, one tick every 1/1.4 s,
//              going dark at 0; touching a larger number than the one before takes one from
//              every lit lamp. Touch them quickly from the largest number to the smallest, so
//              that all six are lit at once: the bubble gives way to the win button.
// Objects:     "dot.0" … "dot.5" (buttons, GS13.btnGames(index), each with a GS13Lamp and its
//              countdown "label"), "plate.0" … "plate.5" (the numbers, decor, each with its
//              "label"), "question" (GS13.mQuestion), "btn.win" (GS13.mWin, GS13.btnWin), "GS13".
//
// Timing: the lamp pressed k-th from the top (k = 0 for the 9) must outlast the presses after
// it; the tightest is the 3, pressed fourth with two to go: 3 / 1.4 = 2.1 s, so about one
// press a second is enough.
#include <algorithm>
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

// One dot: lights at its number and counts down to dark.
class GS13Lamp : public eng::Component {
public:
    static constexpr float kTicksPerSecond = 1.4f;
    // Authored.
    int inTimeMax = 1;                // the dot's number
    eng::Image* mImg = nullptr;
    std::string mLampOn, mLampOff;
    eng::Text* mTextLamp = nullptr;   // the countdown; hidden while dark
    // Set by code.
    int inTimes = 0;                  // the count shown; 0 = dark
    float timeUpdate = 0;             // ticks left to the next count
    bool isStop = false;              // frozen once the level is solved

    void start() override {
        inTimes = 0;
        isStop = false;
        showCount();
    }

    void update() override {
        if (isStop || inTimes <= 0) return;
        timeUpdate -= kTicksPerSecond * eng::time().dt;
        if (timeUpdate >= 0) return;
        --inTimes;
        if (inTimes > 0) timeUpdate += 1;
        showCount();
    }

    void btnLamp() {
        if (isStop) return;
        level::click();
        if (inTimes > 0) return;
        inTimes = inTimeMax;
        timeUpdate = 1;
        showCount();
    }

    void subTime() {
        if (isStop || inTimes <= 0) return;
        --inTimes;
        showCount();
    }

private:
    // Lit with its count, or dark without one.
    void showCount() {
        bool lit = inTimes > 0;
        if (mImg) mImg->sprite = lit ? mLampOn : mLampOff;
        if (!mTextLamp) return;
        mTextLamp->gameObject().setActive(lit);
        if (lit) mTextLamp->text = std::to_string(inTimes);
    }
};

class GS13 : public eng::Component {
public:
    // Authored.
    std::vector<GS13Lamp*> arrLamp;
    eng::GameObject* mQuestion = nullptr;   // hidden once solved
    eng::GameObject* mWin = nullptr;        // shown once solved
    // Set by code.
    bool isCanWin = false;
    float timeExits = 10;                   // the number touched last

    void start() override {
        isCanWin = false;
        timeExits = 10;
        if (mWin) mWin->setActive(false);
    }

    void update() override {
        if (isCanWin || arrLamp.empty()) return;
        for (GS13Lamp* l : arrLamp)
            if (l->inTimes <= 0) return;
        isCanWin = true;
        if (mQuestion) mQuestion->setActive(false);
        for (GS13Lamp* l : arrLamp) l->isStop = true;
        if (mWin) mWin->setActive(true);
    }

    // Bound to the dots, each passing its index.
    void btnGames(int inB) {
        if (isCanWin || inB < 0 || inB >= int(arrLamp.size())) return;
        level::click();
        GS13Lamp* lamp = arrLamp[size_t(inB)];
        lamp->btnLamp();
        if (timeExits < float(lamp->inTimeMax))
            for (GS13Lamp* l : arrLamp) l->subTime();
        timeExits = float(lamp->inTimeMax);
    }

    void btnWin() {
        if (isCanWin) level::win();
    }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units): two rows of three dots on the board, the bubble to the right.
constexpr int kDots = 6;
constexpr int kNumber[kDots] = {5, 1, 9, 3, 7, 2};
constexpr eng::Vec2 kDotAt[kDots] = {{-640, 150}, {-280, 150}, {80, 150}, {-640, -160}, {-280, -160}, {80, -160}};
constexpr float kDotSize = 190;
constexpr eng::Vec2 kBubbleAt{560, 10};

// A dot with its countdown, and the plate under it with its number.
GS13Lamp* dot(eng::Engine& e, GS13* gs, int i) {
    eng::Vec2 at = kDotAt[i];
    eng::GameObject& plate = widgets::picture(e, nullptr, "plate." + std::to_string(i), at + eng::Vec2{0, -135},
                                              {120, 72}, "i/13_plate");
    widgets::label(e, &plate, "label", {0, 2}, {110, 64}, std::to_string(kNumber[i]), 46, pal::ink);
    eng::GameObject& b = widgets::button(e, nullptr, "dot." + std::to_string(i), at, {kDotSize, kDotSize}, "i/13_dot_off");
    eng::GameObject& count = widgets::label(e, &b, "label", {0, 0}, {150, 120}, "", 96, pal::white);
    b.get<eng::Button>()->bind(gs, &GS13::btnGames, i);
    auto* lamp = b.add<GS13Lamp>();
    lamp->inTimeMax = kNumber[i];
    lamp->mImg = b.get<eng::Image>();
    lamp->mLampOn = "i/13_dot_on";
    lamp->mLampOff = "i/13_dot_off";
    lamp->mTextLamp = count.get<eng::Text>();
    return lamp;
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0x2b3550));
    widgets::picture(e, nullptr, "board", {-280, -15}, {1180, 760}, "i/13_board");

    auto* gs = e.create("GS13").add<GS13>();
    for (int i = 0; i < kDots; ++i) gs->arrLamp.push_back(dot(e, gs, i));

    eng::GameObject& bubble = widgets::picture(e, nullptr, "question", kBubbleAt, {240, 240}, "i/13_bubble");
    widgets::label(e, &bubble, "label", {6, 8}, {200, 200}, "?", 150, pal::orange);
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, kBubbleAt, {240, 240}, "i/13_win");
    win.get<eng::Button>()->bind(gs, &GS13::btnWin);
    gs->mQuestion = &bubble;
    gs->mWin = &win;
}

// ---- walkthrough: read the plates, touch the dots from the largest number down, a fifth
//      of a second apart, then the win button.
void solve(level::Player& p) {
    std::vector<std::pair<int, int>> byNumber;   // (number, dot)
    for (int i = 0; i < kDots; ++i)
        byNumber.push_back({std::stoi(p.obj("plate." + std::to_string(i)).child("label")->get<eng::Text>()->text), i});
    std::sort(byNumber.rbegin(), byNumber.rend());
    for (auto [number, i] : byNumber) {
        p.tap("dot." + std::to_string(i));
        p.seconds(0.2f);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs13{.scene = 13, .build = build, .solve = solve};
