// The game's one random source, seedable so that runs and tests repeat.
#pragma once
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) : mGen(seed) {}
    void seed(uint64_t s) { mGen.seed(s); }
    // Whole number from a to b - 1 (b excluded); a when b <= a.
    int range(int a, int b);
    // Real number from a to b, both included.
    float range(float a, float b);
    // Real number from 0 to 1, both included.
    float value() { return range(0.f, 1.f); }
private:
    std::mt19937_64 mGen;
};

Random& random();

}  // namespace eng
