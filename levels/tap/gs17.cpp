// Level 17 — scene GS17: the traffic light.
//
// The picture: a street crossing under a blue sky with drifting clouds; beside the zebra
//              crossing stands a traffic light whose three lamps show the wrong colours.
// The trick:   tap each lamp to cycle its colour (red, yellow, green) until the light shows
//              red at the top, yellow in the middle and green at the bottom; a star ball
//              then rolls in from the left, spinning ever faster, and tapping it wins.
// Objects:     "lamp.0" … "lamp.2" (top to bottom, GS17.btnGames(index)), "btn.win" (the
//              ball, GS17Win, its button GS17.btnWin; off-screen left until it rolls in),
//              "cloud.0", "cloud.1" (GS17Cloud), "GS17" (the level script).
#include <algorithm>
#include <string>
#include <vector>

#include "core/level_components.h"
#include "engine/random.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/colour_help.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The win object: once set moving it rolls right, slowing by 20 canvas units per second
// each second and spinning faster, and stops at mXTarget.
class GS17Win : public eng::Component {
public:
    static constexpr float kSlowing = 20;  // canvas units per second, per second
    // Authored.
    float mSpeed = 0;                      // canvas units per second; the start speed
    eng::GameObject* mRT = nullptr;        // the win object
    float mXTarget = 0;                    // anchored x at which it stops
    // Set by code.
    float mAngle = 0;                      // degrees turned per frame
    bool isMove = false;

    void start() override {
        isMove = false;
        mAngle = 0;
    }

    void setMove() { isMove = true; }

    void update() override {
        if (!isMove || !mRT) return;
        const float dt = eng::time().dt;
        eng::Vec2 p = mRT->anchoredPosition();
        float x = p.x + mSpeed * dt;
        mSpeed -= kSlowing * dt;
        mAngle -= dt;
        if (x > mXTarget) {
            x = mXTarget;
            isMove = false;
        }
        mRT->setAnchoredPosition({x, p.y});
        mRT->rotate(mAngle);
    }
};

// The lamps: each press shows a lamp's next colour; when all are right the ball rolls in.
class GS17 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrImg;            // the lamps
    std::vector<std::string> arrSpriteValue;    // the colours a lamp cycles through, n >= 2
    std::vector<int> arrAnswer;                 // each lamp's right colour
    std::vector<int> arrValue;                  // each lamp's colour (length authored)
    GS17Win* mWin = nullptr;
    // Set by code.
    bool isCanwin = false;

    void start() override {
        isCanwin = false;
        const int n = int(arrSpriteValue.size());
        for (size_t i = 0; i < arrValue.size() && i < arrAnswer.size(); ++i) {
            int v = 0;
            // With a single colour there is no wrong one to draw.
            if (n >= 2) do v = eng::random().range(0, n); while (v == arrAnswer[i]);
            arrValue[i] = v;
            show(i);
        }
    }

    // Bound to the lamps, each passing its own index.
    void btnGames(int inP) {
        if (!level::playing() || isCanwin || inP < 0 || size_t(inP) >= arrValue.size()) return;
        level::click();
        int& v = arrValue[size_t(inP)];
        if (++v >= int(arrSpriteValue.size())) v = 0;
        show(size_t(inP));
        isCanwin = arrValue.size() <= arrAnswer.size() &&
                   std::equal(arrValue.begin(), arrValue.end(), arrAnswer.begin());
        if (isCanwin && mWin) mWin->isMove = true;
    }

    // Bound to the win object's button.
    void btnWin() {
        level::win();
    }

private:
    void show(size_t i) {
        if (i < arrImg.size() && size_t(arrValue[i]) < arrSpriteValue.size())
            arrImg[i]->sprite = arrSpriteValue[size_t(arrValue[i])];
    }
};

// ---- sounds: the level has only the button click.

// ---- scene (canvas units)
const std::vector<std::string> kColours = {"i/17_red", "i/17_yellow", "i/17_green"};
constexpr float kLightX = -250;
constexpr float kLampY[3] = {264, 110, -44};   // top to bottom
constexpr float kRollY = -330;                 // the ball's centre on the road
// Off-screen left, and far enough that no pillarbox of a window up to 3.5 : 1 reaches it.
constexpr float kBallStartX = -2000;
constexpr float kBallStopX = 560;
// Arrives when v0 * v0 > 2 * 20 * distance (2560 units: v0 > 320); at 900 it takes about 3 s.
constexpr float kBallSpeed = 900;

void street(eng::Engine& e) {
    widgets::picture(e, nullptr, "sun", {760, 290}, {150, 150}, "", widgets::palette::yellow)
        .get<eng::Image>()->ellipse = true;
    const eng::Vec2 cloudAt[2] = {{-620, 300}, {300, 250}};
    for (int i = 0; i < 2; ++i) {
        widgets::picture(e, nullptr, "cloud." + std::to_string(i), cloudAt[i], {260, 130}, "i/17_cloud")
            .add<GS17Cloud>(CloudDef{.xMax = 1150, .xMin = -1150, .yMin = 220, .yMax = 320, .minSpeedX = 20, .maxSpeed = 55});
    }
    widgets::picture(e, nullptr, "tree", {700, -110}, {300, 300}, "emoji:🌳");
    widgets::picture(e, nullptr, "road", {0, -390}, {1920, 300}, "i/17_road");
    widgets::picture(e, nullptr, "pole", {kLightX, -60}, {60, 400}, "i/17_pole");
    widgets::picture(e, nullptr, "housing", {kLightX, 110}, {200, 500}, "i/17_housing");
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xa8dcf5));
    street(e);

    auto* gs = e.create("GS17").add<GS17>();
    gs->arrSpriteValue = kColours;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& lamp = widgets::button(e, nullptr, "lamp." + std::to_string(i), {kLightX, kLampY[i]},
                                                {150, 150}, kColours[0]);
        lamp.get<eng::Button>()->bind(gs, &GS17::btnGames, i);
        colour_help::mark(e, lamp, {0, 0}, 64);
        gs->arrImg.push_back(lamp.get<eng::Image>());
        gs->arrAnswer.push_back(i);   // red, yellow, green from the top
        gs->arrValue.push_back(0);
    }

    eng::GameObject& ball = widgets::button(e, nullptr, level::kWin, {kBallStartX, kRollY}, {160, 160}, "i/17_ball");
    ball.get<eng::Button>()->bind(gs, &GS17::btnWin);
    auto* roll = ball.add<GS17Win>();
    roll->mRT = &ball;
    roll->mSpeed = kBallSpeed;
    roll->mXTarget = kBallStopX;
    gs->mWin = roll;
}

// ---- walkthrough: a traffic light shows red at the top, yellow in the middle and green at
//      the bottom; tap each lamp until it does, wait for the ball to stop, tap it.
void solve(level::Player& p) {
    for (int i = 0; i < 3; ++i) {
        const std::string lamp = "lamp." + std::to_string(i);
        for (int k = 0; k < 3 && p.obj(lamp).get<eng::Image>()->sprite != kColours[size_t(i)]; ++k) p.tap(lamp);
    }
    eng::GameObject& ball = p.obj(level::kWin);
    p.until([&] { return ball.anchoredPosition().x >= kBallStopX; }, 6);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs17{.scene = 17, .build = build, .solve = solve};
