// Level scene GS1: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs1{.scene = 1, .build = [](eng::Engine&) {}, .solve = {}};
