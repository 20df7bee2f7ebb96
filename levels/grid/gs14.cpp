// Level 14 — scene GS14: the knight's tour.
//
// The picture: a chessboard of 5 columns by 4 rows, cream and blue, under the header; the
//              knight waits on a yellow tile in the top-left corner. Squares it has been on
//              turn green with a tick; where it may jump is not shown. Once every square is
//              green the knight's square turns orange with a star: tap it.
// The trick:   the board is a chess puzzle: jump like a knight (an L: two one way, one
//              across). A jump back onto a green square is allowed, but that square is
//              wiped clean when the knight leaves it again, so it has to be visited anew.
// Objects:     "board" (the frame, carries GS14), "square.<tag>" (the board colour under
//              each cell), "cell.<tag>" (button, btnGames(tag)); tag = row × 5 + column,
//              tag 0 top left.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/synth.h"
#include "levels/grid/knight_board.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// The board: 5 columns by 4 rows of 180-unit squares, centred at (0, -20): y -380..340,
// between the header's bar and the banner's strip.
const knight::Board kBoard{5, 4, 180, {0, -20}, "i/14_frame"};

// ---- scripts

// Cell states.
constexpr int kEmpty = 0;
constexpr int kOpen = 1;         // a legal move onto an unvisited square
constexpr int kKnight = 2;       // the knight, on a first visit
constexpr int kVisited = 3;
constexpr int kFinal = 4;
constexpr int kOpenVisited = 5;  // a legal move back onto a visited square
constexpr int kRevisit = 6;      // the knight, back on a visited square

// The board: one state per cell, every cell redrawn from its state after each move. The
// knight may jump onto visited squares too; a square it revisits is empty again once it
// leaves, and the tour ends when the knight can reach no empty square and none is left.
class GS14 : public knight::BoardScript {
public:

    // The knight is placed on tag 0 at once, with the button click.
    void start() override {
        timeResetGames = 0;
        arrMa.assign(numW, std::vector<int>(numH, kEmpty));
        resetData();
        reloadImgGames();
        btnGames(0);
    }

    // Every press clicks, whatever it does.
    void btnGames(int inB) {
        if (inB < 0 || inB >= numW * numH || arrMa.empty()) return;
        eng::Vec2 point{float(inB % numW), float(inB / numW)};
        level::click();
        int s = state(point);
        if (s == kOpen || s == kOpenVisited) {
            loadNextPoint();
            int& cell = state(point);
            if (cell == kEmpty) cell = kKnight;
            else if (cell == kVisited) cell = kRevisit;
            checkNewPoint(point);
            reloadImgGames();
        } else if (s == kFinal) {
            level::win();
        } else if (s == kEmpty || s == kVisited) {
            cueNoMove(inB);  // no knight's move from here: the square flashes
        }
    }

    // The final state is never cleared: a finished tour stays finished.
    void loadNextPoint() {
        for (auto& column : arrMa)
            for (int& s : column) {
                if (s == kOpen || s == kRevisit) s = kEmpty;
                else if (s == kKnight || s == kOpenVisited) s = kVisited;
            }
    }

    void checkNewPoint(eng::Vec2 point) {
        bool found = false;
        for (eng::Vec2 offset : arrNeibor) {
            eng::Vec2 target = point + offset;
            if (!isInMatrix(target)) continue;
            int& s = state(target);
            if (s == kEmpty) {
                s = kOpen;
                found = true;
            } else if (s == kVisited) {
                s = kOpenVisited;
            }
        }
        if (found) return;
        for (auto& column : arrMa)
            for (int s : column)
                if (s == kEmpty) return;  // the knight jumps on over visited squares
        state(point) = kFinal;
    }

private:
    int spriteOf(int column, int row) const override {
        switch (arrMa[column][row]) {
            case kKnight:
            case kRevisit: return 3;
            case kVisited:
            case kOpenVisited: return 4;
            case kFinal: return 5;
            default: return (column + row) % 2;  // empty, and open moves, which stay hidden
        }
    }
};

// ---- sounds: the level's clips (its script plays only the shared button click).
eng::ClipPtr hoofClip() { return eng::synth::renamed(eng::synth::knock(190, 2), "gs14_hoof"); }
eng::ClipPtr tourClip() { return eng::synth::renamed(eng::synth::chime(659.25f, 5), "gs14_tour"); }

// ---- scene
void build(eng::Engine& e) {
    level::build(e, hoofClip, tourClip, eng::Color::rgb(0xd9ecf6));

    // Sprite 2 is the open-move marker of the strict tour; this board never draws it.
    knight::buildBoard<GS14>(e, kBoard,
                             {"i/14_light", "i/14_dark", "i/14_light", "i/14_knight", "i/14_visited", "i/14_final"});
}

// ---- walkthrough: an open tour from the top-left corner (knight::openTour).
void solve(level::Player& p) {
    std::vector<int> tour = knight::openTour(kBoard.cols, kBoard.rows);
    for (size_t i = 1; i < tour.size(); ++i) p.tap("cell." + std::to_string(tour[i]));
    p.tap("cell." + std::to_string(tour.back()));
}

}  // namespace

const level::Definition levels::gs14{.scene = 14, .build = build, .solve = solve, .lose = {}};
