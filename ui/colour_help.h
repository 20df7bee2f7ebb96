// Colour help: for players who cannot tell some colours apart. While the switch is on (the
// pause panel has it; stored as ControlGames::TEXT_COLOUR_HELP), every element whose colour
// a level asks the player to read carries a small mark naming that colour: one shape per
// colour, the same across the game (red ●, yellow ▲, green ◆, blue ■, orange ✚, pink ♥,
// purple ★, black ▼, brown ⬢). A mark names a colour and nothing else: never an order, an
// answer or which element is right.
//
// A level adds a mark to an element with colour_help::mark(...), telling it how to read the
// element's colour as it is now (most levels: from the element's sprite, whose name ends in
// the colour, "i/17_red"). The mark follows the element's colour every frame and shows only
// while the switch is on.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace colour_help {

enum class Hue { None, Red, Yellow, Green, Blue, Orange, Pink, Purple, Black, Brown };

// Every hue that has a mark, in the legend's order.
const std::vector<Hue>& allHues();
// "red" → Hue::Red; anything else → Hue::None.
Hue hueNamed(std::string_view name);
// The colour named at the end of a sprite's path: "i/17_red" → Hue::Red, "i/46_button_pink"
// → Hue::Pink; Hue::None when the name ends in no colour ("i/42_empty").
Hue hueOfSprite(std::string_view sprite);
const char* nameOf(Hue h);          // "red"; "" for None
std::string markSprite(Hue h);      // "ui/mark_red"; "" for None

// Whether colour help is on (the stored switch).
bool on();

// The mark on one element: a child "colourMark" of the element at `at` (canvas units from
// its centre), `size` canvas units across, taking no hits.
class Mark : public eng::Component {
public:
    std::function<Hue()> read;      // the element's colour now
    eng::GameObject* mMark = nullptr;
    void update() override;
    Hue shown() const { return mShown; }   // the hue the mark names now (None: hidden)

private:
    Hue mShown = Hue::None;
};

// Adds a mark to element. read() says the element's colour now; by default, the colour its
// image's sprite names.
Mark& mark(eng::Engine& e, eng::GameObject& element, eng::Vec2 at, float size = 64,
           std::function<Hue()> read = {});

// The legend of the marks: a row of mark + colour name pairs under parent, centred at pos,
// `width` canvas units wide.
void legend(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos, float width);

}  // namespace colour_help
