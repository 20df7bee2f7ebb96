// Level scene GS100: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs100{.scene = 100, .build = [](eng::Engine&) {}, .solve = {}};
