// Level 47 — scene GS100: the strict knight's tour.
//
// The picture: a 5×5 chessboard of cream and slate squares under the header. Orange dots mark
//              every square the knight may jump to next (at the start only the top-left
//              corner); the knight stands on a yellow tile, squares it has left turn green
//              with a tick, and the last square of a full tour turns orange with a star.
//              Beside the board, one card shows the knight's L-shaped jump onto a marked
//              square, the other a board of ticked squares under a star.
// The trick:   plan a whole knight's tour from the top-left corner: jumping into a dead end
//              with squares left over puts the board back to the start a second later.
// Objects:     "board" (the frame, carries GS100), "square.<tag>" (the board colour under
//              each cell), "cell.<tag>" (button, btnGames(tag)); tag = row × 5 + column,
//              tag 0 top left. "rule.move", "rule.goal": the picture cards.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

constexpr int kCols = 5;
constexpr int kRows = 5;
constexpr float kCell = 160;                  // canvas units per square
constexpr eng::Vec2 kBoardCentre{0, -80};     // canvas units; the board spans y -480..320
const std::vector<eng::Vec2> kKnightMoves{{1, 2}, {2, 1}, {2, -1}, {1, -2},
                                          {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// ---- scripts

// Cell states.
constexpr int kEmpty = 0;
constexpr int kOpen = 1;
constexpr int kKnight = 2;
constexpr int kVisited = 3;
constexpr int kFinal = 4;

// The board: one state per cell, every cell redrawn from its state after each move. Only
// unvisited squares are legal moves, every one of them is marked, and a dead end with
// unvisited squares left resets the board 1 s (game time) later.
class GS100 : public eng::Component {
public:
    std::vector<std::string> arrSpri;    // 0, 1 board colours; 2 open move; 3 knight; 4 visited; 5 final
    int numW = 0;                         // columns
    int numH = 0;                         // rows
    std::vector<eng::Vec2> arrNeibor;     // the knight's moves as (column, row) offsets
    std::vector<std::vector<int>> arrMa;  // cell states, [column][row]; made at start
    std::vector<eng::Image*> arrImg;      // the cell images, numW × numH, in tag order
    float timeResetGames = 0;             // seconds until the reset after a dead end

    void start() override {
        timeResetGames = 0;
        arrMa.assign(numW, std::vector<int>(numH, kEmpty));
        resetData();
        reloadImgGames();
    }

    void update() override {
        if (timeResetGames <= 0) return;
        timeResetGames -= eng::time().dt;
        if (timeResetGames < 0) {
            resetData();
            reloadImgGames();
        }
    }

    void btnGames(int inB) {
        if (inB < 0 || inB >= numW * numH || arrMa.empty()) return;
        eng::Vec2 point{float(inB % numW), float(inB / numW)};
        char text[64];
        std::snprintf(text, sizeof text, "(%.1f, %.1f)", point.x, point.y);
        eng::logLine("AAAA " + std::to_string(inB) + " " + text);
        int s = state(point);
        if (s == kOpen) {
            loadNextPoint();
            state(point) = kKnight;
            checkNewPoint(point);
            reloadImgGames();
        } else if (s == kFinal) {
            if (ControlGames::mGames) ControlGames::mGames->sendGameWin();
        }
    }

    eng::Vec2 convertTagToPoint(int mTag) const { return {float(mTag % numW), float(mTag / numW)}; }
    int convertPointToTag(eng::Vec2 p) const { return int(p.y * float(numW) + p.x); }
    bool isInMatrix(eng::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < numW && p.y < numH; }

    void resetData() {
        for (auto& column : arrMa) std::fill(column.begin(), column.end(), kEmpty);
        arrMa[0][0] = kOpen;
    }

    void reloadImgGames() {
        for (int i = 0; i < numW; ++i)
            for (int j = 0; j < numH; ++j) arrImg[i + j * numW]->sprite = arrSpri[spriteOf(i, j)];
    }

    void loadNextPoint() {
        for (auto& column : arrMa)
            for (int& s : column) {
                if (s == kOpen) s = kEmpty;
                else if (s == kKnight) s = kVisited;
            }
    }

    void checkNewPoint(eng::Vec2 point) {
        bool found = false;
        for (eng::Vec2 offset : arrNeibor) {
            eng::Vec2 target = point + offset;
            if (!isInMatrix(target)) continue;
            if (state(target) == kEmpty) {
                state(target) = kOpen;
                found = true;
            }
        }
        if (found) return;
        for (auto& column : arrMa)
            for (int s : column)
                if (s == kEmpty) {
                    timeResetGames = 1.0f;
                    return;
                }
        state(point) = kFinal;
    }

private:
    int& state(eng::Vec2 p) { return arrMa[int(p.x)][int(p.y)]; }

    int spriteOf(int column, int row) const {
        switch (arrMa[column][row]) {
            case kOpen: return 2;
            case kKnight: return 3;
            case kVisited: return 4;
            case kFinal: return 5;
            default: return (column + row) % 2;
        }
    }
};

// ---- sounds: the level's clips (its script plays none: the board answers with pictures only).
eng::ClipPtr hoofClip() { return eng::synth::renamed(eng::synth::knock(210, 2), "gs100_hoof"); }
eng::ClipPtr tourClip() { return eng::synth::renamed(eng::synth::chime(784, 5), "gs100_tour"); }

// ---- scene
eng::Vec2 cellPosition(int column, int row) {
    return {(float(column) - (kCols - 1) / 2.f) * kCell, ((kRows - 1) / 2.f - float(row)) * kCell};
}

void build(eng::Engine& e) {
    level::build(e, hoofClip(), tourClip(), eng::Color::rgb(0xefe2cc));

    // Two picture cards stand in for the missing hint: how the knight jumps to a marked
    // square, and that every square ends up ticked.
    widgets::image(e, nullptr, "rule.move", {-700, kBoardCentre.y}, {300, 400}, "i/100_rule_move")
        .get<eng::Image>()->raycastTarget = false;
    widgets::image(e, nullptr, "rule.goal", {700, kBoardCentre.y}, {300, 400}, "i/100_rule_goal")
        .get<eng::Image>()->raycastTarget = false;

    eng::GameObject& board = widgets::image(e, nullptr, "board", kBoardCentre,
                                            {kCols * kCell + 48, kRows * kCell + 48}, "i/100_frame");
    board.get<eng::Image>()->raycastTarget = false;
    auto* gs = board.add<GS100>();
    gs->arrSpri = {"i/100_light", "i/100_dark", "i/100_move", "i/100_knight", "i/100_visited", "i/100_final"};
    gs->numW = kCols;
    gs->numH = kRows;
    gs->arrNeibor = kKnightMoves;

    for (int tag = 0; tag < kCols * kRows; ++tag) {
        int column = tag % kCols, row = tag / kCols;
        const std::string& colour = gs->arrSpri[(column + row) % 2];
        eng::Vec2 at = cellPosition(column, row);
        widgets::image(e, &board, "square." + std::to_string(tag), at, {kCell, kCell}, colour)
            .get<eng::Image>()->raycastTarget = false;
        eng::GameObject& cell = widgets::image(e, &board, "cell." + std::to_string(tag), at, {kCell, kCell}, colour);
        cell.add<eng::Button>()->bind(gs, &GS100::btnGames, tag);
        gs->arrImg.push_back(cell.get<eng::Image>());
    }
}

// ---- walkthrough: an open tour from the top-left corner, found by backtracking that tries
//      the square with the fewest onward moves first (instant on boards this small).
std::vector<int> openTour(int cols, int rows) {
    std::vector<bool> seen(cols * rows, false);
    std::vector<int> path;
    auto onward = [&](int tag) {
        std::vector<int> out;
        for (eng::Vec2 m : kKnightMoves) {
            int c = tag % cols + int(m.x), r = tag / cols + int(m.y);
            if (c >= 0 && r >= 0 && c < cols && r < rows && !seen[r * cols + c]) out.push_back(r * cols + c);
        }
        return out;
    };
    std::function<bool(int)> go = [&](int tag) {
        seen[tag] = true;
        path.push_back(tag);
        if (int(path.size()) == cols * rows) return true;
        std::vector<int> next = onward(tag);
        std::stable_sort(next.begin(), next.end(),
                         [&](int a, int b) { return onward(a).size() < onward(b).size(); });
        for (int n : next)
            if (go(n)) return true;
        seen[tag] = false;
        path.pop_back();
        return false;
    };
    go(0);
    return path;
}

void solve(level::Player& p) {
    std::vector<int> tour = openTour(kCols, kRows);
    for (int tag : tour) p.tap("cell." + std::to_string(tag));
    p.tap("cell." + std::to_string(tour.back()));
}

}  // namespace

const level::Definition levels::gs100{.scene = 100, .build = build, .solve = solve, .lose = {}};
