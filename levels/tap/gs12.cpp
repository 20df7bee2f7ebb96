// Level 12 — scene GS12: the eggs.
//
// The picture: four eggs (blue, pink, yellow, green) in straw nests, each with a crack round
//              its middle, and four orange push buttons under them. A little sign above each
//              button shows, in the eggs' colours, which eggs that button cracks open (or
//              shuts again).
// The trick:   every button flips a fixed set of eggs, so pressing all four is no good: find
//              the two buttons whose sets together cover every egg exactly once (the first
//              and the fourth). The button that opened the last egg turns into a green star
//              button; tap it.
// Objects:     "egg.<i>" (egg i's cap, arrTranform[i], lifts 60 units when open), "chick.<i>",
//              "shell.<i>" (decor), "button.<i>" (buttons, btnGames(i)), "sign.<i>" with
//              "pip.<k>" (decor: which eggs the button flips), "GS12" (the level script).
//              The win is taken on the button that completed the picture (it shows imgWin).
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// The eggs each button flips, in order; -1 marks an empty slot. The script takes its table
// from here at start, and the signs over the buttons are drawn from it.
constexpr std::array<std::array<int, 3>, 4> kToggles{{{1, 2, -1}, {0, 1, 3}, {2, 3, -1}, {0, 3, -1}}};

// ---- scripts

class GS12 : public eng::Component {
public:
    static constexpr float kLift = 60;  // canvas units an open cap stands above its shell
    // Authored.
    std::vector<eng::Image*> arrButton;          // the 4 buttons
    std::vector<eng::GameObject*> arrTranform;   // the 4 caps; egg i is entry i
    std::string imgWin;                          // the sprite of the button that takes the win
    // Set by code (the scene gives the lengths).
    std::vector<eng::Vec2> arrPosStart;          // each cap's closed position (anchored)
    std::vector<eng::Vec2> arrPosEnd;            // each cap's open position
    std::vector<std::array<int, 3>> arrValueChange;  // per button, the eggs it flips
    std::vector<int> arrValue;                   // per egg: 0 closed, 1 open
    int numButton = 0;                           // the number of eggs
    bool isCanWin = false;
    int inBWin = -1;                             // the button that opened the last egg

    void start() override {
        isCanWin = false;
        numButton = int(arrTranform.size());
        arrPosStart.resize(size_t(numButton));
        arrPosEnd.resize(size_t(numButton));
        arrValue.assign(size_t(numButton), 0);
        for (size_t i = 0; i < size_t(numButton); ++i) {
            arrPosStart[i] = arrTranform[i]->anchoredPosition();
            arrPosEnd[i] = arrPosStart[i] + eng::Vec2{0, kLift};
        }
        arrValueChange.assign(kToggles.begin(), kToggles.end());
    }

    // Flips egg i; a jump, not a glide. Nothing for an empty slot (i < 0).
    void changeValue(int i) {
        if (i < 0 || i >= numButton) return;
        arrValue[size_t(i)] = 1 - arrValue[size_t(i)];
        arrTranform[size_t(i)]->setAnchoredPosition(arrValue[size_t(i)] ? arrPosEnd[size_t(i)] : arrPosStart[size_t(i)]);
    }

    bool isWin() const {
        for (int v : arrValue)
            if (v != 1) return false;
        return true;
    }

    // Bound to the buttons, each passing its own index.
    void btnGames(int inB) {
        if (inB < 0 || inB >= int(arrValueChange.size())) return;
        if (isCanWin) {
            if (inB == inBWin) level::win();
            return;
        }
        level::click();
        for (int egg : arrValueChange[size_t(inB)]) changeValue(egg);
        if (!isWin()) return;
        inBWin = inB;
        arrButton[size_t(inB)]->sprite = imgWin;
        isCanWin = true;
    }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units)
constexpr float kEggX[] = {-480, -160, 160, 480};
constexpr float kEggY = 80;     // centre of an egg's 180 x 250 box
constexpr float kButtonY = -300;
constexpr eng::Color kEggColour[] = {eng::Color::rgb(0xa9d8f5), eng::Color::rgb(0xf9b9c9), eng::Color::rgb(0xffe58a),
                                     eng::Color::rgb(0xb7e4a6)};

