/*
 * Builds templates for short-lived effects and runs two cues that animate an object already on
 * screen. Each template is a function that fills a fresh object with renderers or particles; for
 * the touch ring and the explosion flash, a small component then ages by dt and turns age over
 * duration into a 0 to 1 fraction for size and alpha. Flicker and Pulse instead borrow a value
 * from their object, save it when the cue begins and put it back when it ends.
 */
#include "ui/marks.h"

#include <algorithm>
#include <cmath>

#include "ui/control_audio.h"
#include "ui/screen_effects.h"
#include "ui/widgets.h"

namespace marks {

namespace {

// Grows the ring and fades it over its short life, then removes it.
class TouchRipple : public eng::Component {
public:
    static constexpr float kLife = 0.35f;
    void update() override {
        mAge += eng::time().dt;
        float t = std::min(mAge / kLife, 1.f);
        // Scale runs from 0.4 to 1.2; halfway through it is 0.8, with alpha at 0.4.
        gameObject().setLocalScale({0.4f + 0.8f * t, 0.4f + 0.8f * t});
        if (auto* s = gameObject().get<eng::SpriteRenderer>()) s->color.a = 0.8f * (1 - t);
        if (t >= 1) gameObject().destroy();
    }
private:
    float mAge = 0;
};

// Swells the flash and fades it.
class Flash : public eng::Component {
public:
    Flash(float size, float seconds, bool sound) : mSize(size), mSeconds(seconds), mSound(sound) {}
    void start() override {
        if (mSound && ControlAudioS::mAudio) ControlAudioS::mAudio->btnSound0();
    }
    void update() override {
        mAge += eng::time().dt;
        // A duration of zero or less counts as finished at once, which also avoids dividing by
        // zero.
        float t = mSeconds > 0 ? std::min(mAge / mSeconds, 1.f) : 1.f;
        if (auto* s = gameObject().get<eng::SpriteRenderer>()) {
            // The square root puts most of the growth early: a quarter of the way through, the
            // flash is already at 75% of mSize.
            s->size = eng::Vec2{mSize, mSize} * (0.5f + 0.5f * std::sqrt(t));
            s->color.a = 1 - t;
        }
    }
private:
    float mSize, mSeconds;
    bool mSound;
    float mAge = 0;
};

}  // namespace

eng::Template explosion(const Blast& look) {
    // Captured by value, so the template may outlive the caller's Blast.
    return [look](eng::GameObject& o) {
        o.add<eng::SpriteRenderer>(look.sprite, eng::Vec2{1, 1})->ui = true;
        o.add<Flash>(look.size, look.flash, look.levelClip0);
        auto* p = o.add<eng::ParticleBurst>();
        p->ui = true;
        p->count = look.sparks;
        p->duration = 0.08f;
        p->lifetime = look.sparkLife;
        p->speed = look.sparkSpeed;
        p->size = look.sparkSize;
        p->gravity = look.gravity;
        p->colors = look.colors.empty() ? std::vector<eng::Color>{eng::Color::white()} : look.colors;
    };
}

eng::Template touchMark() {
    return [](eng::GameObject& o) {
        o.tag = "touch";
        o.layer = widgets::kLayerHeader - 1;
        o.add<eng::SpriteRenderer>("ui/touch_ring", eng::Vec2{0.9f, 0.9f}, eng::Color{1, 1, 1, 0.8f})->ui = true;
        o.add<ObjectTouch>();
        o.add<TouchRipple>();
    };
}

std::vector<eng::Template> winBursts() {
    using widgets::palette::blue;
    using widgets::palette::green;
    using widgets::palette::orange;
    using widgets::palette::red;
    using widgets::palette::yellow;
    const std::vector<std::vector<eng::Color>> sets = {
        {yellow, orange, red}, {blue, green, yellow}, {red, eng::Color::rgb(0xff9ecf), yellow}, {green, blue, orange}};
    std::vector<eng::Template> out;
    for (const auto& colors : sets) {
        // Each template copies its colours because `sets` is gone once this function returns.
        out.push_back([colors](eng::GameObject& o) {
            auto* p = o.add<eng::ParticleBurst>();
            p->count = 40;
            p->duration = 0.15f;
            p->lifetime = {0.8f, 1.4f};
            p->speed = {3, 7};
            p->size = {0.14f, 0.3f};
            p->gravity = -6;
            p->colors = colors;
            p->sprite = "ui/confetti";
            p->ui = true;
            o.layer = widgets::kLayerPanel + 50;
        });
    }
    return out;
}

void Flicker::play() {
    auto* img = gameObject().get<eng::Image>();
    if (!img) return;
    // Saved only when no blink is running; a replay in the middle of one would otherwise keep the
    // dimmed alpha as the normal one.
    if (mLeft <= 0) mAlpha = img->color.a;
    mLeft = kSeconds;
}

void Flicker::update() {
    if (mLeft <= 0) return;
    mLeft -= eng::time().dt;
    auto* img = gameObject().get<eng::Image>();
    if (!img) return;
    if (mLeft <= 0) return restore();
    // Out, back, out, back, out, back: six steps of a sixth of the time each.
    int step = int((kSeconds - mLeft) / (kSeconds / 6));
    img->color.a = step % 2 == 0 ? mAlpha * 0.2f : mAlpha;
}

void Flicker::restore() {
    mLeft = 0;
    if (auto* img = gameObject().get<eng::Image>()) img->color.a = mAlpha;
}

void Pulse::setOn(bool on) {
    // Repeated calls with the same value must do nothing, or a swollen scale would be saved as the
    // resting one.
    if (on == mOn) return;
    mOn = on;
    if (on) {
        mScale = gameObject().localScale();
        mAge = 0;
    } else {
        gameObject().setLocalScale(mScale);
    }
}

void Pulse::update() {
    if (when) setOn(when());
    if (!mOn) return;
    mAge += eng::time().dt;
    // The factor starts at 1, so there is no jump, and peaks at 1 + amount after 0.55 s.
    float k = 1 + amount * 0.5f * (1 - std::cos(2 * eng::kPi * mAge / 1.1f));
    gameObject().setLocalScale(mScale * k);
}

}  // namespace marks
