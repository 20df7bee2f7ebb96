// Level 23 — scene GS23: the moon goes down.
//
// The picture: a starry night over a lake and blue mountains; a full moon hangs over the
//              valley between two peaks.
// The trick:   pull the moon straight down into the valley. As it sinks the stars fade and
//              day dawns on the sky and the mountains; once it is down (y -3), the sun
//              rises out of the valley on the right, the day comes out in full and clouds
//              drift in. Tap the sun to win.
// Objects:     "moon" (GS23Moon: dragged down by position), "sky.night", "sky.day" (mImgSky,
//              also the sun's mSky), "stars" (mStar), "hills.night", "hills.day" (mMoutant,
//              also the sun's mMoutand), "cloud.0" … "cloud.2", "btn.win" (GS23Win, the sun,
//              hidden from the first frame until the moon is down). There is no GS23 script.
//
// All pictures are UI images (canvas units); the moon and the sun are moved by their world
// positions (world units, 100 canvas units each), and take presses through their colliders.
#include <algorithm>
#include <string>

#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

void setAlpha(eng::Image* img, float a) { img->color = eng::Color{1, 1, 1, a}; }

// The sun: once shown, glides from mPosBegin to mTarget, bringing the day in full.
class GS23Win : public eng::Component {
public:
    eng::Image* mSky = nullptr;
    eng::Image* mMoutand = nullptr;
    eng::Image* mCloud0 = nullptr;
    eng::Image* mCloud1 = nullptr;
    eng::Image* mCloud2 = nullptr;
    eng::Vec3 mTarget;                  // world units
    eng::Vec3 mPosBegin;                // world units; must differ from mTarget
    float mSpeed = 2.5f;                // world units per second
    bool isUpdateMove = true;
    float mDisMax = 0;

    void start() override {
        gameObject().setPosition(mPosBegin);
        gameObject().setActive(false);
        isUpdateMove = true;
        mDisMax = eng::distance(mPosBegin, mTarget);
    }

    void update() override {
        if (!isUpdateMove) return;
        eng::Vec3 p = eng::moveTowards(gameObject().position(), mTarget, mSpeed * eng::time().dt);
        gameObject().setPosition(p);
        float d = eng::distance(p, mTarget);
        if (d < 0.1f) {
            isUpdateMove = false;
            for (eng::Image* img : {mSky, mMoutand, mCloud0, mCloud1, mCloud2}) setAlpha(img, 1);
            return;
        }
        float m = 1 - d / mDisMax;
        setAlpha(mSky, std::min(0.5f + 0.5f * m, 1.f));
        setAlpha(mMoutand, std::min(0.5f + 0.5f * m, 1.f));
        for (eng::Image* cloud : {mCloud0, mCloud1, mCloud2}) setAlpha(cloud, m);
    }

    void pointerDown() override { level::win(); }
};

// The moon: follows the finger straight down, never up; the day dawns as it sinks.
class GS23Moon : public eng::Component {
public:
    eng::Image* mImgSky = nullptr;
    eng::Image* mMoutant = nullptr;
    eng::Image* mStar = nullptr;
    eng::GameObject* mWin = nullptr;    // the sun
    eng::Vec3 mPos;                     // world position at start; must lie above mYMin
    float mYMin = -3;                   // world y at which it counts as down
    // Straight down under the finger, and no lower than the player can reach it (the banner,
    // the edge).
    level::PictureDrag mDrag{.grab = false, .moves = level::Moves::Vertical};

    void start() override {
        mPos = gameObject().position();
        mYMin = -3;
    }

    void pointerDown() override {
        level::click();
        mDrag.press(gameObject());
    }

    void drag() override {
        eng::Vec2 to = mDrag.target(gameObject());
        if (!(to.y < gameObject().anchoredPosition().y)) return;
        mDrag.place(gameObject(), to);
        float py = gameObject().position().y;
        float h = (py - mYMin) / (mPos.y - mYMin);
        if (h <= 0) {
            h = 0;
            if (!mWin->activeSelf()) {
                mWin->setActive(true);
                level::clip0();
            }
        }
        setAlpha(mStar, h);
        setAlpha(mImgSky, (1 - h) * 0.5f);
        setAlpha(mMoutant, (1 - h) * 0.5f);
    }
};

