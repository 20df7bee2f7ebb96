// Level 7 — scene GS7: the lane-switching car.
//
// The picture: a three-lane road seen from above, scrolling to the left between green
//              verges, faster and faster. The player's red car drives in the middle lane on
//              the left; white cars come head-on from the right in random lanes.
// The trick:   tap anywhere to swing the car one lane (middle, lower, middle, upper, middle
//              …) and dodge every oncoming car. When the last has gone by, the road slows
//              down and a gold coin rolls in; tap it to win. A collision loses the level.
// Objects:     "car" (GS7, a kinematic body), "road.0" … "road.2" (the road pieces, 13
//              world units apart), "oncoming" (GS7Lose, tag "lose", made every
//              timeBornCar seconds), "btn.win" (GS7Win, the coin, made after the last car),
//              "crash" (the bang where the car was hit).
//
// All positions are world units. The lanes are y = -2, 0 and 2. Oncoming cars are made at
// x = 12, drive at 20 units a second and go beyond x = -10; the coin comes to rest at
// x = -2.4, well clear of the car at x = -7.5.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

constexpr float kCarLength = 2.0f;   // collider length of every car, world units

// ---- scripts

// An oncoming car: drives left, and goes once well past the player.
class GS7Lose : public eng::Component {
public:
    void start() override {
        if (auto* b = gameObject().get<eng::Body>()) b->setVelocity({-20, 0});
    }
    void update() override {
        if (gameObject().position().x < -10) gameObject().destroy();
    }
};

// The coin: rolls in from the right, slowing as it nears x = -2.4; a press wins.
class GS7Win : public eng::Component {
public:
    eng::Vec3 mPosBegin;
    float mSpeed = 12;                  // world units per second
    float mSpeedAngle = 720;            // degrees per second
    bool isUpdate = true;
    eng::Body* mRG = nullptr;

    void start() override {
        isUpdate = true;
        mRG = gameObject().get<eng::Body>();
        mPosBegin = gameObject().position();
        mSpeed = 12;
        mSpeedAngle = 720;
    }

    void update() override {
        if (!isUpdate) return;
        float f = (gameObject().position().x + 2.4f) / (mPosBegin.x + 2.4f);
        if (f <= 0) {
            eng::logLine("Stop Here " + std::to_string(f));
            isUpdate = false;
            return;
        }
        mRG->setVelocity({-mSpeed * f, 0});
        mRG->setAngularVelocity(f * mSpeedAngle);
    }

    void pointerDown() override { level::win(); }
};

// The player's car: scrolls the road, sends the oncoming cars and the coin, and changes
// lane at every tap.
class GS7 : public eng::Component {
public:
    std::vector<eng::GameObject*> arrRay;   // road pieces, left to right
    int inRay = 0;
    int inL = 0;
    float mSpeed = 8;                       // road speed, world units per second
    eng::Template mCar;                     // an oncoming car
    eng::Template mWin;                     // the coin
    float timeBornCar = 0.9f;               // seconds between two oncoming cars
    int numCar = 14;                        // oncoming cars still to send
    float timeUpdateCar = 0;
    eng::Vec3 mPos;                         // the car's place at start
    bool isDown = true;                     // from the middle, the next tap goes down
    int inStatus = 1;                       // lane: 0 lower, 1 middle, 2 upper
    eng::Template mImgCol;                  // the crash

    void start() override {
        inL = int(arrRay.size());
        timeUpdateCar = timeBornCar;
        mPos = gameObject().position();
        inStatus = 1;
        isDown = true;
    }

    void update() override {
        if (!level::playing()) return;
        mUpdateMove();
        timeUpdateCar -= eng::time().dt;
        if (timeUpdateCar <= 0) {
            timeUpdateCar = timeBornCar;
            if (numCar > 0) {
                --numCar;
                int k = eng::random().range(0, 3);
                gameObject().owner().instantiate(mCar, {12, 2.f * float(k) - 2, 0}, 0, nullptr, "oncoming");
            } else {
                timeUpdateCar = 12000;
                gameObject().owner().instantiate(mWin, {12, gameObject().position().y, 0}, 0, nullptr, level::kWin);
            }
        }
        // Taps steer while cars are still to come, and also while the last ones sent are
        // still on their way to the car: the last car is made off screen, in a random lane,
        // and a player must be able to dodge it like any other.
        if (eng::pointer().wentDown && !level::pressShielded() && (numCar > 0 || carsComing())) {
            level::click();
            if (inStatus == 2) {
                isDown = true;
                inStatus = 1;
            } else if (inStatus == 0) {
                isDown = false;
                inStatus = 1;
            } else {
                inStatus = isDown ? 0 : 2;
            }
            gameObject().setPosition({mPos.x, 2.f * float(inStatus) - 2, mPos.z});
        }
    }

