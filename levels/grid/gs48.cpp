// Level 48 — scene GS48: the shifting rows.
//
// The picture: a picture of a lighthouse and a sailing boat at dusk, cut into 4 columns by 3
//              rows and jumbled, in a frame with an arrow at each end of every row and
//              column. Beside it a card shows the whole picture. There is no hint: the card
//              and the arrows say what to do.
// The trick:   an arrow shifts its row or column one cell round (the piece pushed out comes
//              in at the other end); the jumble is seven such shifts, so seven presses undo
//              it. The star appears when the picture is whole: tap it.
// Objects:     "board" (the frame; the cells' and arrows' parent), "cell.<i>" (decor, i = row
//              × 4 + column), "btn.left.<row>", "btn.right.<row>" (btnLeft / btnRight),
//              "btn.up.<column>", "btn.down.<column>" (btnTop / btnBottom), "picture" (the
//              whole picture, decor), "btn.win" (the star, btnWin, hidden until solved), "GS48".
#include <functional>
#include <string>
#include <vector>

#include "engine/synth.h"
#include "levels/grid/picture_card.h"
#include "levels/grid/solvers.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

constexpr int kCols = 4;
constexpr int kRows = 3;
constexpr float kCell = 180;
constexpr float kArrow = 84;
constexpr eng::Vec2 kBoardAt{-150, -30};

// ---- scripts

class GS48 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrImg;    // the 12 cells, index = row × 4 + column
    std::vector<std::string> arrSpri;   // the 12 pieces; piece k belongs in cell k
    std::vector<int> arrValue;          // the piece each cell shows
    int numW = 4;
    eng::GameObject* mWin = nullptr;
    // Set by code.
    bool isWin = false;

    // The jumble is made of the player's own moves, so it can always be undone.
    void start() override {
        isWin = false;
        mWin->setActive(false);
        btnLeft(0);
        btnRight(1);
        btnLeft(2);
        btnTop(0);
        btnBottom(1);
        btnTop(2);
        btnBottom(3);
    }

    void btnLeft(int inL) { shift([&] { loadLeft(inL); }); }
    void btnRight(int inR) { shift([&] { loadRight(inR); }); }
    void btnTop(int inT) { shift([&] { loadTop(inT); }); }
    void btnBottom(int inB) { shift([&] { loadBottom(inB); }); }
    void btnWin() { level::win(); }

    void loadLeft(int r) { rotate({r * numW, r * numW + 1, r * numW + 2, r * numW + 3}); }
    void loadRight(int r) { rotate({r * numW + 3, r * numW + 2, r * numW + 1, r * numW}); }
    void loadTop(int c) { rotate({c, c + numW, c + 2 * numW}); }
    void loadBottom(int c) { rotate({c + 2 * numW, c + numW, c}); }

    void reloadImg() {
        for (size_t i = 0; i < arrImg.size() && i < arrValue.size(); ++i) arrImg[i]->sprite = arrSpri[size_t(arrValue[i])];
    }

    void checkWin() {
        isWin = true;
        for (size_t i = 0; i < arrValue.size(); ++i) isWin = isWin && arrValue[i] == int(i);
        if (isWin) mWin->setActive(true);
    }

private:
    void shift(const std::function<void()>& move) {
        if (isWin) return;
        level::click();
        move();
        reloadImg();
        checkWin();
    }
    // Each cell takes the piece of the next one; the first piece goes to the last cell.
    void rotate(const std::vector<int>& cells) {
        for (int c : cells)
            if (c < 0 || c >= int(arrValue.size())) return;
        int first = arrValue[size_t(cells[0])];
        for (size_t k = 0; k + 1 < cells.size(); ++k) arrValue[size_t(cells[k])] = arrValue[size_t(cells[k + 1])];
        arrValue[size_t(cells.back())] = first;
    }
};

// ---- sounds: the level's clips (its script plays only the shared button click).
eng::ClipPtr shiftClip() { return eng::synth::renamed(eng::synth::whoosh(0.25f), "gs48_shift"); }
eng::ClipPtr wholeClip() { return eng::synth::renamed(eng::synth::chime(587.33f, 5), "gs48_whole"); }

// ---- scene

