/*
 * Builds the pieces the header's panels share: a plain pill, a modal panel whose card swells in,
 * close buttons, pictures, counter badges and ready-made offers. The builders stack: videoShop
 * adds a button to what offer makes, offer starts from panel, and panel puts PopIn on the child
 * named "card", the same child that cardOf looks up. Pictures, pill parts and badges switch
 * raycastTarget off, so they do not catch presses meant for what lies beneath.
 */
#include "ui/header_parts.h"

#include <cmath>

#include "ui/control_audio.h"

namespace header {

namespace {

// Swells a panel's card in when it is shown. On real time: panels open while the game runs
// at 0.02.
class PopIn : public widgets::Animation {
    void apply(float age) override {
        // The cap holds t at 1 once kTime has passed, so the card then rests at exactly full size.
        float t = std::min(age / kTime, 1.f);
        // Ease out with a small overshoot.
        float s = 1 + 2.2f * std::pow(t - 1, 3) + 1.2f * std::pow(t - 1, 2);
        // s runs from 0 (1 - 2.2 + 1.2) to 1, so the scale goes from 0.8 to 1. Near t = 0.64 s is
        // about 1.05, which gives a peak of about 1.01.
        float k = 0.8f + 0.2f * s;
        gameObject().setLocalScale({k, k});
    }
    static constexpr float kTime = 0.22f;
};

}  // namespace

void click() {
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}

void pill(eng::Engine& e, eng::GameObject* parent, eng::Vec2 size, eng::Color color, int layer) {
    // For a size of 200 x 60, r is 30: the discs sit at x = -70 and 70 and the bar between their
    // centres is 140 wide. The width must not be less than the height, or the bar's width turns
    // negative.
    float r = size.y / 2;
    auto part = [&](const char* name, eng::Vec2 pos, eng::Vec2 sz, bool disc) {
        eng::GameObject& o = widgets::image(e, parent, name, pos, sz, "", color);
        o.layer = layer;
        auto* img = o.get<eng::Image>();
        img->ellipse = disc;
        img->raycastTarget = false;
    };
    part("pill.left", {-size.x / 2 + r, 0}, {size.y, size.y}, true);
    part("pill.right", {size.x / 2 - r, 0}, {size.y, size.y}, true);
    part("pill.mid", {0, 0}, {size.x - size.y, size.y}, false);
}

eng::GameObject& panel(eng::Engine& e, const std::string& name, eng::Vec2 card, const std::string& title) {
    eng::GameObject& shade = widgets::modalPanel(e, name, card, title);
    shade.child("card")->add<PopIn>();
    return shade;
}

void closeButton(eng::Engine& e, eng::GameObject& panelObj, const std::string& name, GameHeader* h) {
    eng::GameObject& card = cardOf(panelObj);
    eng::Vec2 c = card.rect().size;
    // The centre lies 34 in from both edges and half the button is 56, so it sticks out 22 past
    // the corner.
    boundButton(e, &card, name, {c.x / 2 - 34, c.y / 2 - 34}, {112, 112}, "ui/btn_close", h, &GameHeader::btnClose);
}

void decor(eng::Engine& e, eng::GameObject& card, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
           const std::string& sprite) {
    widgets::image(e, &card, name, pos, size, sprite).get<eng::Image>()->raycastTarget = false;
}

eng::GameObject& offer(eng::Engine& e, GameHeader* h, const std::string& key, const std::string& title,
                       const std::string& icon, const std::string& text) {
    eng::GameObject& p = panel(e, "panel." + key, {1000, 700}, title);
    eng::GameObject& card = cardOf(p);
    decor(e, card, key + ".icon", {0, 105}, {170, 170}, icon);
    widgets::label(e, &card, key + ".text", {0, -50}, {820, 130}, text, 46, ink, false);
    closeButton(e, p, key + ".close", h);
    return p;
}

eng::GameObject& videoShop(eng::Engine& e, GameHeader* h, const std::string& key, const std::string& title,
                           const std::string& icon, const std::string& text) {
    eng::GameObject& p = offer(e, h, key, title, icon, text);
    iconPill(e, &cardOf(p), key + ".video", kOfferButton, {460, 172}, "ui/btn_video", "Watch", h,
             &GameHeader::btnVewAds);
    return p;
}

// The returned text is the live counter: the caller keeps the pointer and rewrites the "0".
eng::Text* badge(eng::Engine& e, eng::GameObject& button, const std::string& name) {
    eng::GameObject& o = widgets::image(e, &button, name, {38, 30}, {58, 58}, "ui/badge");
    o.get<eng::Image>()->raycastTarget = false;
    auto* t = o.add<eng::Text>("0", 34, white);
    t->bold = true;
    return t;
}

}  // namespace header
