// Level 1 — scene GS1: the car and the stone.
//
// The picture: a sunny road. A little red car waits on the left, a big grey stone lies in
//              the road in the middle, and on the right a finish sign with a chequered
//              flag stands before a tunnel in a hill. Clouds drift by.
// The trick:   tap the car to send it off, then grab the stone and pull it straight up,
//              holding it until the car has driven underneath; the sign turns over to a
//              trophy, and tapping the trophy wins.
// Objects:     "car" (GS1Car: press to start), "stone" (GS1Stone, tag "lose": drag up),
//              "btn.win" (GS1: the finish sign, its button reports the win once the car is through),
//              "road" (static ground under both), "cloud.0".."cloud.2" (GS1Cloud), and
//              "tunnel.hill" / "tunnel", the hill drawn under and the tunnel mouth over the car.
//
// Physics: the car and the stone are UI rectangles carrying bodies at 100 canvas units per
// world unit. The car glides without friction and is pushed back to mV every 0.5 s; the
// stone is dynamic with gravity 0 until its first release, heavy and damped so a crash
// barely moves it.
#include <string>

#include "core/control_games.h"
#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

namespace palette = widgets::palette;

// ---- scripts

// The finish sign: turns over like a card once the car is through, and reports the win.
class GS1 : public eng::Component {
public:
    bool isFinish = false;              // the car has reached the finish
    int inStatus = 0;                   // turn-over phase: 0 closing, 1 opening, 2 done
    eng::GameObject* mRT = nullptr;     // squeezed horizontally while turning
    float timeAnimation = 0.25f;        // seconds per half; must be > 0 (0 or less turns at once)
    eng::Image* imgChange = nullptr;    // the picture that changes at the middle
    std::string mImgChangeNext;         // the picture shown after the middle
    float timeUpdate = 0;               // the turn-over timer

    void setWin() {
        isFinish = true;
        timeUpdate = timeAnimation;
    }

    void btnWin() {
        if (isFinish) level::win();
    }

    void update() override {
        if (!isFinish) return;
        float dt = eng::time().dt;
        if (inStatus == 0) {
            timeUpdate -= dt;
            if (timeUpdate > 0) {
                mRT->setLocalScale({timeUpdate / timeAnimation, 1});
                return;
            }
            // Turned edge-on: the far side comes up. The timer starts the opening from 0,
            // so the first opening frame is never mirrored.
            inStatus = 1;
            timeUpdate = 0;
            imgChange->sprite = mImgChangeNext;
            imgChange->setNativeSize();
        } else if (inStatus == 1) {
            timeUpdate += dt;
            if (timeUpdate < timeAnimation) {
                mRT->setLocalScale({timeUpdate / timeAnimation, 1});
                return;
            }
            inStatus = 2;
            mRT->setLocalScale({1, 1});
        }
    }
};

// The car: drives right once pressed, crashes on anything tagged "lose".
class GS1Car : public eng::Component {
public:
    eng::Body* mR = nullptr;            // the car's body
    eng::Vec2 mV{3, 0};                 // driving velocity, world units per second
    eng::GameObject* mPos = nullptr;    // the car's rectangle; its anchored x is the progress
    bool isCarActive = false;
    GS1* mFinish = nullptr;
    float mTimeUpdate = 0.5f;           // seconds to the next drive step
    bool isWin = false;
    bool isLose = false;
    eng::Template mCol;                 // crash effect, copied where the two met

    static constexpr float kDriveStep = 0.5f;     // seconds between drive steps
    static constexpr float kFinishLine = 450;     // anchored x that reaches the finish
    static constexpr float kOutOfSight = 1000;    // anchored x beyond which the car goes

    void awake() override { defineOp("stopCar", [this] { stopCar(); }); }

    void stopCar() { mR->setVelocity({0, 0}); }

    void pointerDown() override {
        if (!level::playing() || isCarActive) return;
        level::clip1();
        isCarActive = true;
        mR->setVelocity(mV);
        level::click();
    }

    void update() override {
        if (isLose || !isCarActive) return;
        mTimeUpdate -= eng::time().dt;
        if (mTimeUpdate > 0) return;
        mR->setVelocity(mV);
        mTimeUpdate = kDriveStep;
        float x = mPos->anchoredPosition().x;
        if (isWin) {
            if (x > kOutOfSight) gameObject().destroy();
        } else if (x > kFinishLine) {
            isWin = true;
            mFinish->setWin();
        }
    }

    void contactEnter(eng::GameObject& other) override {
        if (!level::playing() || other.tag != ControlGames::TAG_LOSE) return;
        level::clip0();
        eng::Vec3 mid = (other.position() + gameObject().position()) * 0.5f;
        gameObject().owner().instantiate(mCol, mid, 0, nullptr, "crash");
        isLose = true;
        mR->setVelocity({-3, 0});
        invoke("stopCar", 1);
        level::lose();
    }
};

