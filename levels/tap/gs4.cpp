// Level scene GS4: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs4{.scene = 4, .build = [](eng::Engine&) {}, .solve = {}};
