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

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/synth.h"
#include "levels/grid/knight_board.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// The board: 5 columns by 5 rows of 150-unit squares, centred at (0, -15): y -390..360,
// between the header's bar and the banner's strip.
const knight::Board kBoard{5, 5, 150, {0, -15}, "i/100_frame"};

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
class GS100 : public knight::BoardScript {
public:

    void start() override {
        timeResetGames = 0;
        arrMa.assign(numW, std::vector<int>(numH, kEmpty));
        resetData();
        reloadImgGames();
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
            level::win();
        } else if (s != kKnight) {
            cueNoMove(inB);  // no move: the square flashes, silently
        }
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
    int spriteOf(int column, int row) const override {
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
void build(eng::Engine& e) {
    level::build(e, hoofClip, tourClip, eng::Color::rgb(0xefe2cc));

    // Two picture cards stand in for the missing hint: how the knight jumps to a marked
    // square, and that every square ends up ticked.
    widgets::picture(e, nullptr, "rule.move", {-700, kBoard.centre.y}, {300, 400}, "i/100_rule_move");
    widgets::picture(e, nullptr, "rule.goal", {700, kBoard.centre.y}, {300, 400}, "i/100_rule_goal");

    knight::buildBoard<GS100>(e, kBoard,
                              {"i/100_light", "i/100_dark", "i/100_move", "i/100_knight", "i/100_visited", "i/100_final"});
}

// ---- walkthrough: an open tour from the top-left corner (knight::openTour).
void solve(level::Player& p) {
    std::vector<int> tour = knight::openTour(kBoard.cols, kBoard.rows);
    for (int tag : tour) p.tap("cell." + std::to_string(tag));
    p.tap("cell." + std::to_string(tour.back()));
}

}  // namespace

const level::Definition levels::gs100{.scene = 100, .build = build, .solve = solve, .lose = {}};
