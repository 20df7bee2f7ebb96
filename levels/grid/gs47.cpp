// Level 46 — scene GS47: the turning tiles.
//
// The picture: a fox's face cut into 3 × 3 square tiles on a green board; the four corners
//              and the middle tile stand upside down. Beside it a card shows the whole fox,
//              upright. There is no hint: the card says what the board should look like.
// The trick:   a tap turns the tile and the tiles beside it (left, right, above, below) a
//              quarter turn further, so an upside-down tile comes upright again on its third
//              turn; tapping each corner and the middle once puts the fox together. Then the
//              star appears: tap it (or any tile).
// Objects:     "board" (the tiles' parent), "tile.<tag>" (button, btnGames(tag); tag = row ×
//              3 + column, tag 0 top left), "picture" (the whole fox, decor), "btn.win" (the
//              star, hidden until solved; it presses btnGames like a tile), "GS47".
#include <cmath>
#include <string>
#include <vector>

#include "engine/synth.h"
#include "levels/grid/picture_card.h"
#include "levels/grid/solvers.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

constexpr int kSide = 3;
constexpr float kCell = 200;
constexpr eng::Vec2 kBoardAt{-200, -50};

// ---- scripts

class GS47 : public eng::Component {
public:
    // Authored.
    std::vector<eng::GameObject*> arrRT;   // the tiles, in tag order
    std::vector<int> arrValue;             // turn step per tile: 0, 1 or 2 (0, 90, 180 degrees)
    std::vector<eng::Vec2> arrNeighbor;    // (column, row) offsets of the tiles that turn along
    int inW = 3;
    int inH = 3;
    eng::GameObject* mWin = nullptr;
    // Set by code.
    int numNeightbor = 0;
    bool isWin = false;

    // The scramble is the player's own presses taken back, so it can always be undone.
    void start() override {
        numNeightbor = int(arrNeighbor.size());
        isWin = false;
        mWin->setActive(false);
        for (int tag : {0, 2, 6, 8, 4}) subTag(tag);
        loadRectTranform();
    }

    void btnGames(int inB) {
        if (isWin) {
            level::win();
            return;
        }
        if (inB < 0 || inB >= inW * inH) return;
        turn(inB, 1);
        loadRectTranform();
        isWin = true;
        for (int v : arrValue) isWin = isWin && v == 0;
        if (isWin) mWin->setActive(true);
    }

    void subTag(int inB) { turn(inB, -1); }

    void loadRectTranform() {
        for (size_t i = 0; i < arrValue.size() && i < arrRT.size(); ++i) arrRT[i]->setRotation(float(arrValue[i]) * 90);
    }

    eng::Vec2 convertToPointMa(int tag) const { return {float(tag % inW), float(tag / inW)}; }
    int convertToTag(eng::Vec2 p) const { return int(p.x) + int(p.y) * inW; }
    bool isInMatrix(eng::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < inW && p.y < inH; }

private:
    // One step (+1 or -1, modulo 3) for the tile and each neighbour on the board.
    void turn(int inB, int by) {
        auto step = [&](int tag) { arrValue[size_t(tag)] = (arrValue[size_t(tag)] + by + 3) % 3; };
        step(inB);
        for (int k = 0; k < numNeightbor; ++k) {
            eng::Vec2 target = convertToPointMa(inB) + arrNeighbor[size_t(k)];
            if (isInMatrix(target)) step(convertToTag(target));
        }
    }
};

// ---- sounds: the level's clips (its script plays no sound).
eng::ClipPtr turnClip() { return eng::synth::renamed(eng::synth::knock(300), "gs47_turn"); }
eng::ClipPtr foxClip() { return eng::synth::renamed(eng::synth::chime(659.25f, 5), "gs47_fox"); }

// ---- scene
void build(eng::Engine& e) {
    level::build(e, turnClip, foxClip, eng::Color::rgb(0xe7f4e4));

    auto* gs = e.create("GS47").add<GS47>();
    gs->inW = gs->inH = kSide;
    gs->arrNeighbor = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    gs->arrValue.assign(kSide * kSide, 0);
    eng::GameObject& board = widgets::picture(e, nullptr, "board", kBoardAt, {kSide * kCell + 40, kSide * kCell + 40}, "i/47_board");
    for (int tag = 0; tag < kSide * kSide; ++tag) {
        eng::Vec2 at{(float(tag % kSide) - 1) * kCell, (1 - float(tag / kSide)) * kCell};
        eng::GameObject& tile = widgets::button(e, &board, "tile." + std::to_string(tag), at, {kCell - 6, kCell - 6},
                                                "i/47_" + std::to_string(tag));
        tile.get<eng::Button>()->bind(gs, &GS47::btnGames, tag);
        gs->arrRT.push_back(&tile);
    }
    picture_card::build(e, {560, 130}, {320, 320}, "i/47_picture");
    gs->mWin = &picture_card::winStar(e, {560, -250});
    gs->mWin->get<eng::Button>()->bind(gs, &GS47::btnGames, 4);
}

// ---- walkthrough: reads each tile's turn on screen and plays the fewest presses that
//      solvers::turningTiles finds (3^9 positions at most), then the star.
void solve(level::Player& p) {
    std::vector<int> start;
    for (int tag = 0; tag < kSide * kSide; ++tag) {
        float deg = p.obj("tile." + std::to_string(tag)).rotation();
        start.push_back(int((std::lround(deg / 90) % 4 + 4) % 4) % 3);
    }
    for (int tag : solvers::turningTiles(start, kSide, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}, 3)) p.tap("tile." + std::to_string(tag));
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs47{.scene = 47, .build = build, .solve = solve};
