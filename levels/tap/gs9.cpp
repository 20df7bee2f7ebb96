// Level scene GS9: not built yet (being written).
#include "levels/levels.h"

const level::Definition levels::gs9{.scene = 9, .build = [](eng::Engine&) {}, .solve = {}};
