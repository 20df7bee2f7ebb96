// Level scene GS18: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs18{.scene = 18, .build = [](eng::Engine&) {}, .solve = {}};
