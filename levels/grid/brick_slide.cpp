/*
 * Tests one anchor position at a time with fits, and slideFrom repeats that test step by step,
 * leaving taken unchanged.
 */
#include "levels/grid/brick_slide.h"

#include <cstddef>

namespace brick_slide {

bool fits(const std::vector<int>& taken, int numW, int numH, const std::vector<int>& offsets, int t, int dir, int row) {
    for (size_t k = 0; k < offsets.size(); ++k) {
        int cell = t + offsets[k];
        if (cell < 0 || cell >= int(taken.size()) || taken[size_t(cell)] == 1) return false;
        // Tags run on between rows, so bounds alone are not enough: with numW 6, a two-cell brick
        // at tag 5 would cover tag 6, in the next row.
        if (dir == 1 && (t / numW != row || t % numW + int(k) >= numW)) return false;
        if (dir != 1 && t / numW + int(k) >= numH) return false;
    }
    return true;
}

int slideFrom(const std::vector<int>& taken, int numW, int numH, const std::vector<int>& offsets, int start, int dir) {
    // With one column both axes have dir 1, so the brick stays put.
    if (numW <= 1) return start;
    const int steps = dir == 1 ? numW - 1 : numH - 1, row = start / numW;
    int t = start;
    for (int i = 0; i < steps && fits(taken, numW, numH, offsets, t + dir, dir, row); ++i) t += dir;
    if (t != start) return t;
    for (int i = 0; i < steps && fits(taken, numW, numH, offsets, t - dir, dir, row); ++i) t -= dir;
    return t;
}

}  // namespace brick_slide
