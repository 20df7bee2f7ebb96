// Level 33 — scene GS34: six lights.
//
// The picture: a dark room with six light bulbs hanging from a wire under the ceiling and
//              an unlit marquee sign with a star below them.
// The trick:   the bulbs must be switched on in a secret order, drawn anew at every start
//              (no bulb is ever at its own place in it); a wrong bulb flickers and puts every
//              light out again. Find the order by trial, keeping what is already lit; with all six on
//              the room lights up and the sign shines: tap the sign.
// Objects:     "bulb.0" … "bulb.5" (buttons, GS34.btnGames(index)), "shade" (the room's
//              darkness, GS34.mHidden), "btn.win" (the sign, GS34.mPanelWin, GS34.btnWin),
//              "GS34" (the level script).
#include <string>
#include <vector>

#include "engine/random.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

class GS34 : public eng::Component {
public:
    static constexpr int kLights = 6;   // solved on the sixth right press
    // Authored.
    std::vector<eng::Image*> arrButton;  // the lights
    std::string mImgOn, mImgOff;         // a light on, a light off
    std::vector<int> arrAnswer;          // light to turn on k-th; 0 … 5 in the scene, shuffled at start
    eng::Image* mPanelWin = nullptr;     // shows mImgWin once solved
    std::string mImgWin;
    eng::GameObject* mHidden = nullptr;  // hidden once solved
    // Set by code.
    int inCB = 0;                        // lights turned on in the right order so far
    int numL = 0;                        // count of arrAnswer

    void start() override {
        inCB = 0;
        numL = int(arrAnswer.size());
        // No light keeps its own place in the order: every pass swaps each entry still at
        // its own place with a random one, until a pass finds none.
        bool met = true;
        while (met && numL > 1) {
            met = false;
            for (int k = 0; k < numL; ++k) {
                if (arrAnswer[size_t(k)] != k) continue;
                met = true;
                int j = eng::random().range(0, numL);
                if (j != k) std::swap(arrAnswer[size_t(k)], arrAnswer[size_t(j)]);
            }
        }
    }

    // Bound to the lights, each passing its index.
    void btnGames(int inB) {
        if (inCB > kLights - 1) return;
        level::click();
        if (!level::playing()) return;
        if (inCB >= numL || inB != arrAnswer[size_t(inCB)]) {
            reloadGames();
            return;
        }
        if (eng::Image* img = light(inB)) img->sprite = mImgOn;
        if (++inCB < kLights) return;
        if (mHidden) mHidden->setActive(false);
        if (mPanelWin) mPanelWin->sprite = mImgWin;
    }

    // Bound to the sign.
    void btnWin() {
        if (inCB > kLights - 1) level::win();
    }

    void reloadGames() {
        inCB = 0;
        for (int i = 0; i < numL; ++i)
            if (eng::Image* img = light(i)) img->sprite = mImgOff;
    }

private:
    eng::Image* light(int i) const { return i >= 0 && i < int(arrButton.size()) ? arrButton[size_t(i)] : nullptr; }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units): the wire under the ceiling at y 330, the bulbs hanging from it
//      on cords of different lengths, the sign on the wall below.
constexpr int kBulbs = GS34::kLights;
constexpr eng::Vec2 kBulbSize{160, 220};
constexpr float kWireY = 330;
constexpr float kBulbY[kBulbs] = {90, 140, 60, 120, 70, 150};   // centre heights
constexpr eng::Vec2 kSignAt{0, -270};
constexpr eng::Vec2 kSignSize{520, 200};

// One bulb on its cord.
eng::GameObject& hangBulb(eng::Engine& e, int i) {
    float x = -625.f + 250.f * float(i);
    float top = kBulbY[i] + kBulbSize.y / 2;
    widgets::picture(e, nullptr, "cord." + std::to_string(i), {x, (kWireY + top) / 2}, {8, kWireY - top + 6}, "",
                     eng::Color::rgb(0x1b2029));
    return widgets::button(e, nullptr, "bulb." + std::to_string(i), {x, kBulbY[i]}, kBulbSize, "i/34_bulb_off");
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xe9d8b4));

    widgets::picture(e, nullptr, "floor", {0, -470}, {1920, 140}, "", eng::Color::rgb(0xa8744f));
    widgets::picture(e, nullptr, "skirting", {0, -396}, {1920, 16}, "", eng::Color::rgb(0x8a5d3d));
    widgets::picture(e, nullptr, "shade", {0, 0}, {1920, 1080}, "", eng::Color{0.06f, 0.07f, 0.12f, 0.78f});
    widgets::picture(e, nullptr, "wire", {0, kWireY}, {1920, 10}, "", eng::Color::rgb(0x1b2029));

    auto* gs = e.create("GS34").add<GS34>();
    gs->mImgOn = "i/34_bulb_on";
    gs->mImgOff = "i/34_bulb_off";
    gs->mImgWin = "i/34_sign_on";
    for (int i = 0; i < kBulbs; ++i) {
        eng::GameObject& bulb = hangBulb(e, i);
        // A bulb that puts the lights out flickers, so a wrong first bulb is seen to land.
        auto* flicker = bulb.add<marks::Flicker>();
        bulb.get<eng::Button>()->onClick = [script = eng::Ref<GS34>(gs), flicker, i] {
            GS34* s = script.get();
            if (!s) return;
            s->btnGames(i);
            if (level::playing() && s->inCB == 0) flicker->play();
        };
        gs->arrButton.push_back(bulb.get<eng::Image>());
        gs->arrAnswer.push_back(i);
    }
    eng::GameObject& sign = widgets::button(e, nullptr, level::kWin, kSignAt, kSignSize, "i/34_sign_off");
    sign.get<eng::Button>()->bind(gs, &GS34::btnWin);
    gs->mPanelWin = sign.get<eng::Image>();
    gs->mHidden = e.find("shade");
}

// ---- walkthrough: find the order by trial. Keep the bulbs that stayed lit; after a bulb
//      that put them all out, light the known ones again and try the next candidate.
void solve(level::Player& p) {
    auto bulb = [](int i) { return "bulb." + std::to_string(i); };
    auto lit = [&](int i) { return p.obj(bulb(i)).get<eng::Image>()->sprite == "i/34_bulb_on"; };
    std::vector<int> known;
    while (known.size() < size_t(kBulbs)) {
        bool found = false;
        for (int c = 0; c < kBulbs && !found; ++c) {
            if (lit(c)) continue;
            p.tap(bulb(c));
            p.frames(6);
            if (lit(c)) {
                known.push_back(c);
                found = true;
                continue;
            }
            for (int k : known) {
                p.tap(bulb(k));
                p.frames(6);
            }
        }
        if (!found) return;   // nothing lights: leave the level unsolved for the test to see
    }
    p.seconds(0.3f);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs34{.scene = 34, .build = build, .solve = solve};