// ---- sounds: clip 0 is the dawn, a rising chime with birds chirping; no clip 1.
eng::ClipPtr dawnClip() {
    using namespace eng::synth;
    Sound s = fromClip(*chime(659.25f, 5));
    Voice chirp{.wave = Wave::Sine, .env = {.attack = 0.005f, .decay = 0.06f}, .gain = 0.5f};
    for (float at : {0.35f, 0.5f, 0.9f, 1.02f}) mixAt(s, tone(chirp, 2600, 0.05f, 3900), at);
    return toClip(fadedOut(s, 0.2f), "gs23.dawn");
}

// ---- scene (canvas units)
constexpr eng::Vec2 kMoonAt{-260, 250};     // over the valley; world y 2.5, above -3
constexpr eng::Vec2 kHillsAt{0, -240};
constexpr eng::Vec2 kCloudAt[] = {{-620, 300}, {80, 220}, {700, 310}};

eng::Image* layer(eng::Engine& e, const std::string& name, eng::Vec2 at, eng::Vec2 size, const std::string& sprite,
                  float alpha) {
    eng::Image* img = widgets::picture(e, nullptr, name, at, size, sprite).get<eng::Image>();
    setAlpha(img, alpha);
    return img;
}

eng::GameObject& sun(eng::Engine& e) {
    eng::GameObject& o = widgets::image(e, nullptr, level::kWin, {470, -330}, {200, 200}, "i/23_sun");
    o.add<eng::BoxCollider>(eng::Vec2{1.7f, 1.7f});
    auto* win = o.add<GS23Win>();
    win->mPosBegin = {4.7f, -3.3f, 0};      // down in the valley, behind the mountains
    win->mTarget = {4.7f, 2.3f, 0};
    win->mSpeed = 2.5f;
    return o;
}

void build(eng::Engine& e) {
    level::build(e, dawnClip, nullptr, eng::Color::rgb(0x0a1433));
    layer(e, "sky.night", {0, 0}, {1920, 1080}, "i/23_night_sky", 1);
    eng::Image* daySky = layer(e, "sky.day", {0, 0}, {1920, 1080}, "i/23_day_sky", 0);
    eng::Image* stars = layer(e, "stars", {0, 0}, {1920, 1080}, "i/23_stars", 1);
    eng::Image* clouds[3];
    for (int i = 0; i < 3; ++i)
        clouds[i] = layer(e, "cloud." + std::to_string(i), kCloudAt[i], {280, 130}, "i/23_cloud", 0);

    // The moon and the sun go down and come up behind the mountains.
    eng::GameObject& moon = widgets::image(e, nullptr, "moon", kMoonAt, {200, 200}, "i/23_moon");
    moon.add<eng::BoxCollider>(eng::Vec2{1.4f, 1.4f});
    eng::GameObject& win = sun(e);
    layer(e, "hills.night", kHillsAt, {1920, 600}, "i/23_hills_night", 1);
    eng::Image* dayHills = layer(e, "hills.day", kHillsAt, {1920, 600}, "i/23_hills_day", 0);

    auto* gs = moon.add<GS23Moon>();
    gs->mImgSky = daySky;
    gs->mMoutant = dayHills;
    gs->mStar = stars;
    gs->mWin = &win;
    auto* glide = win.get<GS23Win>();
    glide->mSky = daySky;
    glide->mMoutand = dayHills;
    glide->mCloud0 = clouds[0];
    glide->mCloud1 = clouds[1];
    glide->mCloud2 = clouds[2];
}

// ---- walkthrough: pull the moon down past y -3, let go, and tap the sun once it is up.
void solve(level::Player& p) {
    eng::Vec2 at = p.pointOf("moon");   // canvas units
    p.press("moon");
    for (int step = 1; step <= 12; ++step) {
        p.pointerMove(p.screenOfCanvas({at.x, at.y - 50 * float(step)}));
        p.frames(3);
    }
    p.release();
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.seconds(2.5f);   // up over the mountains
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs23{.scene = 23, .build = build, .solve = solve};