// One egg: the chick, its lower shell and the cap over both; returns the cap.
eng::GameObject& egg(eng::Engine& e, int i) {
    const eng::Vec2 at{kEggX[i], kEggY}, box{180, 250};
    const std::string n = std::to_string(i);
    widgets::picture(e, nullptr, "chick." + n, at, box, "i/12_chick");
    widgets::picture(e, nullptr, "shell." + n, at, box, "i/12_egg_bottom", kEggColour[i]);
    eng::GameObject& cap = widgets::picture(e, nullptr, "egg." + n, at, box, "i/12_egg_top", kEggColour[i]);
    widgets::picture(e, nullptr, "nest." + n, at + eng::Vec2{0, -118}, {300, 90}, "i/12_nest");
    return cap;
}

// The sign over button b: a row of four egg places, coloured where the button flips that egg.
void sign(eng::Engine& e, int b) {
    eng::GameObject& s = widgets::picture(e, nullptr, "sign." + std::to_string(b), {kEggX[b], kButtonY + 128},
                                          {240, 84}, "i/12_sign");
    for (int k = 0; k < 4; ++k) {
        bool flips = false;
        for (int egg : kToggles[size_t(b)]) flips = flips || egg == k;
        eng::Color c = flips ? kEggColour[k] : eng::Color{0.85f, 0.85f, 0.85f, 0.35f};
        widgets::picture(e, &s, "pip." + std::to_string(k), {-75.f + 50 * k, 0}, {36, 46}, "i/12_pip", c);
    }
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xd6efc6));
    widgets::picture(e, nullptr, "wall", {0, 120}, {1920, 520}, "i/12_wall");
    widgets::picture(e, nullptr, "plank", {0, -140}, {1920, 24}, "", eng::Color::rgb(0xc9a26b));

    auto* gs = e.create("GS12").add<GS12>();
    gs->imgWin = "i/12_win";
    for (int i = 0; i < 4; ++i) gs->arrTranform.push_back(&egg(e, i));
    for (int b = 0; b < 4; ++b) {
        sign(e, b);
        eng::GameObject& btn = widgets::button(e, nullptr, "button." + std::to_string(b), {kEggX[b], kButtonY},
                                               {220, 150}, "i/12_button");
        btn.get<eng::Button>()->bind(gs, &GS12::btnGames, b);
        gs->arrButton.push_back(btn.get<eng::Image>());
    }
}

// ---- walkthrough: reads off the signs which eggs each button flips and off the caps which
//      eggs are open, finds the fewest buttons that open the rest (pressing one twice undoes
//      it, so each is pressed once or not at all), presses them and then the star.
void solve(level::Player& p) {
    auto flips = [&](int b) {
        unsigned eggs = 0;
        for (int k = 0; k < 4; ++k)
            if (p.obj("sign." + std::to_string(b)).child("pip." + std::to_string(k))->get<eng::Image>()->color.a == 1)
                eggs |= 1u << k;
        return eggs;
    };
    unsigned open = 0;
    for (int i = 0; i < 4; ++i)
        if (p.obj("egg." + std::to_string(i)).anchoredPosition().y > p.obj("shell." + std::to_string(i)).anchoredPosition().y)
            open |= 1u << i;
    int best = -1;
    for (int set = 1; set < 16; ++set) {
        unsigned eggs = open;
        for (int b = 0; b < 4; ++b)
            if (set >> b & 1) eggs ^= flips(b);
        if (eggs == 15 && (best < 0 || std::popcount(unsigned(set)) < std::popcount(unsigned(best)))) best = set;
    }
    std::string last;
    for (int b = 0; b < 4; ++b)
        if (best > 0 && (best >> b & 1)) p.tap(last = "button." + std::to_string(b));
    if (!last.empty()) p.tap(last);
}

}  // namespace

const level::Definition levels::gs12{.scene = 12, .build = build, .solve = solve};