// The stone: moves only straight up while dragged, and falls once let go.
class GS1Stone : public eng::Component {
public:
    eng::Body* mP = nullptr;            // the stone's body
    eng::GameObject* mPos = nullptr;    // the stone's own rectangle
    bool isActive = false;              // a drag is under way
    float posX = 0, posY = 0;           // anchored position at start, canvas units

    void start() override {
        posX = mPos->anchoredPosition().x;
        posY = mPos->anchoredPosition().y;
    }

    void pointerDown() override {
        if (level::playing()) isActive = true;
    }

    void drag() override {
        if (!level::playing() || !isActive) return;
        eng::Vec2 world = eng::engine().screenToWorld(eng::pointer().screen);
        eng::Vec2 target{posX, level::toCanvas(world).y};
        if (target.y > posY) mPos->setAnchoredPosition(target);
    }

    void pointerUp() override {
        if (!isActive) return;
        isActive = false;
        mP->setGravityScale(1);
    }
};

// Turns a wheel as its car rolls (looks only).
class WheelSpin : public eng::Component {
public:
    eng::Body* body = nullptr;
    float radius = 0.32f;  // world units
    void update() override {
        if (body) gameObject().rotate(-body->velocity().x / radius * eng::kRad2Deg * eng::time().dt);
    }
};

// ---- sounds

// Clip 0: the crash, a dull thump with a crunch on top.
eng::ClipPtr crashClip() {
    using namespace eng::synth;
    Sound thump = tone(Voice{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = 0.3f}}, 170, 0.22f, 50);
    Sound crunch = lowPass(tone(Voice{.wave = Wave::Noise, .env = {.attack = 0.001f, .decay = 0.18f}, .seed = 11},
                                0, 0.16f), 2600, 700);
    Sound rattle = play(Voice{.wave = Wave::Triangle, .env = {.decay = 0.08f}, .gain = 0.35f},
                        {{0.09f, float(note("E5")), 0.05f}, {0.16f, float(note("C5")), 0.05f}});
    Sound s = thump;
    mixAt(s, crunch, 0, 0.8f);
    mixAt(s, rattle, 0);
    return toClip(fadedOut(s, 0.05f), "gs1_crash");
}

// Clip 1: the car's cheerful "beep-beep" as it sets off.
eng::ClipPtr hornClip() {
    using namespace eng::synth;
    Voice horn{.wave = Wave::Square, .env = {.attack = 0.01f, .decay = 0.05f, .sustain = 0.8f, .release = 0.04f},
               .hardness = 4};
    Sound s = play(horn, {{0.0f, float(note("A4")), 0.1f}, {0.0f, float(note("C#5")), 0.1f, 0.8f},
                          {0.17f, float(note("A4")), 0.16f}, {0.17f, float(note("C#5")), 0.16f, 0.8f}});
    return toClip(lowPass(s, 2800), "gs1_horn");
}

// ---- scene

constexpr float kRoadTop = -330;  // canvas y where the wheels and the stone rest

// The sky, the sun, the drifting clouds, the hills and the road's picture.
void scenery(eng::Engine& e) {
    widgets::picture(e, nullptr, "sky", {0, 0}, {1920, 1080}, "i/1_sky").rect().stretch = true;
    widgets::picture(e, nullptr, "sun", {-760, 250}, {200, 200}, "i/1_sun");
    const eng::Vec2 cloudAt[] = {{-420, 300}, {260, 210}, {780, 320}};
    for (int i = 0; i < 3; ++i) {
        widgets::picture(e, nullptr, "cloud." + std::to_string(i), cloudAt[i],
                         i == 1 ? eng::Vec2{224, 104} : eng::Vec2{280, 130}, "i/1_cloud")
            .add<GS1Cloud>(CloudDef{.xMax = 1120, .xMin = -1120, .yMin = 170, .yMax = 320, .minSpeedX = 25, .maxSpeed = 70});
    }
    widgets::picture(e, nullptr, "hills", {0, -150}, {1920, 320}, "i/1_hills");
    widgets::picture(e, nullptr, "road.picture", {0, -415}, {1920, 250}, "i/1_road");
    widgets::picture(e, nullptr, "tunnel.hill", {880, -182}, {300, 300}, "i/1_hill");
}

// The finish: a chequered line across the road and the sign that turns over (the win object).
GS1& finishSign(eng::Engine& e) {
    widgets::picture(e, nullptr, "finish.line", {470, -360}, {40, 120}, "i/1_line");
    widgets::picture(e, nullptr, "finish.post", {590, -190}, {40, 210}, "i/1_post");
    eng::GameObject& sign = widgets::image(e, nullptr, level::kWin, {590, -20}, {240, 200}, "i/1_finish");
    auto* finish = sign.add<GS1>();
    finish->mRT = &sign;
    finish->imgChange = sign.get<eng::Image>();
    finish->mImgChangeNext = "i/1_finish_win";
    finish->timeAnimation = 0.25f;
    sign.add<eng::Button>()->bind(finish, &GS1::btnWin);
    return *finish;
}

