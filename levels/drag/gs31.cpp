// Level 30 — scene GS31: the straw and the strawberry juice.
//
// The picture: a kitchen table with two tall glasses of strawberry juice, one on the left
//              and one on the right, and a jug of milk between them. A bendy straw stands in
//              the right-hand glass, down to the bottom of the drink. Under the left glass a
//              "Drink" button, dimmed until the straw stands in that glass; beside it a star,
//              dimmed under a padlock until the glass is empty.
// The trick:   lift the straw out of the right glass and carry it over the top of the
//              picture into the left glass (through the middle, or dipped below the rims on
//              the way, it slips back home); near the left glass it drops in by itself.
//              Then press Drink until the glass is empty (nine sips), and tap the star.
// Objects:     "kitchen" (mRT_Parent: the picture, whose centre is the origin the pointer is
//              measured from), "glass.0" (mRT_Cup0, the left glass) and "glass.1" (mRT_Cup1,
//              the right one), "juice.0" (mImgFill, filled from the bottom), "juice.1",
//              "jug", "straw" (mRT_Straws, held at its pivot), "btn.drink" (GS31.btnHut),
//              "btn.win" (GS31.btnWin), "btn.win.lock" (its padlock), "GS31" (the level
//              script, polling the pointer).
#include <cmath>
#include <functional>
#include <string>

#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

// The level script: carries the straw while the button is held, and lets the player drink
// once it stands in the left glass. Distances are canvas units in the picture's own space.
class GS31 : public eng::Component {
public:
    static constexpr float kRims = 52;      // at or below this height the straw slips back
    static constexpr float kMiddle = 100;   // the middle of the picture: no way through
    static constexpr float kGrab = 100;     // how near its home a press picks the straw up
    static constexpr float kSnap = 160;     // how near its place in the left glass it drops in
    eng::GameObject* mRT_Straws = nullptr;
    eng::GameObject* mRT_Cup0 = nullptr;
    eng::GameObject* mRT_Cup1 = nullptr;
    eng::GameObject* mRT_Parent = nullptr;
    eng::Image* mImgFill = nullptr;
    bool isTouch = false;
    eng::Vec2 mPosOffer, mPosSetup, mPosNext;
    bool isCanWin = false;
    float numFill = 1;

    void start() override {
        isCanWin = false;
        numFill = 1;
        mPosOffer = mRT_Cup1->anchoredPosition() - mRT_Straws->anchoredPosition();
        mPosSetup = mRT_Straws->anchoredPosition();
        mPosNext = mRT_Cup0->anchoredPosition() - mPosOffer;
    }

    void update() override {
        const eng::PointerState& ptr = eng::pointer();
        if (ptr.wentDown && !level::pressShielded()) {
            begin();
        } else if (ptr.wentUp) {
            if (!isTouch) return;
            isTouch = false;
            mRT_Straws->setAnchoredPosition(mPosSetup);
        } else if (ptr.held) {
            carry();
        }
    }

    void btnHut() {
        if (!isCanWin || !(numFill > 0.1f)) return;
        level::clip0();
        numFill -= 0.1f;
        mImgFill->fillAmount = numFill;
    }

    void btnWin() {
        if (numFill <= 0.1f) level::win();
    }

private:
    eng::Vec2 localPointer() const { return eng::engine().screenToLocal(*mRT_Parent, eng::pointer().screen); }

    void begin() {
        if (isCanWin) return;
        eng::Vec2 p = localPointer();
        if (!(eng::distance(mPosSetup, p) < kGrab && p.y > kRims)) return;
        isTouch = true;
        mRT_Straws->setAnchoredPosition(p);
    }

    void carry() {
        if (isCanWin || !isTouch) return;
        eng::Vec2 p = localPointer();
        if (p.length() < kMiddle || p.y <= kRims) {
            isTouch = false;
            mRT_Straws->setAnchoredPosition(mPosSetup);
        } else if (eng::distance(mPosNext, p) < kSnap) {
            isCanWin = true;
            isTouch = false;
            mRT_Straws->setAnchoredPosition(mPosNext);
        } else {
            mRT_Straws->setAnchoredPosition(p);
        }
    }
};

// A button's look while it cannot do anything yet: dimmed (and under its padlock, if it has
// one) until `ready` holds, then bright with one pulse. It reads the level's state and
// changes nothing in play.
class GS31Ready : public eng::Component {
public:
    static constexpr float kPulse = 0.45f;   // seconds
    std::function<bool()> ready;
    eng::GameObject* mPadlock = nullptr;

    void start() override { show(ready()); }

    void update() override {
        if (!mOpen) {
            if (ready()) show(true);
            return;
        }
        if (mAge >= kPulse) return;
        mAge += eng::time().dt;
        float k = 1 + 0.25f * std::sin(std::min(mAge / kPulse, 1.f) * 3.14159265f);
        gameObject().setLocalScale({k, k});
    }

private:
    void show(bool open) {
        mOpen = open;
        mAge = open ? 0 : kPulse;
        gameObject().get<eng::Image>()->color = open ? eng::Color::white() : eng::Color{0.7f, 0.72f, 0.75f, 0.6f};
        if (eng::GameObject* label = gameObject().child("label"))
            label->get<eng::Text>()->color.a = open ? 1 : 0.6f;
        if (mPadlock) mPadlock->setActive(!open);
    }
    bool mOpen = false;
    float mAge = 0;
};

