// What the two knight's-tour levels share: the knight's moves, the board they are played
// on, and the open tour their walkthroughs play.
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"
#include "ui/widgets.h"

namespace knight {

// The knight's eight moves as (column, row) offsets, row 0 at the top.
extern const std::vector<eng::Vec2> kMoves;

// The fields and grid helpers both knight levels' scripts have. Cell states are the
// level's own; state 0 is an empty square and state 1 a legal move, as in both levels.
class BoardScript : public eng::Component {
public:
    std::vector<std::string> arrSpri;    // 0, 1 board colours; 2 open move; 3 knight; 4 visited; 5 final
    int numW = 0;                         // columns
    int numH = 0;                         // rows
    std::vector<eng::Vec2> arrNeibor;     // the knight's moves as (column, row) offsets
    std::vector<std::vector<int>> arrMa;  // cell states, [column][row]; made at start
    std::vector<eng::Image*> arrImg;      // the cell images, numW × numH, in tag order
    float timeResetGames = 0;             // seconds (game time) until the board resets; 0: none due

    // Counts down a pending reset and resets the board when it falls due.
    void update() override;

    eng::Vec2 convertTagToPoint(int mTag) const { return {float(mTag % numW), float(mTag / numW)}; }
    int convertPointToTag(eng::Vec2 p) const { return int(p.y * float(numW) + p.x); }
    bool isInMatrix(eng::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < numW && p.y < numH; }
    // Every square empty, the top-left one a legal move.
    void resetData();
    // Redraws every cell from its state.
    void reloadImgGames();
    // A press on a square that is no move: it flashes (BoardCues), nothing else happens.
    void cueNoMove(int tag);
    int stateOf(int tag) const { return arrMa[size_t(tag % numW)][size_t(tag / numW)]; }

protected:
    int& state(eng::Vec2 p) { return arrMa[size_t(p.x)][size_t(p.y)]; }
    // The sprite (index into arrSpri) of a cell in its current state.
    virtual int spriteOf(int column, int row) const = 0;
};

// What the board shows over its squares without touching a cell's state or picture, and
// without a sound: a pressed square that is no move flashes red for a moment; while a reset
// is due after a dead end, the squares the knight never reached glow red and a line over
// the board says that no move is left. It draws on "mark.<tag>", one image per square over
// the cells (taking no hits), and "board.deadEnd".
class BoardCues : public eng::Component {
public:
    static constexpr float kFlashSeconds = 0.35f;  // real seconds
    std::vector<eng::Image*> marks;  // tag order
    eng::GameObject* deadEnd = nullptr;

    void flash(int tag);
    void update() override;

private:
    std::vector<float> mFlash;  // seconds of flash left, per square
    float mClock = 0;
};

struct Board {
    int cols, rows;
    float cell;             // canvas units per square
    eng::Vec2 centre;       // canvas units
    std::string frame;      // sprite of the frame around the squares
};

// Centre of a square, relative to the board's centre (canvas units).
eng::Vec2 cellPosition(const Board& b, int column, int row);

// An open tour over the whole board from the top-left square (tag 0), in tag order of the
// squares visited, tag 0 first; empty when there is none. Backtracking that tries the square
// with the fewest onward moves first: instant on boards this small.
std::vector<int> openTour(int cols, int rows);

// Puts the cues (BoardCues, its marks and its line) on a board whose cells are made.
void addCues(eng::Engine& e, eng::GameObject& board, const Board& b);

// Builds the board: "board" (the frame, carrying the level script), and for every tag
// "square.<tag>" (the board colour, takes no hits) under "cell.<tag>" (a button bound to
// Script::btnGames(tag)). The script gets its sprites, size, moves and cell images.
template <class Script>
Script* buildBoard(eng::Engine& e, const Board& b, std::vector<std::string> sprites) {
    eng::GameObject& board = widgets::picture(e, nullptr, "board", b.centre,
                                              {b.cols * b.cell + 48, b.rows * b.cell + 48}, b.frame);
    auto* gs = board.add<Script>();
    gs->arrSpri = std::move(sprites);
    gs->numW = b.cols;
    gs->numH = b.rows;
    gs->arrNeibor = kMoves;
    for (int tag = 0; tag < b.cols * b.rows; ++tag) {
        int column = tag % b.cols, row = tag / b.cols;
        const std::string& colour = gs->arrSpri[size_t((column + row) % 2)];
        eng::Vec2 at = cellPosition(b, column, row);
        widgets::picture(e, &board, "square." + std::to_string(tag), at, {b.cell, b.cell}, colour);
        eng::GameObject& cell = widgets::image(e, &board, "cell." + std::to_string(tag), at, {b.cell, b.cell}, colour);
        cell.add<eng::Button>()->bind(gs, &Script::btnGames, tag);
        gs->arrImg.push_back(cell.get<eng::Image>());
    }
    addCues(e, board, b);
    return gs;
}

}  // namespace knight
