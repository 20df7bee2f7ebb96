#include "engine/random.h"

namespace eng {

int Random::range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(mGen);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // Draw on a grid that includes both ends.
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t k = std::uniform_int_distribution<uint32_t>(0, kSteps)(mGen);
    return a + (b - a) * (float(k) / float(kSteps));
}

Random& random() {
    static Random r(1);
    return r;
}

}  // namespace eng