    void mUpdateMove() {
        if (mSpeed <= 0) return;
        float dt = eng::time().dt;
        mSpeed += numCar > 0 ? dt : -0.08f;
        eng::GameObject* recycled = nullptr;
        for (eng::GameObject* piece : arrRay) {
            float x = piece->position().x - mSpeed * dt;
            if (x < -20) {
                inRay = (inRay + 1) % inL;
                recycled = piece;
            } else {
                piece->setPosition({x, 0, 0});
            }
        }
        if (recycled) recycled->setPosition({arrRay[size_t(inRay)]->position().x + 26, 0, 0});
    }

    void contactEnter(eng::GameObject& other) override {
        if (other.tag != ControlGames::TAG_LOSE) return;
        mSpeed = 0;
        gameObject().owner().instantiate(mImgCol, gameObject().position() + eng::Vec3{1, 0, 0}, 0, nullptr, "crash");
        gameObject().get<eng::Body>()->setVelocity({0, 0});
        level::lose();
        level::stopClip();
        level::clip1();
    }

private:
    bool carsComing() const {
        for (GS7Lose* c : gameObject().owner().findAll<GS7Lose>())
            if (c->gameObject().position().x > mPos.x - kCarLength) return true;
        return false;
    }
};

// ---- sounds: clip 0 is the engine revving up as the level starts, clip 1 the crash.
eng::ClipPtr engineClip() {
    using namespace eng::synth;
    Voice motor{.wave = Wave::Square, .env = {.attack = 0.05f, .decay = 0.3f, .sustain = 0.7f, .release = 0.4f},
                .gain = 0.7f, .hardness = 2};
    Sound s = lowPass(tone(motor, 55, 1.6f, 110), 900);
    mixAt(s, lowPass(tone(motor, 82, 1.6f, 165), 700), 0, 0.5f);
    return toClip(fadedOut(s, 0.5f), "gs7.engine");
}
eng::ClipPtr crashClip() {
    using namespace eng::synth;
    Sound s = lowPass(tone(Voice{.wave = Wave::Noise, .env = {.attack = 0.001f, .decay = 0.4f}, .seed = 71}, 0, 0.35f), 3000, 500);
    mixAt(s, tone(Voice{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = 0.3f}}, 140, 0.25f, 45), 0);
    Voice glass{.wave = Wave::Triangle, .env = {.decay = 0.12f}, .gain = 0.3f};
    mixAt(s, play(glass, {{0.08f, float(note("A6")), 0.05f}, {0.14f, float(note("E7")), 0.05f},
                          {0.2f, float(note("C7")), 0.05f}}), 0);
    return toClip(fadedOut(s, 0.05f), "gs7.crash");
}

// ---- scene (world units)
constexpr float kCarX = -7.5f;
const eng::Color kOncomingColours[] = {pal::blue, pal::green, pal::yellow, eng::Color::rgb(0xb58ae0), pal::white};

eng::GameObject& sprite(eng::Engine& e, const std::string& name, eng::Vec2 at, eng::Vec2 size, const std::string& s) {
    eng::GameObject& o = e.create(name);
    o.setPosition({at});
    o.add<eng::SpriteRenderer>(s, size);
    return o;
}

eng::Template oncomingCar() {
    return [](eng::GameObject& o) {
        o.tag = ControlGames::TAG_LOSE;
        auto* look = o.add<eng::SpriteRenderer>("i/7_oncoming", eng::Vec2{2.2f, 1.1f});
        look->color = kOncomingColours[eng::random().range(0, int(std::size(kOncomingColours)))];
        o.add<eng::BoxCollider>(eng::Vec2{kCarLength, 0.9f});
        o.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .friction = 0, .fixedRotation = true});
        o.add<GS7Lose>();
    };
}

eng::Template coin() {
    return [](eng::GameObject& o) {
        o.add<eng::SpriteRenderer>("i/7_coin", eng::Vec2{1.3f, 1.3f});
        o.add<eng::BoxCollider>(eng::Vec2{1.2f, 1.2f});
        o.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .friction = 0});
        o.add<GS7Win>();
    };
}

