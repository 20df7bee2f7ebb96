// Level 40 — scene GS41: the speed-limit sign.
//
// The picture: a country road under drifting clouds. A little blue car drives along it from
//              left to right, round and round; beside the road stands a speed-limit sign
//              reading 50.
// The trick:   tap the 5 on the sign: it drops off onto the grass and the sign reads 0. The
//              next time the car comes round, it slows down and stops right before the
//              sign; tap the car then to win. The 5 lands on the sign's concrete base.
// Objects:     "btn.win" (the car: GS41Car, GS41Win; a kinematic body on a UI rectangle),
//              "digit.5" (GS41Number, a body without gravity until pressed), "digit.0",
//              "sign" and "sign.base" (decor; the base's top is a static ledge just under
//              the height at which the 5 counts as landed), "cloud.0" … "cloud.2" (GS41Cloud).
//
// Units: the car and the digit are UI rectangles whose bodies move them, at 100 canvas
// units per world unit; the thresholds below are in world units.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The car: drives right and wraps round from x 12 to x -12; once told to stop, it slows
// into x = 0 from its next pass left of x = -4. A press on it wins once it is stopping.
class GS41Car : public eng::Component {
public:
    static constexpr float kWrapAt = 12;        // world x beyond which it re-enters at -kWrapAt
    static constexpr float kStopFrom = -4;      // world x left of which the stop begins
    static constexpr float kClipEvery = 18;     // seconds between plays of the engine sound
    float mSpeed = 4;                           // world units per second
    eng::Body* mR = nullptr;
    int inS = 0;                                // 0 driving, 1 stopping, 2 stopped
    bool isStop = false;                        // told to stop
    float timeUpdate = 0;                       // seconds to the next engine sound

    void start() override {
        inS = 0;
        isStop = false;
        mR->setVelocity({mSpeed, 0});
        timeUpdate = 0;
    }

    void update() override {
        eng::Vec3 p = gameObject().position();
        if (inS == 0) {
            if (isStop && p.x < kStopFrom) inS = 1;
            if (p.x > kWrapAt) {
                gameObject().setPosition({-kWrapAt, p.y, p.z});
                mR->setVelocity({mSpeed, 0});
            }
            timeUpdate -= eng::time().dt;
            if (timeUpdate <= 0) {
                timeUpdate = kClipEvery;
                level::clip0();
            }
        } else if (inS == 1) {
            float g = std::min(std::fabs(p.x), mSpeed);
            mR->setVelocity({g, 0});
            if (g < 0.1f) {
                level::stopClip();
                inS = 2;
                mR->setVelocity({0, 0});
            }
        }
    }

    void pointerDown() override {
        if (inS == 1 || inS == 2) level::win();
    }
};

// The 5 on the sign: falls off when pressed and stays where it lands, which stops the car.
class GS41Number : public eng::Component {
public:
    static constexpr float kLandY = -0.2f;      // world y below which it has landed
    GS41Car* mCar = nullptr;
    eng::Body* mR = nullptr;
    int inS = 0;                                // 0 on the sign, 1 falling, 2 landed

    void start() override { mR = gameObject().get<eng::Body>(); }

    void pointerDown() override {
        if (inS != 0) return;
        inS = 1;
        mR->setGravityScale(1);
    }

    void update() override {
        if (inS != 1 || gameObject().position().y >= kLandY) return;
        inS = 2;
        mR->setGravityScale(0);
        mR->setVelocity({0, 0});
        mCar->isStop = true;
    }
};

// ---- sounds: clip 0 is the car's engine humming along; no clip 1.
eng::ClipPtr engineClip() {
    using namespace eng::synth;
    Voice motor{.wave = Wave::Square, .env = {.attack = 0.3f, .decay = 0, .sustain = 1, .release = 0.8f},
                .gain = 0.5f, .hardness = 2};
    Sound s = lowPass(tone(motor, 70, 3.2f, 82), 700);
    Voice tick{.wave = Wave::Triangle, .env = {.attack = 0.002f, .decay = 0.05f}, .gain = 0.25f};
    mixAt(s, play(tick, {{0.0f, 76, 0.04f}, {0.18f, 79, 0.05f}}), 0);   // a cheerful toot as it sets off
    return toClip(fadedOut(s, 0.8f), "gs41.engine");
}

