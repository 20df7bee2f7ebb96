// Level scene GS5: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs5{.scene = 5, .build = [](eng::Engine&) {}, .solve = {}};
