/*
 * Searches for the presses that solve five kinds of grid puzzle. slidingPicture and arrowChain go
 * depth-first on one changing state and undo each step as they back out. turningTiles, shifts and
 * slidingBricks go breadth-first over whole boards, with a map from each board reached to the
 * board before it and the move between. That map is also the record of boards seen, and movesTo
 * reads the answer out of it. An empty result can mean that nothing needs pressing or that no
 * answer was found.
 */
#include "levels/grid/solvers.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>

#include "levels/grid/brick_slide.h"

namespace solvers {

namespace {

void count(size_t* explored, size_t n) {
    if (explored) *explored = n;
}

// Follows the (previous, move) links back from `at`: the moves from the search's start.
template <class State>
std::vector<int> movesTo(const std::map<State, std::pair<State, int>>& from, State at) {
    std::vector<int> moves;
    // The start's move is -1, which ends the walk. The links run from the end, so moves go in at
    // the front to come out in playing order. `at` has to be in the map, or from.at throws.
    for (; from.at(at).second >= 0; at = from.at(at).first) moves.insert(moves.begin(), from.at(at).second);
    return moves;
}

// ---- sliding picture

constexpr int kSide = 4;
using Picture = std::array<int, 16>;

// IDA* over the gap's moves. The estimate (Manhattan distance plus 2 for every pair of pieces
// in their own row or column but in the wrong order, one of which must step aside) is kept
// up to date by move: only the lines a moved piece leaves or enters are counted again.
class SlidingSearch {
public:
    explicit SlidingSearch(const Picture& start) : b(start) {
        gap = int(std::find(b.begin(), b.end(), 0) - b.begin());
        for (int tag = 0; tag < kSide * kSide; ++tag) manhattan += distance(tag, b[size_t(tag)]);
        for (int line = 0; line < kSide; ++line) {
            rowConflicts[size_t(line)] = conflicts(line, true);
            colConflicts[size_t(line)] = conflicts(line, false);
        }
    }

    std::vector<int> run(size_t& nodes) {
        // A failed pass returns the lowest total that went over the bound, and that becomes the
        // next bound, so the limit rises with each pass. Only a solution ends the loop: the
        // picture must be one that slides can bring home.
        for (int bound = estimate();;) {
            int t = search(0, bound, -1);
            nodes = visited;
            if (t < 0) return path;
            bound = t;
        }
    }

private:
    static int distance(int tag, int piece) {
        // Piece 5 belongs at column 1, row 1, so at tag 0 its distance is 1 + 1 = 2. The gap
        // counts 0.
        return piece ? std::abs(tag % kSide - piece % kSide) + std::abs(tag / kSide - piece / kSide) : 0;
    }
    // 2 for every out-of-order pair of pieces that belong in this row (or column) and stand in it.
    int conflicts(int line, bool row) const {
        int n = 0;
        for (int a = 0; a < kSide; ++a)
            for (int c = a + 1; c < kSide; ++c) {
                int p = b[size_t(row ? line * kSide + a : a * kSide + line)];
                int q = b[size_t(row ? line * kSide + c : c * kSide + line)];
                // Row 1 reading 5, 4 adds 2: both belong in that row and 5 stands before 4.
                bool home = row ? p / kSide == line && q / kSide == line : p % kSide == line && q % kSide == line;
                if (p && q && home && p > q) n += 2;
            }
        return n;
    }
    int estimate() const {
        int h = manhattan;
        for (int line = 0; line < kSide; ++line) h += rowConflicts[size_t(line)] + colConflicts[size_t(line)];
        return h;
    }
    // The piece at `next` slides into the gap.
    void slide(int next) {
        int piece = b[size_t(next)], was = gap;
        manhattan += distance(was, piece) - distance(next, piece);
        std::swap(b[size_t(was)], b[size_t(next)]);
        gap = next;
        // The lines are recounted after the swap because conflicts reads b. Sliding back to the
        // old gap restores the board and its totals, which search relies on.
        for (int tag : {was, next}) {
            rowConflicts[size_t(tag / kSide)] = conflicts(tag / kSide, true);
            colConflicts[size_t(tag % kSide)] = conflicts(tag % kSide, false);
        }
    }
    // Returns -1 once the picture is home, leaving the presses in path, or else the lowest f found
    // above the bound. `from` is the tag the gap has just left, so the last slide is not undone at
    // once.
    int search(int g, int bound, int from) {
        ++visited;
        int h = estimate(), f = g + h;
        if (f > bound) return f;
        if (h == 0) return -1;
        int best = 1 << 20;
        for (int step : {-1, 1, -kSide, kSide}) {
            int next = gap + step;
            if (next < 0 || next >= kSide * kSide || next == from) continue;
            // Going from tag 3 to tag 4 would wrap from the end of row 0 to the start of row 1, so
            // sideways steps must stay in their row.
            if ((step == -1 || step == 1) && next / kSide != gap / kSide) continue;
            int was = gap;
            slide(next);
            path.push_back(next);
            int t = search(g + 1, bound, was);
            if (t < 0) return -1;
            best = std::min(best, t);
            path.pop_back();
            slide(was);
        }
        return best;
    }