// ---- sounds: clip 0 is a sip through the straw; no clip 1.
eng::ClipPtr sipClip() {
    using namespace eng::synth;
    Voice slurp{.wave = Wave::Noise, .env = {.attack = 0.02f, .decay = 0.12f, .sustain = 0.5f, .release = 0.08f},
                .gain = 0.8f, .seed = 31};
    Sound s = lowPass(highPass(tone(slurp, 0, 0.28f), 700), 2600, 1200);
    Voice bubble{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = 0.04f}, .gain = 0.4f};
    for (float at : {0.05f, 0.13f, 0.22f}) mixAt(s, tone(bubble, 520, 0.03f, 900), at);
    return toClip(fadedOut(s, 0.05f), "gs31.sip");
}

// ---- scene (canvas units, in the picture's space: its centre is the origin)
constexpr eng::Vec2 kGlassAt[] = {{-520, -123}, {520, -123}};   // rims at about y 52
constexpr eng::Vec2 kGlassSize{240, 350};
constexpr eng::Vec2 kStrawHome{560, 140};
constexpr eng::Vec2 kStrawSize{80, 610};   // its foot just above the bottom of the drink

eng::Image* juice(eng::Engine& e, eng::GameObject& kitchen, int i) {
    return widgets::picture(e, &kitchen, "juice." + std::to_string(i), kGlassAt[i] + eng::Vec2{0, -32}, {200, 270},
                            "i/31_juice").get<eng::Image>();
}

void build(eng::Engine& e) {
    level::build(e, sipClip, nullptr, eng::Color::rgb(0xfff4e0));
    eng::GameObject& kitchen = widgets::picture(e, nullptr, "kitchen", {0, 0}, {1920, 1080}, "i/31_kitchen");
    widgets::picture(e, &kitchen, "jug", {0, -100}, {220, 400}, "i/31_jug");   // up to the middle's edge

    auto* gs = e.create("GS31").add<GS31>();
    // The straw is drawn after the juice and before the glasses, so it stands in the drink.
    eng::Image* fill = juice(e, kitchen, 0);
    fill->fillMethod = eng::FillMethod::Vertical;
    fill->fillOrigin = 0;   // drunk from the top down
    juice(e, kitchen, 1);
    eng::GameObject& straw = widgets::picture(e, &kitchen, "straw", kStrawHome, kStrawSize, "i/31_straw");
    straw.rect().pivot = {0.4f, 0.69f};   // held at the long part, a little above the rims
    gs->mRT_Cup0 = &widgets::picture(e, &kitchen, "glass.0", kGlassAt[0], kGlassSize, "i/31_glass");
    gs->mRT_Cup1 = &widgets::picture(e, &kitchen, "glass.1", kGlassAt[1], kGlassSize, "i/31_glass");
    gs->mRT_Straws = &straw;
    gs->mRT_Parent = &kitchen;
    gs->mImgFill = fill;

    eng::GameObject& drink = widgets::button(e, &kitchen, "btn.drink", {-520, -385}, {230, 90}, "ui/button", "Drink");
    drink.get<eng::Button>()->bind(gs, &GS31::btnHut);
    eng::GameObject& star = widgets::button(e, &kitchen, level::kWin, {-830, -385}, {150, 150}, "emoji:⭐");
    star.get<eng::Button>()->bind(gs, &GS31::btnWin);

    auto* drinkLook = drink.add<GS31Ready>();
    drinkLook->ready = [gs] { return gs->isCanWin; };
    auto* starLook = star.add<GS31Ready>();
    starLook->ready = [gs] { return gs->numFill <= 0.1f; };
    starLook->mPadlock = &widgets::picture(e, &kitchen, "btn.win.lock", {-790, -425}, {70, 70}, "emoji:🔒");
}

// ---- walkthrough: lift the straw at its home, carry it over the top into the left glass,
//      drink it empty and tap the star.
eng::Vec2 screenOfLocal(level::Player& p, eng::Vec2 local) {
    return p.screenOfWorld(p.obj("kitchen").localToWorld(level::toWorld(local)));
}

void solve(level::Player& p) {
    p.pointerDown(screenOfLocal(p, kStrawHome + eng::Vec2{0, 20}));
    for (eng::Vec2 at : {eng::Vec2{540, 240}, eng::Vec2{300, 320}, eng::Vec2{0, 340}, eng::Vec2{-300, 320},
                         eng::Vec2{-440, 220}}) {
        p.pointerMove(screenOfLocal(p, at));
        p.frames(4);
    }
    p.release();
    for (int sip = 0; sip < 9; ++sip) {
        p.tap("btn.drink");
        p.seconds(0.2f);
    }
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs31{.scene = 31, .build = build, .solve = solve};
