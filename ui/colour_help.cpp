/*
 * One table of hue and name pairs drives the legend's order, the reading of sprite names and the
 * choice of mark pictures. A level calls mark() once for an element; the Mark added there then
 * polls its reader in update() and shows, hides or swaps its child picture. legend() draws the
 * same pictures whether or not the switch is on.
 */
#include "ui/colour_help.h"

#include <array>

#include "core/control_data.h"
#include "ui/widgets.h"

namespace colour_help {

namespace {

struct Named { Hue hue; const char* name; };
// The size must match the rows: a spare entry would hold a null name, which hueNamed() would
// compare with.
constexpr std::array<Named, 9> kNames{{{Hue::Red, "red"},       {Hue::Yellow, "yellow"},
                                       {Hue::Green, "green"},   {Hue::Blue, "blue"},
                                       {Hue::Orange, "orange"}, {Hue::Pink, "pink"},
                                       {Hue::Purple, "purple"}, {Hue::Black, "black"},
                                       {Hue::Brown, "brown"}}};

}  // namespace

const std::vector<Hue>& allHues() {
    static const std::vector<Hue> hues = [] {
        std::vector<Hue> v;
        for (const Named& n : kNames) v.push_back(n.hue);
        return v;
    }();
    return hues;
}

Hue hueNamed(std::string_view name) {
    for (const Named& n : kNames)
        if (name == n.name) return n.hue;
    return Hue::None;
}

Hue hueOfSprite(std::string_view sprite) {
    // Only the part after the last separator counts: "i/46_button_pink" gives "pink", while
    // "i/42_empty" gives "empty" and so None.
    size_t cut = sprite.find_last_of("/_:");
    return hueNamed(cut == std::string_view::npos ? sprite : sprite.substr(cut + 1));
}

const char* nameOf(Hue h) {
    for (const Named& n : kNames)
        if (n.hue == h) return n.name;
    return "";
}

std::string markSprite(Hue h) { return h == Hue::None ? "" : std::string("ui/mark_") + nameOf(h); }

bool on() { return ControlData::isColourHelp(); }

void Mark::update() {
    Hue h = on() && read ? read() : Hue::None;
    // The picture is touched only when the hue changes; turning the switch off reads as None,
    // which hides it.
    if (h == mShown || !mMark) return;
    mShown = h;
    mMark->setActive(h != Hue::None);
    if (h != Hue::None) mMark->get<eng::Image>()->sprite = markSprite(h);
}

Mark& mark(eng::Engine& e, eng::GameObject& element, eng::Vec2 at, float size, std::function<Hue()> read) {
    auto* m = element.add<Mark>();
    m->mMark = &widgets::picture(e, &element, "colourMark", at, {size, size}, "ui/mark_red");
    // Must start hidden to agree with mShown's None, or update() would see no change and leave the
    // red picture on a colourless element.
    m->mMark->setActive(false);
    if (!read) {
        const eng::Image* img = element.get<eng::Image>();
        // Reads the sprite at each call, so a swapped sprite is followed; the image must outlive
        // the mark.
        read = [img] { return img ? hueOfSprite(img->sprite) : Hue::None; };
    }
    m->read = std::move(read);
    return *m;
}

void legend(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos, float width) {
    const std::vector<Hue>& hues = allHues();
    const float step = width / float(hues.size());
    for (size_t i = 0; i < hues.size(); ++i) {
        // Centre of column i: with width 900 and nine hues, step is 100 and x runs from pos.x -
        // 400 to pos.x + 400.
        const float x = pos.x - width / 2 + step * (float(i) + 0.5f);
        const std::string name = nameOf(hues[i]);
        widgets::picture(e, parent, "legend." + name, {x, pos.y + 22}, {54, 54}, markSprite(hues[i]));
        widgets::label(e, parent, "legend." + name + ".name", {x, pos.y - 28}, {step, 40}, name, 28,
                       widgets::palette::ink, false);
    }
}

}  // namespace colour_help
