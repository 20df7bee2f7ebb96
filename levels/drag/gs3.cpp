// Level 3 — scene GS3: rain for the flower.
//
// The picture: a garden on a sunny day. In the middle a wilted rose droops in its pot; two
//              dark rain clouds wait at the left and right edges of the sky, and two dashed
//              cloud outlines sit in the sky above the flower.
// The trick:   slide both dark clouds sideways into their outlines; it rains, the clouds
//              fade away and a sunflower blooms in the pot. Tap the sunflower to win.
// Objects:     "cloud.0", "cloud.1" (GS3Cloud, dragged sideways), "spot.0", "spot.1" (the
//              outlines, decor), "flower.dry" (mFlowerNot), "flower.well" (mFlowerWell,
//              hidden until the rain), "btn.win" (the sunflower, GS3.buttonWin, inside
//              "flower.well"), "GS3" (the level script), "rain" (made when it rains).
#include <string>

#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// A dark cloud: slides sideways under the finger; within 50 of its spot it stays there.
class GS3Cloud : public eng::Component {
public:
    static constexpr float kPlaceDistance = 50;   // canvas units
    static constexpr float kFadeSeconds = 3;
    int inStatus = 0;                   // 0 free, 1 placed, 2 fading, 3 gone
    eng::Vec2 mTarget;                  // canvas units: where it counts as placed
    eng::GameObject* mRT = nullptr;
    eng::Image* mSpot = nullptr;        // its dashed spot, which fades with it
    eng::Vec2 mPosBegin;                // anchored position at start
    eng::Vec3 mPosTouch;                // pointer at the press, world units
    float timeCloudHidden = kFadeSeconds;

    void start() override {
        inStatus = 0;
        mPosBegin = mRT->anchoredPosition();
        timeCloudHidden = kFadeSeconds;
    }

    void sendCloudHidden() { inStatus = 2; }

    void pointerDown() override {
        if (!level::playing() || inStatus != 0) return;
        level::click();
        mPosTouch = {eng::engine().screenToWorld(eng::pointer().screen), 0};
    }

    void drag() override {
        if (!level::playing() || inStatus != 0) return;
        float dx = eng::engine().screenToWorld(eng::pointer().screen).x - mPosTouch.x;
        mRT->setAnchoredPosition({mPosBegin.x + level::toCanvas({dx, 0}).x, mPosBegin.y});
        if (eng::distance(mTarget, mRT->anchoredPosition()) < kPlaceDistance) inStatus = 1;
    }

    void pointerUp() override {
        if (inStatus == 0) mRT->setAnchoredPosition(mPosBegin);
    }

    void update() override {
        if (inStatus != 2) return;
        timeCloudHidden -= eng::time().dt;
        if (timeCloudHidden < 0) {
            timeCloudHidden = 0;
            inStatus = 3;
        }
        mRT->get<eng::Image>()->color = eng::Color{1, 1, 1, timeCloudHidden / kFadeSeconds};
        if (mSpot) mSpot->color.a = timeCloudHidden / kFadeSeconds;
    }
};

// The level script: rain once both clouds are placed, then the flower revives.
class GS3 : public eng::Component {
public:
    eng::GameObject* mFlowerWell = nullptr;
    eng::GameObject* mFlowerNot = nullptr;
    GS3Cloud* mCl0 = nullptr;
    GS3Cloud* mCl1 = nullptr;
    eng::Template mRain;
    eng::GameObject* mRainTmp = nullptr;
    bool isSetupRain = false;

    void awake() override { defineOp("changeStatus", [this] { changeStatus(); }); }

    void start() override { isSetupRain = false; }

    void update() override {
        if (isSetupRain || mCl0->inStatus != 1 || mCl1->inStatus != 1) return;
        isSetupRain = true;
        level::clip0();
        mRainTmp = &gameObject().owner().instantiate(mRain, {0, 3, 0}, 0, nullptr, "rain");
        mRainTmp->setRotationX(-90);   // the emitter points down
        invoke("changeStatus", 2.6f);
        for (eng::GameObject* drops : mRainTmp->children())
            if (auto* burst = drops->get<eng::ParticleBurst>()) burst->playOnce();
    }

    void changeStatus() {
        mCl0->inStatus = 2;
        mCl1->inStatus = 2;
        mFlowerWell->setActive(true);
        mFlowerNot->setActive(false);
    }

    void buttonWin() { level::win(); }
};

