// Level scene GS14: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs14{.scene = 14, .build = [](eng::Engine&) {}, .solve = {}};