// The stone, in the middle of the road: heavy and damped, weightless until first let go.
void stone(eng::Engine& e) {
    eng::GameObject& stone = widgets::image(e, nullptr, "stone", {100, kRoadTop + 70}, {170, 140}, "i/1_stone");
    stone.tag = ControlGames::TAG_LOSE;
    stone.add<eng::BoxCollider>(eng::Vec2{1.6f, 1.38f});
    auto* gs1Stone = stone.add<GS1Stone>();
    gs1Stone->mP = stone.add<eng::Body>(
        eng::BodyDef{.gravityScale = 0, .density = 20, .linearDamping = 3, .fixedRotation = true});
    gs1Stone->mPos = &stone;
}

// The car, waiting on the left, with turning wheels and a puffing exhaust.
void car(eng::Engine& e, GS1& finish) {
    eng::GameObject& car = widgets::image(e, nullptr, "car", {-720, kRoadTop + 75}, {240, 150}, "i/1_car");
    car.add<eng::BoxCollider>(eng::Vec2{2.3f, 1.5f});
    auto* carBody = car.add<eng::Body>(eng::BodyDef{.friction = 0, .fixedRotation = true});
    for (float wx : {-58.f, 60.f}) {
        eng::GameObject& wheel =
            widgets::picture(e, &car, wx < 0 ? "wheel.back" : "wheel.front", {wx, -43}, {64, 64}, "i/1_wheel");
        wheel.add<WheelSpin>()->body = carBody;
    }
    eng::GameObject& exhaust = e.create("exhaust", &car);
    exhaust.setLocalPosition({-1.22f, -0.25f, 0});
    exhaust.add<eng::ParticleBurst>(eng::BurstDef{
        .count = 3, .duration = 0.5f, .lifetime = {0.5f, 0.8f}, .speed = {0.4f, 0.9f}, .size = {0.1f, 0.22f},
        .gravity = 0.8f, .spreadDegrees = 30, .direction = 170,
        .colors = {eng::Color{1, 1, 1, 0.7f}, eng::Color{0.85f, 0.88f, 0.9f, 0.7f}}, .looping = true, .ui = true});
    auto* gs1Car = car.add<GS1Car>();
    gs1Car->mR = carBody;
    gs1Car->mV = {3, 0};
    gs1Car->mPos = &car;
    gs1Car->mFinish = &finish;
    // The crash: a bang with a puff of dust and sparks; gone when it fades.
    gs1Car->mCol = marks::explosion({.size = 1.8f, .flash = 0.7f, .sparks = 26, .sparkSpeed = {1.5f, 4.5f},
                                     .sparkLife = {0.5f, 0.9f}, .sparkSize = {0.14f, 0.34f}, .gravity = -3,
                                     .colors = {palette::yellow, palette::orange, palette::grey, palette::cream}});
}

void build(eng::Engine& e) {
    level::build(e, crashClip, hornClip, eng::Color::rgb(0xaee0f5));
    scenery(e);

    // The ground the car and the stone rest on, reaching well past both edges.
    eng::GameObject& road = e.create("road");
    road.setPosition({2, level::toWorld({0, kRoadTop}).y - 1});
    road.add<eng::BoxCollider>(eng::Vec2{30, 2});

    GS1& finish = finishSign(e);
    stone(e);
    car(e, finish);

    // The tunnel: its dark mouth and the hill right of it are drawn over the car, which
    // is out of sight well before it is removed beyond x = 1000.
    widgets::picture(e, nullptr, "tunnel", {880, -182}, {300, 300}, "i/1_tunnel");
}

// ---- walkthrough

float carX(level::Player& p) {
    eng::GameObject* car = p.engine().find("car");
    return car ? car->anchoredPosition().x : 2000;
}

// Start the car, lift the stone high and hold it until the car is past, let go, and tap the
// sign once it shows the trophy.
void solve(level::Player& p) {
    p.tap("car");
    p.press("stone");
    eng::Vec2 from = p.obj("stone").position().xy();
    for (int i = 1; i <= 10; ++i) {
        p.pointerMove(p.screenOfWorld({from.x, from.y + 0.36f * float(i)}));
        p.frames(2);
    }
    p.until([&] { return carX(p) > 340; });
    p.release();
    p.until([&] { return p.script<GS1>(level::kWin).inStatus == 2; });
    p.tap(level::kWin);
}

// The tempting move: start the car and leave the stone in the road.
void lose(level::Player& p) {
    p.tap("car");
    p.until([] { return ControlGames::inStatus == ControlGames::GAMES_LOSE; });
}

}  // namespace

const level::Definition levels::gs1{.scene = 1, .build = build, .solve = solve, .lose = lose};
