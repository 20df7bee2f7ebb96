// The levels' definitions: one per level file (levels/tap, levels/grid, levels/drag), each
// declared here from its line in the table of levels (core/level_table.inc), and the
// template level's.
#pragma once
#include "levels/level.h"

namespace levels {
extern const level::Definition gsTemplate;  // template_level.cpp  the gift box (copy it to start a level)
#define LEVEL(number, scene, definition, hint) extern const level::Definition definition;
#include "core/level_table.inc"
#undef LEVEL
}  // namespace levels
