// Level 28 — scene GS30: the sliding picture.
//
// The picture: a wooden frame holding a picture of a lemon orchard cut into 4 × 4 pieces,
//              jumbled, with one piece missing: a dark gap. Beside it a small card shows
//              the whole picture, the sun smiling in its top-left corner.
// The trick:   slide pieces into the gap until the picture is whole again; unlike the usual
//              puzzle the gap belongs at the top left (the sun's piece), which appears once
//              every other piece is home. Then tap the star, or any piece.
// Objects:     "board" (the frame; the tiles' parent, scaled up), "tile.<tag>" (button,
//              btnID(tag); tag = row × 4 + column, tag 0 top left), "picture" (the whole
//              picture, decor), "btn.win" (the star, btnWin, hidden until solved), "GS30".
#include <array>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/grid/picture_card.h"
#include "levels/grid/solvers.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

constexpr int kSide = 4;                       // columns and rows
constexpr float kCell = 120;                   // canvas units between tile centres, in the board
constexpr eng::Vec2 kBoardAt{-150, -40};
constexpr float kBoardScale = 1.4f;            // the board drawn 1.4 times its own units

std::string pieceSprite(int k) { return "i/28_" + std::to_string(k); }

// ---- scripts

class GS30 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrObj;   // the 16 tiles, in tag order
    int mItemNull = 0;                 // the piece of the empty cell; the shuffle starts from it at (0, 0)
    eng::GameObject* mBtnWin = nullptr;
    // Set by code.
    int numX = 4;
    int numH = 4;
    std::vector<std::vector<int>> arrValue;   // [column][row]: the piece each cell shows
    std::array<eng::Vec2, 4> arrNeightbor{};
    bool isWin = false;

    void start() override {
        mBtnWin->setActive(false);
        numX = 4;
        numH = 4;
        isWin = false;
        arrValue.assign(size_t(numX), std::vector<int>(size_t(numH)));
        for (int i = 0; i < numX; ++i)
            for (int j = 0; j < numH; ++j) setItemValue(i, j, i + j * numX);
        arrNeightbor = {eng::Vec2{-1, 0}, eng::Vec2{1, 0}, eng::Vec2{0, -1}, eng::Vec2{0, 1}};
        shuffle();
        mLoadImg();
    }

    void btnID(int id) {
        if (isWin) {
            level::win();
            return;
        }
        level::click();
        mLoadConvert(convertToPoint(id));
        mLoadImg();
        isWin = true;
        for (int i = 0; i < numX; ++i)
            for (int j = 0; j < numH; ++j)
                if (arrValue[size_t(i)][size_t(j)] != i + j * numX) isWin = false;
        if (!isWin) return;
        arrObj[0]->color = eng::Color::white();
        mBtnWin->setActive(true);
    }

    void btnWin() {
        if (isWin) level::win();
    }

    // Slides the piece at point into the first neighbouring empty cell, if any.
    void mLoadConvert(eng::Vec2 point) {
        if (!isInMatrix(point)) return;
        for (eng::Vec2 offset : arrNeightbor) {
            eng::Vec2 n = point + offset;
            if (isInMatrix(n) && value(n) == mItemNull) {
                swapTwoPos(point, n);
                return;
            }
        }
    }

    void swapTwoPos(eng::Vec2 p1, eng::Vec2 p2) {
        int a = value(p1);
        setItemValue(int(p1.x), int(p1.y), value(p2));
        setItemValue(int(p2.x), int(p2.y), a);
    }
    void setItemValue(int i, int j, int v) { arrValue[size_t(i)][size_t(j)] = v; }

    // Sprites by path on every redraw; the empty cell's tile fully transparent.
    void mLoadImg() {
        for (int tag = 0; tag < numX * numH && tag < int(arrObj.size()); ++tag) {
            int piece = value(convertToPoint(tag));
            arrObj[size_t(tag)]->sprite = pieceSprite(piece);
            arrObj[size_t(tag)]->color = {1, 1, 1, piece == mItemNull ? 0.f : 1.f};
        }
    }

    eng::Vec2 convertToPosition(int tag) const { return {kCell * float(tag % numX) - 180, 180 - kCell * float(tag / numX)}; }
    eng::Vec2 convertToPoint(int tag) const { return {float(tag % numX), float(tag / numX)}; }
    int convertToTag(eng::Vec2 p) const { return int(p.y * float(numX) + p.x); }
    bool isInMatrix(eng::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < numX && p.y < numH; }

private:
    int value(eng::Vec2 p) const { return arrValue[size_t(p.x)][size_t(p.y)]; }

    // A random walk of the empty cell from (0, 0), never straight back, until it stands in
    // the bottom-right cell: every shuffle is made of legal moves, so it can be undone.
    void shuffle() {
        eng::Vec2 walker{0, 0}, previous{-1, -1};
        while (value({float(numX - 1), float(numH - 1)}) != mItemNull) {
            int k = eng::random().range(0, 4);
            for (int t = 0; t < 4; ++t) {
                eng::Vec2 candidate = walker + arrNeightbor[size_t((k + t) % 4)];
                if (candidate == previous || !isInMatrix(candidate)) continue;
                mLoadConvert(candidate);
                previous = walker;
                walker = candidate;
                break;
            }
        }
    }
};

// ---- sounds: the level's clips (its script plays only the shared button click).
eng::ClipPtr slideClip() { return eng::synth::renamed(eng::synth::knock(240), "gs30_slide"); }
eng::ClipPtr doneClip() { return eng::synth::renamed(eng::synth::chime(784, 5), "gs30_done"); }

// ---- scene
void build(eng::Engine& e) {
    level::build(e, slideClip, doneClip, eng::Color::rgb(0xcfeaf7));

    auto* gs = e.create("GS30").add<GS30>();
    eng::GameObject& board = widgets::picture(e, nullptr, "board", kBoardAt, {kSide * kCell + 44, kSide * kCell + 44}, "i/30_frame");
    board.setLocalScale({kBoardScale, kBoardScale});
    for (int tag = 0; tag < kSide * kSide; ++tag) {
        eng::GameObject& tile = widgets::button(e, &board, "tile." + std::to_string(tag), gs->convertToPosition(tag),
                                                {kCell, kCell}, pieceSprite(tag));
        tile.get<eng::Button>()->bind(gs, &GS30::btnID, tag);
        gs->arrObj.push_back(tile.get<eng::Image>());
    }

    picture_card::build(e, {600, 130}, {320, 320}, "i/30_picture");
    eng::GameObject& star = picture_card::winStar(e, {600, -250});
    star.get<eng::Button>()->bind(gs, &GS30::btnWin);
    gs->mBtnWin = &star;
}

// ---- walkthrough: reads the pieces on screen (each tile's sprite; the transparent one is the
//      gap) and plays what solvers::slidingPicture finds, then the star.
void solve(level::Player& p) {
    std::array<int, kSide * kSide> b{};
    for (int tag = 0; tag < kSide * kSide; ++tag) {
        const eng::Image& img = *p.obj("tile." + std::to_string(tag)).get<eng::Image>();
        b[size_t(tag)] = img.color.a == 0 ? 0 : std::stoi(img.sprite.substr(img.sprite.find('_') + 1));
    }
    for (int tag : solvers::slidingPicture(b)) p.tap("tile." + std::to_string(tag));
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs30{.scene = 30, .build = build, .solve = solve};
