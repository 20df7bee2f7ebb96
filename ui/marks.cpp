#include "ui/marks.h"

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
        gameObject().setLocalScale({0.4f + 0.8f * t, 0.4f + 0.8f * t});
        if (auto* s = gameObject().get<eng::SpriteRenderer>()) s->color.a = 0.8f * (1 - t);
        if (t >= 1) gameObject().destroy();
    }
private:
    float mAge = 0;
};

}  // namespace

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

}  // namespace marks
