// Level 5 — scene GS5: the cups.
//
// The picture: three red cups upside down on a magician's table.
// The trick:   lift the cups to find the gold coin under one of them, and tap the coin in
//              the moment its cup is up (a cup pops up and drops straight back down).
// Objects:     "cups" (the shared parent of cups and coin), "cup.0" … "cup.2" (buttons,
//              GS5Button.btnGames), "btn.win" (the coin and win button, GS5.btnWin, drawn
//              under the cups: each cup covers its place until it lifts), "GS5".
//
// The coin lies flat, half as tall as the lift, so it shows whole for most of the cup's
// short hop, and it is won by the press alone (level::clickOnPress).
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// Puts the target under one cup, drawn at random, when the level starts.
class GS5 : public eng::Component {
public:
    std::vector<eng::GameObject*> arrGameObj;  // the cups, at least one
    eng::GameObject* mTarget = nullptr;        // moved to the chosen cup's local position

    void start() override {
        if (arrGameObj.empty() || !mTarget) return;
        int index = eng::random().range(0, int(arrGameObj.size()));
        mTarget->setLocalPosition(arrGameObj[size_t(index)]->localPosition());
    }

    void btnWin() {
        level::win();
    }
};

// One cup: a press lifts it just over 200 canvas units and lets it straight back down.
// It moves only during play.
class GS5Button : public eng::Component {
public:
    static constexpr float kLift = 200;  // canvas units

    void start() override {
        inStatus = 0;
        mRT = &gameObject();
        posBegin = mRT->anchoredPosition();
        mSpeed = 700;
    }

    void update() override {
        if (!level::playing() || inStatus == 0) return;
        const float dt = eng::time().dt;
        if (inStatus == 1) {
            dy += mSpeed * dt;
            if (dy > kLift) inStatus = 2;
        } else if (inStatus == 2) {
            dy -= mSpeed * dt;
            if (dy < 0) {
                dy = 0;
                inStatus = 0;
            }
        }
        mRT->setAnchoredPosition(posBegin + eng::Vec2{0, dy});
    }

    void btnGames() {
        if (inStatus != 0) return;
        level::clip0();
        inStatus = 1;
    }

private:
    eng::GameObject* mRT = nullptr;  // the cup's own rectangle
    int inStatus = 0;                // 0 resting, 1 lifting, 2 lowering
    eng::Vec2 posBegin;              // rest position, anchored, canvas units
    float dy = 0;                    // current lift, canvas units
    float mSpeed = 500;              // canvas units per second (700 from start on)
};

// ---- sounds: clip 0 is the cup swishing up off the felt; the level has no clip 1.
eng::ClipPtr cupClip() {
    using namespace eng::synth;
    Sound s = fromClip(*whoosh(0.32f, 2600));
    mixAt(s, fromClip(*knock(240)), 0, 0.5f);
    return toClip(s, "cupLift");
}

// ---- scene (canvas units). The table top is at y -250; the cups stand on it.
constexpr float kCupX[] = {-420, 0, 420};

void build(eng::Engine& e) {
    using namespace widgets;
    level::build(e, cupClip, nullptr, eng::Color::rgb(0x34406a));

    eng::GameObject& spot = widgets::picture(e, nullptr, "spotlight", {0, -120}, {1500, 620}, "", eng::Color::rgb(0x4a5a8f));
    spot.get<eng::Image>()->ellipse = true;
    widgets::picture(e, nullptr, "floor", {0, -470}, {1920, 140}, "", eng::Color::rgb(0x25304f));
    widgets::picture(e, nullptr, "curtain.left", {-830, -80}, {260, 920}, "i/5_curtain");
    widgets::picture(e, nullptr, "curtain.right", {830, -80}, {260, 920}, "i/5_curtain").setLocalScale({-1, 1});
    widgets::picture(e, nullptr, "table", {0, -395}, {1500, 290}, "i/5_table");

    // Cups and coin share one parent; the coin comes first, so every cup is drawn over it.
    eng::GameObject& cups = e.createUI("cups", {1500, 600});
    cups.setAnchoredPosition({0, 50});
    auto onTable = [](eng::GameObject& o, float x) {
        o.rect().anchor = {0.5f, 0};
        o.rect().pivot = {0.5f, 0};
        o.setAnchoredPosition({x, 0});
    };
    eng::GameObject& target = button(e, &cups, "btn.win", {}, {240, 100}, "i/5_coin");
    onTable(target, kCupX[0]);

    eng::GameObject& script = e.create("GS5");
    auto* gs = script.add<GS5>();
    gs->mTarget = &target;
    target.get<eng::Button>()->bind(gs, &GS5::btnWin);
    level::clickOnPress(target);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& cup = button(e, &cups, "cup." + std::to_string(i), {}, {300, 340}, "i/5_cup");
        onTable(cup, kCupX[i]);
        cup.get<eng::Button>()->bind(cup.add<GS5Button>(), &GS5Button::btnGames);
        gs->arrGameObj.push_back(&cup);
    }
}

// ---- walkthrough: find the cup the coin went under, lift it, tap the coin while it shows.
void solve(level::Player& p) {
    eng::GameObject& coin = p.obj("btn.win");
    std::string cup;
    for (int i = 0; i < 3; ++i)
        if (p.obj("cup." + std::to_string(i)).localPosition() == coin.localPosition()) cup = "cup." + std::to_string(i);
    if (cup.empty()) throw std::runtime_error("the coin is under no cup");
    p.tap(cup);
    p.until([&] { return p.engine().hitTest(p.screenOf("btn.win")) == &coin; }, 1);
    p.tap("btn.win");
}

}  // namespace

const level::Definition levels::gs5{.scene = 5, .build = build, .solve = solve, .lose = {}};