eng::Vec2 cellAt(int column, int row) { return {(float(column) - 1.5f) * kCell, (1 - float(row)) * kCell}; }

// An arrow button on the board's edge; the sprite points right and is turned to point.
void arrow(eng::Engine& e, eng::GameObject& board, GS48* gs, const std::string& name, eng::Vec2 at, float turn,
           void (GS48::*op)(int), int arg) {
    eng::GameObject& b = widgets::button(e, &board, name, at, {kArrow, kArrow}, "i/48_arrow");
    b.setRotation(turn);
    b.get<eng::Button>()->bind(gs, op, arg);
}

void build(eng::Engine& e) {
    level::build(e, shiftClip, wholeClip, eng::Color::rgb(0xfdebd3));

    auto* gs = e.create("GS48").add<GS48>();
    gs->numW = kCols;
    eng::GameObject& board = widgets::picture(e, nullptr, "board", kBoardAt, {kCols * kCell + 40, kRows * kCell + 40}, "i/48_frame");
    for (int i = 0; i < kCols * kRows; ++i) {
        gs->arrSpri.push_back("i/48_" + std::to_string(i));
        gs->arrValue.push_back(i);
        eng::GameObject& cell = widgets::picture(e, &board, "cell." + std::to_string(i), cellAt(i % kCols, i / kCols),
                                                 {kCell, kCell}, gs->arrSpri.back());
        gs->arrImg.push_back(cell.get<eng::Image>());
    }
    const float side = kCols * kCell / 2 + 20 + kArrow / 2 + 6, end = kRows * kCell / 2 + 20 + kArrow / 2 + 6;
    for (int r = 0; r < kRows; ++r) {
        arrow(e, board, gs, "btn.left." + std::to_string(r), {-side, cellAt(0, r).y}, 180, &GS48::btnLeft, r);
        arrow(e, board, gs, "btn.right." + std::to_string(r), {side, cellAt(0, r).y}, 0, &GS48::btnRight, r);
    }
    for (int c = 0; c < kCols; ++c) {
        arrow(e, board, gs, "btn.up." + std::to_string(c), {cellAt(c, 0).x, end}, 90, &GS48::btnTop, c);
        arrow(e, board, gs, "btn.down." + std::to_string(c), {cellAt(c, 0).x, -end}, -90, &GS48::btnBottom, c);
    }
    picture_card::build(e, {640, 120}, {360, 270}, "i/48_picture");
    gs->mWin = &picture_card::winStar(e, {640, -250});
    gs->mWin->get<eng::Button>()->bind(gs, &GS48::btnWin);
}

// ---- walkthrough: reads the pieces on screen and plays what solvers::shifts finds from
//      both ends, each side at most 4 presses deep (the jumble is 7), then the star.

// The arrows in pairs that undo each other, each with the cycle of cells it shifts.
struct Arrow {
    std::string button;
    std::vector<int> cells;   // each cell takes the next one's piece, the last the first's
};

std::vector<Arrow> arrows() {
    std::vector<Arrow> out;
    for (int r = 0; r < kRows; ++r) {
        int a = r * kCols;
        out.push_back({"btn.left." + std::to_string(r), {a, a + 1, a + 2, a + 3}});
        out.push_back({"btn.right." + std::to_string(r), {a + 3, a + 2, a + 1, a}});
    }
    for (int c = 0; c < kCols; ++c) {
        out.push_back({"btn.up." + std::to_string(c), {c, c + kCols, c + 2 * kCols}});
        out.push_back({"btn.down." + std::to_string(c), {c + 2 * kCols, c + kCols, c}});
    }
    return out;
}

void solve(level::Player& p) {
    std::vector<int> start;
    for (int i = 0; i < kCols * kRows; ++i) {
        const std::string& s = p.obj("cell." + std::to_string(i)).get<eng::Image>()->sprite;
        start.push_back(std::stoi(s.substr(s.find('_') + 1)));
    }
    const std::vector<Arrow> all = arrows();
    std::vector<std::vector<int>> cycles;
    for (const Arrow& a : all) cycles.push_back(a.cells);
    for (int m : solvers::shifts(start, cycles, 4)) p.tap(all[size_t(m)].button);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs48{.scene = 48, .build = build, .solve = solve};
