/*
 * Counts down to a board reset, draws cues over the squares and works out a knight's tour.
 * timeResetGames links the two components: BoardScript runs it down and then resets the board,
 * while BoardCues reads a positive value as a dead end. Tags number the squares row by row, and
 * arrImg, marks and mFlash follow that order, whereas arrMa is indexed [column][row]. openTour
 * needs just the board's size.
 */
#include "levels/grid/knight_board.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace knight {

const std::vector<eng::Vec2> kMoves{{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

void BoardScript::update() {
    // After a reset the timer stays below zero, so this return keeps the reset from running again
    // until a new delay is set.
    if (timeResetGames <= 0) return;
    timeResetGames -= eng::time().dt;
    if (timeResetGames < 0) {
        resetData();
        reloadImgGames();
    }
}

void BoardScript::resetData() {
    for (auto& column : arrMa) std::fill(column.begin(), column.end(), 0);
    if (!arrMa.empty() && !arrMa[0].empty()) arrMa[0][0] = 1;
}

void BoardScript::reloadImgGames() {
    for (int i = 0; i < numW; ++i)
        for (int j = 0; j < numH; ++j) arrImg[size_t(i + j * numW)]->sprite = arrSpri[size_t(spriteOf(i, j))];
}

void BoardScript::cueNoMove(int tag) {
    if (auto* cues = gameObject().get<BoardCues>()) cues->flash(tag);
}

// ---------------------------------------------------------------- cues

namespace {
constexpr eng::Color kNoMove = eng::Color::rgb(0xe5484d);
constexpr float kFlashAlpha = 0.55f;
constexpr float kLeftOverAlpha = 0.45f;  // the middle of the left-over squares' glow
}  // namespace

void BoardCues::flash(int tag) {
    if (tag < 0 || tag >= int(marks.size())) return;
    // A press can come before update has sized mFlash, so it is sized here too. A second press
    // restarts the flash rather than lengthening it.
    mFlash.resize(marks.size(), 0);
    mFlash[size_t(tag)] = kFlashSeconds;
}

void BoardCues::update() {
    auto* board = gameObject().get<BoardScript>();
    if (!board || board->arrMa.empty()) return;
    float dt = eng::time().unscaledDt;
    mClock += dt;
    mFlash.resize(marks.size(), 0);
    bool dead = board->timeResetGames > 0;
    // The sine swings the factor between 0.5 and 1, so the glow runs from 0.225 to 0.45, two and a
    // half times a second.
    float glow = kLeftOverAlpha * (0.75f + 0.25f * std::sin(mClock * 2 * eng::kPi * 2.5f));
    for (size_t tag = 0; tag < marks.size(); ++tag) {
        float& left = mFlash[tag];
        left = std::max(left - dt, 0.f);
        float alpha = kFlashAlpha * left / kFlashSeconds;
        if (dead && board->stateOf(int(tag)) == 0) alpha = std::max(alpha, glow);
        eng::Image* mark = marks[tag];
        mark->color.a = alpha;
        if (mark->gameObject().activeSelf() != (alpha > 0)) mark->gameObject().setActive(alpha > 0);
    }
    if (deadEnd && deadEnd->activeSelf() != dead) deadEnd->setActive(dead);
}

void addCues(eng::Engine& e, eng::GameObject& board, const Board& b) {
    auto* cues = board.add<BoardCues>();
    for (int tag = 0; tag < b.cols * b.rows; ++tag) {
        eng::GameObject& mark = widgets::picture(e, &board, "mark." + std::to_string(tag),
                                                 cellPosition(b, tag % b.cols, tag / b.cols), {b.cell, b.cell}, "",
                                                 kNoMove);
        mark.setActive(false);
        cues->marks.push_back(mark.get<eng::Image>());
    }
    // The line, on a dark plate in the middle of the board.
    eng::GameObject& line = widgets::picture(e, &board, "board.deadEnd", {0, 0}, {480, 96}, "",
                                             eng::Color{0.12f, 0.14f, 0.2f, 0.85f});
    widgets::label(e, &line, "board.deadEnd.text", {0, 0}, {460, 90}, "No moves left!", 52, widgets::palette::white);
    line.setActive(false);
    cues->deadEnd = &line;
}

eng::Vec2 cellPosition(const Board& b, int column, int row) {
    // Taking half the last index centres the grid, and the row is subtracted so that row 0 gets
    // the largest y. With 4 columns of 100 units, column 0 lies at (0 - 1.5) * 100 = -150.
    return {(float(column) - (b.cols - 1) / 2.f) * b.cell, ((b.rows - 1) / 2.f - float(row)) * b.cell};
}

std::vector<int> openTour(int cols, int rows) {
    std::vector<bool> seen(size_t(cols * rows), false);
    std::vector<int> path;
    auto onward = [&](int tag) {
        std::vector<int> out;
        for (eng::Vec2 m : kMoves) {
            int c = tag % cols + int(m.x), r = tag / cols + int(m.y);
            if (c >= 0 && r >= 0 && c < cols && r < rows && !seen[size_t(r * cols + c)]) out.push_back(r * cols + c);
        }
        return out;
    };
    std::function<bool(int)> go = [&](int tag) {
        seen[size_t(tag)] = true;
        path.push_back(tag);
        if (int(path.size()) == cols * rows) return true;
        std::vector<int> next = onward(tag);
        // The stable sort keeps ties in kMoves order, so the same board size gives the same tour.
        // The counts are taken with `tag` already marked as seen.
        std::stable_sort(next.begin(), next.end(), [&](int a, int b) { return onward(a).size() < onward(b).size(); });
        for (int n : next)
            if (go(n)) return true;
        // A dead end unmarks its square and shortens the path, so if go(0) fails the path is empty
        // again.
        seen[size_t(tag)] = false;
        path.pop_back();
        return false;
    };
    go(0);
    return path;
}

}  // namespace knight
