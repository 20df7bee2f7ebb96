// One Definition per level file (levels/tap, levels/grid, levels/drag), listed in
// levels/game.cpp in scene order.
#pragma once
#include "levels/level.h"

namespace levels {
extern const level::Definition gsTemplate;  // template_level.cpp  the gift box (copy it to start a level)
extern const level::Definition gs1;    // drag/gs1.cpp    car and stone
extern const level::Definition gs2;    // drag/gs2.cpp    chains in the harbour
extern const level::Definition gs3;    // drag/gs3.cpp    rain for the flower
extern const level::Definition gs4;    // tap/gs4.cpp     doorbell
extern const level::Definition gs5;    // tap/gs5.cpp     cups
extern const level::Definition gs6;    // tap/gs6.cpp     train
extern const level::Definition gs7;    // drag/gs7.cpp    the lane-switching car
extern const level::Definition gs8;    // drag/gs8.cpp    the path to the elevator
extern const level::Definition gs9;    // tap/gs9.cpp     bombs in order
extern const level::Definition gs14;   // grid/gs14.cpp   knight's tour
extern const level::Definition gs18;   // tap/gs18.cpp    the fuse
extern const level::Definition gs22;   // drag/gs22.cpp   balls into the bucket
extern const level::Definition gs24;   // drag/gs24.cpp   the concrete mixer
extern const level::Definition gs100;  // grid/gs100.cpp  strict knight's tour
}  // namespace levels
