// Level scene GS6: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs6{.scene = 6, .build = [](eng::Engine&) {}, .solve = {}};
