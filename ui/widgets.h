// Building blocks for the game's screens: images, labels, buttons and modal panels in one
// look, and the layers they draw on. Positions and sizes in canvas units: `pos` is the new
// object's anchored position, the offset of its centre from its parent's centre (from the
// canvas centre, y up, when parent is null); `size` its rectangle.
#pragma once
#include <functional>
#include <string>

#include "engine/engine.h"

namespace widgets {

// Draw layers, lowest first. A panel's shade lies above everything of the level and the
// header, so while a panel is open no press reaches the puzzle under it.
constexpr int kLayerLevel = 0;
constexpr int kLayerHeader = 100;
constexpr int kLayerPanel = 200;
constexpr int kLayerAds = 300;
constexpr int kLayerNotice = 400;

// The banner ad's place on the 1920x1080 canvas: a strip at the bottom centre, 6.4 : 1 like
// a phone's 320 x 50 banner. Once the banner shows it takes every press inside this
// rectangle, so a level keeps its hit targets, and whatever the player must see, clear of it.
constexpr eng::Vec2 kBannerCentre{0, -480};   // canvas units, from the canvas centre
constexpr eng::Vec2 kBannerSize{768, 120};
// True when a rectangle (centre and size in canvas units) overlaps the banner's.
constexpr bool overlapsBanner(eng::Vec2 centre, eng::Vec2 size) {
    float dx = centre.x - kBannerCentre.x, dy = centre.y - kBannerCentre.y;
    return (dx < 0 ? -dx : dx) * 2 < size.x + kBannerSize.x && (dy < 0 ? -dy : dy) * 2 < size.y + kBannerSize.y;
}

// The shared palette.
namespace palette {
constexpr eng::Color ink = eng::Color::rgb(0x2d3a4a);
constexpr eng::Color cream = eng::Color::rgb(0xfff7e8);
constexpr eng::Color orange = eng::Color::rgb(0xff8a3d);
constexpr eng::Color yellow = eng::Color::rgb(0xffd23f);
constexpr eng::Color blue = eng::Color::rgb(0x4aa3df);
constexpr eng::Color green = eng::Color::rgb(0x5cc16a);
constexpr eng::Color red = eng::Color::rgb(0xef5b5b);
constexpr eng::Color grey = eng::Color::rgb(0x9aa5b1);
constexpr eng::Color shade = eng::Color{0.07f, 0.09f, 0.13f, 0.6f};
constexpr eng::Color white = eng::Color::white();
}  // namespace palette

// A look that follows a clock started each time its object shows: apply(age) redraws the
// object for age seconds since then, of real time (panels and ads move while the game runs
// at 0.02), or of game time where gameTime says so.
class Animation : public eng::Component {
public:
    void onShow() override {
        mAge = 0;
        apply(0);
    }
    void update() override {
        mAge += gameTime ? eng::time().dt : eng::time().unscaledDt;
        apply(mAge);
    }

protected:
    virtual void apply(float age) = 0;
    bool gameTime = false;

private:
    float mAge = 0;
};

// A UI image. An empty sprite is a plain colour.
eng::GameObject& image(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& sprite, eng::Color color = eng::Color::white());

// A UI image that takes no hits (decor: presses go to whatever lies under it).
eng::GameObject& picture(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                         eng::Vec2 size, const std::string& sprite, eng::Color color = eng::Color::white());

// A text label that takes no hits.
eng::GameObject& label(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& text, float fontSize,
                       eng::Color color = palette::ink, bool bold = true);

// A button: an image that clicks. Bind it with obj.get<eng::Button>()->bind(script, &T::op)
// or pass onClick. Its label, when text is not empty, is the child "label".
eng::GameObject& button(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                        eng::Vec2 size, const std::string& sprite, const std::string& text = "",
                        std::function<void()> onClick = {});

// A press shield: an invisible, full-screen hit target, hidden until raised. Raised as an
// overlay closes (an ad's screen, a panel), it takes the presses for kShieldSeconds of real
// time, so that a second tap on the close button's spot, just after it has gone, does not
// press whatever lay beneath (a header button, a switch, the puzzle).
constexpr float kShieldSeconds = 0.3f;
class PressShield : public eng::Component {
public:
    void raise(float seconds = kShieldSeconds);
    bool raised() const { return mLeft > 0; }
    void update() override;

private:
    float mLeft = 0;   // real seconds
};
// Makes one (hidden) on the given layer; drawn after its siblings, it lies over them.
PressShield& pressShield(eng::Engine& e, eng::GameObject* parent, const std::string& name, int layer);

// A modal panel, hidden: a full-screen shade that takes every hit (the object returned,
// named name), with a card of the given size in the middle (the child "card") and a title.
eng::GameObject& modalPanel(eng::Engine& e, const std::string& name, eng::Vec2 cardSize, const std::string& title,
                            int layer = kLayerPanel);

}  // namespace widgets
