// What the picture puzzles show beside their boards: a card with the whole picture on it,
// the goal at a glance, and the star that wins once the picture is whole.
#pragma once
#include <string>

#include "engine/engine.h"

namespace picture_card {

// "card" (cream, a border of 20 around the picture) and "picture" (decor), at a canvas
// point; size is the picture's, in canvas units.
void build(eng::Engine& e, eng::Vec2 at, eng::Vec2 size, const std::string& sprite);

// The win star "btn.win" (level::kWin), a button of 220 canvas units; the caller binds it
// and hides it at start.
eng::GameObject& winStar(eng::Engine& e, eng::Vec2 at);

}  // namespace picture_card