    Picture b;
    int gap = 0;
    int manhattan = 0;
    std::array<int, kSide> rowConflicts{}, colConflicts{};
    std::vector<int> path;
    size_t visited = 0;
};

}  // namespace

std::vector<int> slidingPicture(const std::array<int, 16>& pieces, size_t* explored) {
    size_t nodes = 0;
    std::vector<int> path = SlidingSearch(pieces).run(nodes);
    count(explored, nodes);
    return path;
}

std::vector<int> turningTiles(const std::vector<int>& turns, int columns, const std::vector<eng::Vec2>& neighbours,
                              int steps, size_t* explored) {
    const int rows = int(turns.size()) / columns;
    auto pressed = [&](std::vector<int> t, int tag) {
        auto step = [&](int c, int r) {
            if (c >= 0 && r >= 0 && c < columns && r < rows) t[size_t(r * columns + c)] = (t[size_t(r * columns + c)] + 1) % steps;
        };
        step(tag % columns, tag / columns);
        for (eng::Vec2 o : neighbours) step(tag % columns + int(o.x), tag / columns + int(o.y));
        return t;
    };
    const std::vector<int> home(turns.size(), 0);
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> from{{turns, {turns, -1}}};
    std::deque<std::vector<int>> open{turns};
    // The loop ends as soon as home is recorded, without waiting for it to leave the queue;
    // breadth-first order makes that first route a shortest one. If home cannot be reached, the
    // queue runs dry.
    while (!open.empty() && !from.count(home)) {
        std::vector<int> t = open.front();
        open.pop_front();
        for (int tag = 0; tag < int(turns.size()); ++tag) {
            std::vector<int> n = pressed(t, tag);
            if (from.emplace(n, std::pair{t, tag}).second) open.push_back(n);
        }
    }
    count(explored, from.size());
    return from.count(home) ? movesTo(from, home) : std::vector<int>{};
}

std::vector<int> shifts(const std::vector<int>& pieces, const std::vector<std::vector<int>>& cycles, int depthEachSide,
                        size_t* explored) {
    using Cells = std::vector<int>;
    using Seen = std::map<Cells, std::pair<Cells, int>>;
    auto applied = [&](Cells v, const std::vector<int>& cells) {
        // The first piece is saved before it is overwritten. Cells 0, 1, 2 holding 2, 0, 1 end up
        // holding 0, 1, 2.
        int first = v[size_t(cells[0])];
        for (size_t k = 0; k + 1 < cells.size(); ++k) v[size_t(cells[k])] = v[size_t(cells[k + 1])];
        v[size_t(cells.back())] = first;
        return v;
    };
    auto spread = [&](const Cells& start) {
        Seen seen{{start, {start, -1}}};
        std::deque<std::pair<Cells, int>> open{{start, 0}};
        while (!open.empty()) {
            auto [v, d] = open.front();
            open.pop_front();
            if (d == depthEachSide) continue;
            for (size_t m = 0; m < cycles.size(); ++m) {
                Cells n = applied(v, cycles[m]);
                if (seen.emplace(n, std::pair{v, int(m)}).second) open.push_back({n, d + 1});
            }
        }
        return seen;
    };
    Cells home(pieces.size());
    for (size_t i = 0; i < home.size(); ++i) home[i] = int(i);
    Seen fore = spread(pieces), back = spread(home);
    count(explored, fore.size() + back.size());
    std::vector<int> best;
    bool found = false;
    for (const auto& entry : fore) {
        if (!back.count(entry.first)) continue;
        std::vector<int> path = movesTo(fore, entry.first), tail = movesTo(back, entry.first);
        // The tail runs from home to the meeting board, so it is played backwards with each move
        // replaced by its opposite: ^ 1 swaps 2k and 2k + 1. A tail of 0, 3 adds 2, 1.
        for (auto m = tail.rbegin(); m != tail.rend(); ++m) path.push_back(*m ^ 1);
        // The map is not ordered by path length, so all meeting boards are compared. `found` is
        // needed because an empty path can be the best one.
        if (!found || path.size() < best.size()) best = path;
        found = true;
    }
    return best;
}

std::vector<int> arrowChain(const std::vector<eng::Vec2>& arrows, int columns, int rows, int goal, size_t* explored) {
    const int cells = columns * rows;
    std::vector<bool> lit(size_t(cells), false);
    std::vector<int> chain;
    size_t nodes = 0;
    auto along = [&](int tag, int k) {
        // With 4 columns, tag 5 and arrow (1, 0) reach tag 7 at k = 2; at k = 3 the column is 4,
        // off the board, which gives -1.
        int c = tag % columns + k * int(arrows[size_t(tag)].x), r = tag / columns + k * int(arrows[size_t(tag)].y);
        return c < 0 || r < 0 || c >= columns || r >= rows ? -1 : r * columns + c;
    };
    std::function<bool(int)> go = [&](int tag) {
        ++nodes;
        lit[size_t(tag)] = true;
        chain.push_back(tag);
        if (int(chain.size()) == cells - 1) {
            for (int k = 1; k <= 3; ++k)
                if (along(tag, k) == goal) return true;
        } else {
            for (int k = 1; k <= 3; ++k) {
                int next = along(tag, k);
                if (next >= 0 && next != goal && !lit[size_t(next)] && go(next)) return true;
            }
        }
        lit[size_t(tag)] = false;
        chain.pop_back();
        return false;
    };
    bool found = false;
    // A start that fails leaves chain empty and its lamps unlit for the next one; a start that
    // succeeds leaves the whole chain in place.
    for (int start = 0; start < cells && !found; ++start) found = start != goal && go(start);
    count(explored, nodes);
    return chain;
}

std::vector<std::pair<int, int>> slidingBricks(const std::vector<Brick>& bricks, const std::vector<int>& anchors,
                                               int side, int exit, size_t* explored) {
    // Where brick i comes to rest when tapped, the others at their anchors in `at`.
    auto tapped = [&](const std::vector<int>& at, size_t i) {
        std::vector<int> taken(size_t(side * side), 0);
        // Brick i is left out so that its own cells do not block it.
        for (size_t j = 0; j < bricks.size(); ++j)
            if (j != i)
                for (int o : bricks[j].offsets) taken[size_t(at[j] + o)] = 1;
        return brick_slide::slideFrom(taken, side, side, bricks[i].offsets, at[i], bricks[i].dir);
    };
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> from{{anchors, {anchors, -1}}};
    std::deque<std::vector<int>> open{anchors};
    std::vector<int> out;
    bool found = false;
    while (!open.empty() && !found) {
        std::vector<int> at = open.front();
        open.pop_front();
        for (size_t i = 0; i < bricks.size() && !found; ++i) {
            std::vector<int> next = at;
            next[i] = tapped(at, i);
            if (next[i] == at[i] || !from.emplace(next, std::pair{at, int(i)}).second) continue;
            found = i == 0 && next[0] == exit;
            if (found) out = next;
            open.push_back(next);
        }
    }
    count(explored, from.size());
    std::vector<std::pair<int, int>> taps;
    if (!found) return taps;
    std::vector<int> state = anchors;
    // movesTo gives just the brick numbers, so the taps are replayed from the starting anchors to
    // find where each brick comes to rest, which depends on where the others stand by then.
    for (int b : movesTo(from, out)) {
        state[size_t(b)] = tapped(state, size_t(b));
        taps.push_back({b, state[size_t(b)]});
    }
    return taps;
}

}  // namespace solvers
