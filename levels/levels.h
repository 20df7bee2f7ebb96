// One Definition per level file (levels/tap, levels/grid, levels/drag), listed in
// levels/game.cpp in scene order.
#pragma once
#include "levels/level.h"

namespace levels {
extern const level::Definition gsTemplate;  // template_level.cpp  the gift box (copy it to start a level)
extern const level::Definition gs1;    // drag/gs1.cpp    car and stone
extern const level::Definition gs4;    // tap/gs4.cpp     doorbell
extern const level::Definition gs5;    // tap/gs5.cpp     cups
extern const level::Definition gs6;    // tap/gs6.cpp     train
extern const level::Definition gs9;    // tap/gs9.cpp     bombs in order
extern const level::Definition gs14;   // grid/gs14.cpp   knight's tour
extern const level::Definition gs18;   // tap/gs18.cpp    the fuse
extern const level::Definition gs25;   // grid/gs25.cpp   the right hats
extern const level::Definition gs30;   // grid/gs30.cpp   sliding picture
extern const level::Definition gs35;   // grid/gs35.cpp   arrow lights
extern const level::Definition gs47;   // grid/gs47.cpp   turning tiles
extern const level::Definition gs48;   // grid/gs48.cpp   shifting rows
extern const level::Definition gs52;   // grid/gs52.cpp   sliding bricks
extern const level::Definition gs100;  // grid/gs100.cpp  strict knight's tour
}  // namespace levels
