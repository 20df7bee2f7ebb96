/*
 * Assembles UI objects in layers of helpers: image is the base that picture, button, the press
 * shield and the modal panel extend, while label makes its own text object. Press shields and
 * modal panels are returned inactive, so the caller has to raise or activate them.
 */
#include "ui/widgets.h"

namespace widgets {

eng::GameObject& image(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& sprite, eng::Color color) {
    eng::GameObject& o = e.createUI(name, size, parent);
    o.setAnchoredPosition(pos);
    o.add<eng::Image>(sprite, color);
    return o;
}

void PressShield::raise(float seconds) {
    mLeft = seconds;
    gameObject().setActive(true);
}

void PressShield::update() {
    // Unscaled time keeps the shield short while the game is slowed: at a time scale of 0.02, 0.3
    // s of game time would take 15 real seconds.
    mLeft -= eng::time().unscaledDt;
    if (mLeft <= 0) gameObject().setActive(false);
}

PressShield& pressShield(eng::Engine& e, eng::GameObject* parent, const std::string& name, int layer) {
    // The image is invisible but keeps its raycastTarget, unlike a picture, and so can still take
    // presses.
    eng::GameObject& o = image(e, parent, name, {0, 0}, {1920, 1080}, "", eng::Color::clear());
    o.rect().stretch = true;
    o.layer = layer;
    o.setActive(false);
    return *o.add<PressShield>();
}

eng::GameObject& picture(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                         eng::Vec2 size, const std::string& sprite, eng::Color color) {
    eng::GameObject& o = image(e, parent, name, pos, size, sprite, color);
    o.get<eng::Image>()->raycastTarget = false;
    return o;
}

eng::GameObject& label(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& text, float fontSize, eng::Color color, bool bold) {
    eng::GameObject& o = e.createUI(name, size, parent);
    o.setAnchoredPosition(pos);
    auto* t = o.add<eng::Text>(text, fontSize, color);
    t->bold = bold;
    return o;
}

eng::GameObject& button(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                        eng::Vec2 size, const std::string& sprite, const std::string& text,
                        std::function<void()> onClick) {
    eng::GameObject& o = image(e, parent, name, pos, size, sprite);
    o.add<eng::Button>(std::move(onClick));
    // The font follows the button's height: 100 units high gives size 42. The label is a child, so
    // it moves and hides with the button.
    if (!text.empty()) label(e, &o, "label", {0, 4}, size, text, size.y * 0.42f, palette::white);
    return o;
}

eng::GameObject& modalPanel(eng::Engine& e, const std::string& name, eng::Vec2 cardSize, const std::string& title,
                            int layer) {
    eng::GameObject& shade = e.createUI(name, {1920, 1080});
    shade.rect().stretch = true;
    shade.layer = layer;
    shade.add<eng::Image>("", palette::shade);  // takes every hit
    eng::GameObject& card = image(e, &shade, "card", {0, 0}, cardSize, "ui/panel");
    // The title's centre sits 80 units below the card's top edge: for a card 800 high, y = 400 -
    // 80 = 320. An empty title creates no child, so a lookup of "title" must allow for that.
    if (!title.empty())
        label(e, &card, "title", {0, cardSize.y / 2 - 80}, {cardSize.x - 80, 100}, title, 60, palette::ink);
    shade.setActive(false);
    return shade;
}

}  // namespace widgets
