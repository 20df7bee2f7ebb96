// The touch mark and the win bursts every level scene hands its game control.
#pragma once
#include <vector>

#include "engine/engine.h"

namespace marks {

// A soft ring that swells and fades where the finger lands (tag "touch"); it goes away at
// once when play stops.
eng::Template touchMark();

// Four confetti bursts of different colours; each removes itself when it has faded.
std::vector<eng::Template> winBursts();

}  // namespace marks
