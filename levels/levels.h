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
extern const level::Definition gs16;   // tap/gs16.cpp    screw board
extern const level::Definition gs17;   // tap/gs17.cpp    traffic light
extern const level::Definition gs18;   // tap/gs18.cpp    the fuse
extern const level::Definition gs26;   // tap/gs26.cpp    turning pieces
extern const level::Definition gs37;   // tap/gs37.cpp    monsters' eyes
extern const level::Definition gs42;   // tap/gs42.cpp    mixing paints
extern const level::Definition gs43;   // tap/gs43.cpp    card suits
extern const level::Definition gs100;  // grid/gs100.cpp  strict knight's tour
}  // namespace levels