void build(eng::Engine& e) {
    level::build(e, engineClip, crashClip, eng::Color::rgb(0x7cc46b));
    std::vector<eng::GameObject*> road;
    for (int i = 0; i < 3; ++i)
        road.push_back(&sprite(e, "road." + std::to_string(i), {13.f * float(i - 1), 0}, {13.05f, 10.8f}, "i/7_road"));

    eng::GameObject& car = sprite(e, "car", {kCarX, 0}, {2.2f, 1.1f}, "i/7_car");
    car.add<eng::BoxCollider>(eng::Vec2{kCarLength, 0.9f});
    car.add<eng::Body>(eng::BodyDef{.type = eng::BodyType::Kinematic});
    auto* gs = car.add<GS7>();
    gs->arrRay = road;
    gs->mSpeed = 8;
    gs->timeBornCar = 0.9f;
    gs->numCar = 14;
    gs->mCar = oncomingCar();
    gs->mWin = coin();
    gs->mImgCol = marks::explosion({.size = 2.2f, .flash = 0.6f, .sparks = 30, .sparkSpeed = {2, 5},
                                    .sparkLife = {0.4f, 0.8f}, .sparkSize = {0.12f, 0.3f}, .gravity = 0,
                                    .colors = {pal::yellow, pal::orange, pal::red, pal::grey}});
}

// ---- walkthrough: a dodging bot. Every frame it reads the oncoming cars' lanes and places
//      and, when its lane will be hit soon, taps its way to the lane that stays free longest.
//      Then it taps the coin once it has nearly stopped.

// The lane after one tap, from a lane and the direction of the next swing from the middle.
void nextLane(int& lane, bool& down) {
    if (lane == 2) { lane = 1; down = true; }
    else if (lane == 0) { lane = 1; down = false; }
    else lane = down ? 0 : 2;
}

// Seconds until an oncoming car reaches the player's car in this lane (0: touching now).
float freeFor(level::Player& p, int lane) {
    float t = 1e9f;
    for (GS7Lose* c : p.engine().findAll<GS7Lose>()) {
        eng::Vec2 at = c->gameObject().position().xy();
        if (std::lround((at.y + 2) / 2) != lane || at.x < kCarX - kCarLength - 0.3f) continue;
        t = std::min(t, std::max(0.f, at.x - kCarX - kCarLength - 0.3f) / 20);
    }
    return t;
}

void dodge(level::Player& p, int& lane, bool& down) {
    if (freeFor(p, lane) > 0.3f) return;
    int bestTaps = 0;
    float best = -1;
    int l = lane;
    bool d = down;
    for (int taps = 1; taps <= 3; ++taps) {
        nextLane(l, d);
        float t = freeFor(p, l);
        if (t > best) { best = t; bestTaps = taps; }
        if (t < 0.08f) break;   // no swinging through a lane that is being hit
    }
    const eng::Vec2 anywhere = p.screenOfWorld({7, -4});   // the lower verge
    for (int i = 0; i < bestTaps; ++i) {
        p.tapAt(anywhere);
        nextLane(lane, down);
    }
}

void solve(level::Player& p) {
    int lane = 1;
    bool down = true;
    auto playing = [] { return ControlGames::inStatus == ControlGames::GAMES_PLAY; };
    for (int frame = 0; frame < 60 * 40 && playing(); ++frame) {
        bool coinIn = p.engine().find(level::kWin) != nullptr;
        if (coinIn && p.engine().findAll<GS7Lose>().empty()) break;
        dodge(p, lane, down);
        p.frames(1);
    }
    p.until([&] { return p.obj(level::kWin).position().x < -1.5f; }, 8);
    p.tap(level::kWin);
}

// The tempting wrong move: staying put, or even swinging into the lane of the next car.
void lose(level::Player& p) {
    int lane = 1;
    bool down = true;
    const eng::Vec2 anywhere = p.screenOfWorld({7, -4});
    p.until([&] {
        for (int l = 0; l < 3; ++l)
            if (l != lane && freeFor(p, l) < 0.6f && freeFor(p, lane) > 0.6f) {
                p.tapAt(anywhere);
                nextLane(lane, down);
            }
        return ControlGames::inStatus == ControlGames::GAMES_LOSE;
    }, 20);
}

}  // namespace

const level::Definition levels::gs7{.scene = 7, .build = build, .solve = solve, .lose = lose};