// ---- sounds: clip 0 is the rain starting (thunder and a patter); no clip 1.
eng::ClipPtr rainClip() {
    using namespace eng::synth;
    Voice rumble{.wave = Wave::Noise, .env = {.attack = 0.05f, .decay = 0.9f, .release = 0.3f}, .seed = 3};
    Sound s = lowPass(lowPass(tone(rumble, 0, 0.9f), 400), 300);
    Voice patter{.wave = Wave::Noise, .env = {.attack = 0.3f, .decay = 1.5f, .sustain = 0.5f, .release = 0.6f},
                 .gain = 0.5f, .seed = 33};
    mixAt(s, highPass(lowPass(tone(patter, 0, 1.6f), 5000), 1200), 0.3f);
    return toClip(s, "gs3.rain");
}

// ---- scene (canvas units)
constexpr float kCloudY = 280;
constexpr eng::Vec2 kCloudSize{340, 180};
constexpr eng::Vec2 kCloudStart[] = {{-720, kCloudY}, {720, kCloudY}};
constexpr eng::Vec2 kCloudSpot[] = {{-150, kCloudY}, {150, kCloudY}};

// Rain over the width of the two clouds: five looping emitters, set to play once when made.
eng::Template rain() {
    return [](eng::GameObject& o) {
        for (int i = 0; i < 5; ++i) {
            eng::GameObject& drops = o.owner().create("rain." + std::to_string(i), &o);
            drops.setLocalPosition({-2.4f + 1.2f * float(i), -0.6f, 0});
            drops.add<eng::ParticleBurst>(eng::BurstDef{
                .count = 150, .duration = 2.4f, .lifetime = {0.6f, 0.8f}, .speed = {7, 9}, .size = {0.1f, 0.16f},
                .gravity = -6, .spreadDegrees = 14, .direction = 270,
                .colors = {eng::Color::rgb(0x4aa3df), eng::Color::rgb(0x7cc3ef)}, .looping = true, .ui = true});
        }
    };
}

GS3Cloud& cloud(eng::Engine& e, int i) {
    eng::GameObject& spot =
        widgets::picture(e, nullptr, "spot." + std::to_string(i), kCloudSpot[i], kCloudSize * 0.92f, "i/3_spot");
    eng::GameObject& c = widgets::image(e, nullptr, "cloud." + std::to_string(i), kCloudStart[i], kCloudSize, "i/3_cloud");
    c.layer = 1;   // over the rain
    c.add<eng::BoxCollider>(level::toWorld(kCloudSize));
    auto* s = c.add<GS3Cloud>();
    s->mRT = &c;
    s->mSpot = spot.get<eng::Image>();
    s->mTarget = kCloudSpot[i];
    return *s;
}

void build(eng::Engine& e) {
    level::build(e, rainClip, nullptr, eng::Color::rgb(0xbfe6f5));
    widgets::picture(e, nullptr, "garden", {0, 0}, {1920, 1080}, "i/3_garden").rect().stretch = true;
    widgets::picture(e, nullptr, "sun", {-430, 330}, {150, 150}, "emoji:☀️");

    auto* gs = e.create("GS3").add<GS3>();
    gs->mFlowerNot = &widgets::picture(e, nullptr, "flower.dry", {30, -110}, {300, 300}, "emoji:🥀");
    eng::GameObject& well = widgets::picture(e, nullptr, "flower.well", {0, -80}, {340, 340}, "");
    well.get<eng::Image>()->color = eng::Color::clear();
    widgets::picture(e, &well, "sparkle", {130, 120}, {110, 110}, "emoji:✨");
    eng::GameObject& sunflower = widgets::button(e, &well, level::kWin, {0, 0}, {320, 320}, "emoji:🌻");
    sunflower.get<eng::Button>()->bind(gs, &GS3::buttonWin);
    well.setActive(false);
    gs->mFlowerWell = &well;
    widgets::picture(e, nullptr, "pot", {0, -300}, {220, 180}, "i/3_pot");

    gs->mCl0 = &cloud(e, 0);
    gs->mCl1 = &cloud(e, 1);
    gs->mRain = rain();
}

// ---- walkthrough: slide each cloud into its outline, wait for the flower, tap it.
void solve(level::Player& p) {
    for (int i = 0; i < 2; ++i) {
        const std::string name = "cloud." + std::to_string(i);
        eng::Vec2 from = p.obj(name).position().xy();
        eng::Vec2 to = level::toWorld(p.obj("spot." + std::to_string(i)).anchoredPosition());
        std::vector<eng::Vec2> path;
        for (int k = 1; k <= 10; ++k) path.push_back(from + (to - from) * (float(k) / 10));
        p.dragAlong(name, path, 3);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 4);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs3{.scene = 3, .build = build, .solve = solve};