// ---- scene (canvas units)
constexpr eng::Vec2 kCarAt{-600, -250};
constexpr eng::Vec2 kCarSize{260, 130};
constexpr eng::Vec2 kSignAt{300, 100};          // the pole's foot stands on the verge at y -150
constexpr eng::Vec2 kSignSize{208, 496};
constexpr float kDigitY = kSignAt.y + 134;      // the middle of the sign's face
constexpr eng::Vec2 kDigitSize{76, 110};
// The sign's base stands on the verge; its top is where the falling 5 comes to rest: the 5
// counts as landed once its centre is below GS41Number::kLandY, its foot then just above.
constexpr eng::Vec2 kBaseSize{180, 76};
constexpr float kBaseTop = GS41Number::kLandY * eng::kCanvasPerWorld - kDigitSize.y / 2 - 4;
constexpr eng::Vec2 kBaseAt{kSignAt.x - 10, kBaseTop - kBaseSize.y / 2 + 4};

void clouds(eng::Engine& e) {
    const eng::Vec2 at[] = {{-640, 290}, {-80, 230}, {700, 310}};
    for (int i = 0; i < 3; ++i) {
        widgets::picture(e, nullptr, "cloud." + std::to_string(i), at[i], {260, 120}, "i/41_cloud")
            .add<GS41Cloud>(CloudDef{.xMax = 1100, .xMin = -1100, .yMin = 200, .yMax = 330, .minSpeedX = 20, .maxSpeed = 55});
    }
}

eng::GameObject& digit(eng::Engine& e, const std::string& d, float dx) {
    return widgets::label(e, nullptr, "digit." + d, {kSignAt.x + dx, kDigitY}, kDigitSize, d, 96,
                          widgets::palette::ink);
}

void build(eng::Engine& e) {
    level::build(e, engineClip, nullptr, eng::Color::rgb(0x7fc8f0));
    widgets::picture(e, nullptr, "land", {0, 0}, {1920, 1080}, "i/41_land").rect().stretch = true;
    clouds(e);
    widgets::picture(e, nullptr, "sign", kSignAt, kSignSize, "i/41_sign");
    widgets::picture(e, nullptr, "sign.base", kBaseAt, kBaseSize, "i/41_base");
    drag::solid(e, "sign.ledge", level::toWorld({kBaseAt.x, kBaseTop - 20}), level::toWorld({kBaseSize.x - 12, 40}));
    digit(e, "0", 36);

    eng::GameObject& car = widgets::image(e, nullptr, level::kWin, kCarAt, kCarSize, "i/41_car");
    car.add<eng::BoxCollider>(level::toWorld(kCarSize) * 0.95f);
    auto* gs = car.add<GS41Car>();
    gs->mSpeed = 4;
    gs->mR = car.add<eng::Body>(eng::BodyDef{.type = eng::BodyType::Kinematic});
    car.add<GS41Win>();

    // The 5 hangs on the sign without gravity until it is pressed.
    eng::GameObject& five = digit(e, "5", -36);
    five.add<eng::BoxCollider>(level::toWorld(kDigitSize));
    five.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .fixedRotation = true});
    five.add<GS41Number>()->mCar = gs;
}

// ---- walkthrough: tap the 5, wait until the car comes round and stops, tap it.
void solve(level::Player& p) {
    p.tap("digit.5");
    eng::Body& car = *p.obj(level::kWin).get<eng::Body>();
    p.until([&] { return p.obj("digit.5").position().y < 0; }, 2);
    p.until([&] { return car.velocity().x < 0.05f && std::fabs(p.obj(level::kWin).position().x) < 0.5f; }, 20);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs41{.scene = 41, .build = build, .solve = solve};
