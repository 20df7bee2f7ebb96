#include "levels/grid/knight_board.h"

#include <algorithm>
#include <functional>

namespace knight {

const std::vector<eng::Vec2> kMoves{{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

void BoardScript::update() {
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

eng::Vec2 cellPosition(const Board& b, int column, int row) {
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
        std::stable_sort(next.begin(), next.end(), [&](int a, int b) { return onward(a).size() < onward(b).size(); });
        for (int n : next)
            if (go(n)) return true;
        seen[size_t(tag)] = false;
        path.pop_back();
        return false;
    };
    go(0);
    return path;
}

}  // namespace knight
