// The searches the grid levels' walkthroughs use to find their presses from what the board
// shows. Each works on the board as read from the screen, never on a script's fields, and
// counts the positions it looked at (for the benchmarks and the notes on search sizes).
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "engine/math.h"

namespace solvers {

// The 4 × 4 sliding picture: the piece shown at each tag (row × 4 + column), 0 for the gap;
// home is piece k at tag k, the gap at the top left. IDA* with the Manhattan distance plus
// linear conflicts: the tags to press, in order (each press slides that tile into the gap).
std::vector<int> slidingPicture(const std::array<int, 16>& pieces, size_t* explored = nullptr);

// Tiles that turn in steps modulo `steps`; a press on a tile adds one step to it and to its
// neighbours on the board at the given (column, row) offsets. Breadth-first: the fewest
// presses (tags) that bring every tile to 0.
std::vector<int> turningTiles(const std::vector<int>& turns, int columns, const std::vector<eng::Vec2>& neighbours,
                              int steps, size_t* explored = nullptr);

// Shifts round cycles of cells: move m makes each cell of cycles[m] take the next cell's
// piece and the last take the first's; moves 2k and 2k + 1 undo each other. Breadth-first
// from both ends, each side at most depthEachSide moves deep: the moves that put piece i in
// cell i, shortest first found; empty when none is within reach.
std::vector<int> shifts(const std::vector<int>& pieces, const std::vector<std::vector<int>>& cycles, int depthEachSide,
                        size_t* explored = nullptr);

// The arrow lights: per tag the (column, row) step of its arrow. Depth-first: a chain that
// lights every lamp but the goal once, each next lamp 1 to 3 steps along the last lamp's
// arrow, the last arrow reaching the goal; empty when there is none.
std::vector<int> arrowChain(const std::vector<eng::Vec2>& arrows, int columns, int rows, int goal,
                            size_t* explored = nullptr);

// The sliding bricks (levels/grid/brick_slide.h), on a square board of `side` cells: each
// brick's cell offsets and step, and the anchors they start at. Breadth-first over the taps:
// the fewest taps that send brick 0 to the exit, each with the anchor its brick rests on.
struct Brick {
    std::vector<int> offsets;
    int dir;
};
std::vector<std::pair<int, int>> slidingBricks(const std::vector<Brick>& bricks, const std::vector<int>& anchors,
                                               int side, int exit, size_t* explored = nullptr);

}  // namespace solvers
