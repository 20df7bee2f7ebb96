// The sandbox: one of every kind of element the engine draws, on one screen, for developers
// trying the engine (`zestoria --developer --scene SceneSandbox`); the engine's tests use it too.
//
//   "crate"   an SVG sprite with a dynamic body that falls onto "floor"
//   "star"    an SVG sprite in the UI, spinning
//   "emoji"   a colour emoji sprite
//   "title"   a text label
//   "dial"    a radially filled image that fills and empties
//   "button"  a button; each click counts up in its label
//   "sparks"  a looping particle burst
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace game {

namespace {

class Spin : public eng::Component {
public:
    float degreesPerSecond = 45;
    void update() override { gameObject().rotate(degreesPerSecond * eng::time().dt); }
};

class Dial : public eng::Component {
public:
    void update() override {
        auto* img = gameObject().get<eng::Image>();
        img->fillAmount = 0.5f + 0.5f * std::sin(float(eng::time().now) * 1.5f);
    }
};

class CountingButton : public eng::Component {
public:
    int clicks = 0;
    eng::Text* label = nullptr;
    void btnPress() {
        ++clicks;
        label->text = "Pressed " + std::to_string(clicks);
        eng::logLine("Sandbox button pressed " + std::to_string(clicks));
    }
};

}  // namespace

void buildSandbox(eng::Engine& e) {
    eng::GameObject& cam = e.create("camera");
    cam.add<eng::Camera>()->background = eng::Color::rgb(0xbfe6f5);

    // The floor and the falling crate (world objects, world units).
    eng::GameObject& floor = e.create("floor");
    floor.setPosition({0, -3.6f});
    floor.add<eng::SpriteRenderer>("", eng::Vec2{19.2f, 0.6f}, eng::Color::rgb(0x6fbf73));
    floor.add<eng::BoxCollider>(eng::Vec2{19.2f, 0.6f});

    eng::GameObject& crate = e.create("crate");
    crate.setPosition({-5, 3});
    crate.setLocalRotation(20);
    crate.add<eng::SpriteRenderer>("sandbox/crate", eng::Vec2{1.6f, 1.6f});
    crate.add<eng::BoxCollider>(eng::Vec2{1.6f, 1.6f});
    crate.add<eng::Body>(eng::BodyType::Dynamic);

    // UI elements (canvas units).
    eng::GameObject& title = e.createUI("title", {1400, 140});
    title.rect().anchor = {0.5f, 1};
    title.setAnchoredPosition({0, -110});
    auto* text = title.add<eng::Text>("Zestoria sandbox", 96, eng::Color::rgb(0x2d3a4a));
    text->bold = true;

    eng::GameObject& star = e.createUI("star", {220, 220});
    star.setAnchoredPosition({-120, 120});
    star.add<eng::Image>("sandbox/star");
    star.add<Spin>();

    eng::GameObject& emoji = e.createUI("emoji", {200, 200});
    emoji.setAnchoredPosition({220, 120});
    emoji.add<eng::Image>("emoji:🍋");

    eng::GameObject& dial = e.createUI("dial", {220, 220});
    dial.setAnchoredPosition({560, 120});
    auto* ring = dial.add<eng::Image>("", eng::Color::rgb(0xff8a3d));
    ring->ellipse = true;
    ring->fillMethod = eng::FillMethod::Radial;
    dial.add<Dial>();

    eng::GameObject& button = e.createUI("button", {360, 120});
    button.setAnchoredPosition({220, -160});
    button.add<eng::Image>("ui/button");
    auto* counter = button.add<CountingButton>();
    button.add<eng::Button>()->bind(counter, &CountingButton::btnPress);
    eng::GameObject& label = e.createUI("label", {360, 120}, &button);
    counter->label = label.add<eng::Text>("Press me", 52, eng::Color::white());
    counter->label->bold = true;

    eng::GameObject& sparks = e.create("sparks");
    sparks.setPosition({5.6f, -1.6f});
    auto* burst = sparks.add<eng::ParticleBurst>();
    burst->looping = true;
    burst->duration = 0.5f;
    burst->count = 12;
    burst->colors = {eng::Color::rgb(0xffd23f), eng::Color::rgb(0xff6b6b), eng::Color::rgb(0x4ecdc4)};
    burst->spreadDegrees = 70;
}

}  // namespace game
