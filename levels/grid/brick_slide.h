// The sliding bricks' one rule, shared by the level script and its walkthrough's search: a
// brick slides along its axis as far as it can go forward (right, or down), and only when it
// cannot take a single step forward, as far as it can go back (left, or up).
//
// Cells are tags (row × numW + column, tag 0 top left); `taken` holds 1 for every cell another
// brick covers, one entry per cell. A brick is its cell offsets from its anchor (its left or
// top cell) in order along its axis, and dir, the tag step of one move: 1 across, numW down.
#pragma once
#include <vector>

namespace brick_slide {

// True if the brick may have its anchor at t: every cell on the board and free, none past
// the end of the row or below the bottom row. A brick lying across also stays in row
// `row` (its own), so that it never wraps into the next or the previous row.
bool fits(const std::vector<int>& taken, int numW, int numH, const std::vector<int>& offsets, int t, int dir, int row);

// Where the brick anchored at start comes to rest; start itself when it cannot move. At most
// numW − 1 steps across, numH − 1 down.
int slideFrom(const std::vector<int>& taken, int numW, int numH, const std::vector<int>& offsets, int start, int dir);

}  // namespace brick_slide
