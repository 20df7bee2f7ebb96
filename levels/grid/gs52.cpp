// Level 52 — scene GS52: the sliding bricks.
//
// The picture: a wooden tray of 6 × 6 squares packed with wooden bricks, two or three squares
//              long, lying along or across. A red brick with a white arrow lies at the left
//              of the third row; the tray's right wall has an opening in that row, with a
//              green arrow outside. There is no hint: the red arrow and the opening say it.
// The trick:   a tapped brick slides along its own length as far as it can, right or down
//              first, and back (left or up) only when it cannot move forward at all; so the
//              order of taps is the puzzle. Once the red brick reaches the opening, the star
//              appears a second later: tap it.
// Objects:     "board" (the tray; the bricks' parent, scaled up), "brick.<i>" (button,
//              GS52Brick.btnChoose; brick 0 is the red one), "exit" (the arrow outside the
//              opening, decor), "btn.win" (the star, GS52.btnWin, hidden until solved), "GS52".
#include <string>
#include <vector>

#include "engine/synth.h"
#include "levels/grid/brick_slide.h"
#include "levels/grid/solvers.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

constexpr int kSide = 6;
constexpr float kCell = 80;          // board units per square
constexpr int kExit = 16;            // row 2, column 4: a two-square brick there touches the right wall
constexpr eng::Vec2 kBoardAt{-150, -30};
constexpr float kBoardScale = 1.4f;

// ---- scripts

eng::Vec2 returnPoint(int tag, int numW) { return {float(tag % numW) * kCell - 200, 200 - float(tag / numW) * kCell}; }
int returnTag(eng::Vec2 p, int numW) { return int(p.x + 240) / int(kCell) + int(240 - p.y) / int(kCell) * numW; }

class GS52Brick : public eng::Component {
public:
    // Authored.
    std::vector<int> arrValue;   // cell offsets from the anchor, along the brick's axis
    eng::Vec2 mOffer;            // from the brick's anchored position to its anchor cell's centre
    int inDir = 1;               // 1 across, the row length down
    // Set by code.
    bool isChoose = false;
    bool isMove = false;
    eng::GameObject* mRT = nullptr;
    float mSpeed = 800;          // canvas units per second
    eng::Vec2 mPosTarget;

    void start() override {
        isChoose = isMove = false;
        mRT = &gameObject();
        mSpeed = 800;
    }
    void update() override {
        if (!isMove) return;
        eng::Vec2 at = eng::moveTowards(mRT->anchoredPosition(), mPosTarget, mSpeed * eng::time().dt);
        if (eng::distance(at, mPosTarget) < 1) {
            at = mPosTarget;
            isMove = false;
        }
        mRT->setAnchoredPosition(at);
    }
    void btnChoose() { isChoose = true; }
    void moveToPoint(eng::Vec2 p) {
        isMove = true;
        mPosTarget = p - mOffer;
    }
    eng::Vec2 getPos() const { return gameObject().anchoredPosition() + mOffer; }
};

class GS52 : public eng::Component {
public:
    // Authored.
    int numW = 6;
    int numH = 6;
    std::vector<int> arrMa;             // per cell, 1 when another brick covers it
    std::vector<GS52Brick*> arrBrick;   // brick 0 must reach the exit
    eng::GameObject* mWin = nullptr;
    // Set by code.
    int numI = 0;
    int numB = 0;
    bool isWin = false;

    void awake() override { defineOp("sendWin", [this] { sendWin(); }); }
    void start() override {
        numI = int(arrMa.size());
        numB = int(arrBrick.size());
        isWin = false;
        mWin->setActive(false);
    }
    // Presses wait while a brick slides, then go one a frame, lowest brick first.
    void update() override {
        if (isWin || numB == 0) return;
        for (GS52Brick* b : arrBrick)
            if (b->isMove) return;
        for (int i = 0; i < numB; ++i)
            if (arrBrick[size_t(i)]->isChoose) {
                arrBrick[size_t(i)]->isChoose = false;
                setMove(i);
                return;
            }
    }

    void btnWin() {
        if (isWin) level::win();
    }

    void setMove(int inB) {
        std::fill(arrMa.begin(), arrMa.end(), 0);
        for (int j = 0; j < numB; ++j)
            if (j != inB)
                for (int offset : arrBrick[size_t(j)]->arrValue) {
                    int cell = anchorTag(j) + offset;
                    if (isMatrix(cell)) arrMa[size_t(cell)] = 1;
                }
        setMoveGames(inB, anchorTag(inB));
    }
    void setMoveGames(int inB, int inBT) {
        GS52Brick& b = *arrBrick[size_t(inB)];
        int t = brick_slide::slideFrom(arrMa, numW, numH, b.arrValue, inBT, b.inDir);
        if (t != inBT) setGameWin(inB, t);
    }
    bool setBrickIsOn(int inB, int inBT, int inDir) {
        return brick_slide::fits(arrMa, numW, numH, arrBrick[size_t(inB)]->arrValue, inBT, inDir, anchorTag(inB) / numW);
    }
    // The win is due from the moment brick 0 is sent to the exit, not when it gets there.
    void setGameWin(int inB, int inBT_Netx) {
        arrBrick[size_t(inB)]->moveToPoint(returnPoint(inBT_Netx, numW));
        if (inB == 0 && inBT_Netx == kExit) invoke("sendWin", 1);
    }
    void sendWin() {
        isWin = true;
        mWin->setActive(true);
    }
    bool isMatrix(int tag) const { return tag >= 0 && tag < numI; }

private:
    int anchorTag(int i) const { return returnTag(arrBrick[size_t(i)]->getPos(), numW); }
};

// ---- sounds: the level's clips (its scripts play no sound).
eng::ClipPtr slideClip() { return eng::synth::renamed(eng::synth::whoosh(0.3f, 1600), "gs52_slide"); }
eng::ClipPtr outClip() { return eng::synth::renamed(eng::synth::chime(523.25f, 5), "gs52_out"); }

// ---- scene

struct BrickAt {
    int anchor;        // tag of its top or left square
    int length;
    bool across;
};
// The tray, row by row ('0' is the red brick, a digit a brick, '.' free):
//     .95333
//     .95.41
//     005.41
//     ...88.
//     662227
//     .....7
// The shortest way out takes 16 taps; only 96 arrangements can be reached at all.
const std::vector<BrickAt> kBricks{{12, 2, true},  {11, 2, false}, {26, 3, true}, {3, 3, true},  {10, 2, false},
                                   {2, 3, false},  {24, 2, true},  {29, 2, false}, {21, 2, true}, {1, 2, false}};

eng::GameObject& brick(eng::Engine& e, eng::GameObject& board, int i, const BrickAt& b) {
    const float run = float(b.length - 1) * kCell / 2;
    eng::Vec2 offer = b.across ? eng::Vec2{-run, 0} : eng::Vec2{0, run};
    eng::Vec2 size = b.across ? eng::Vec2{b.length * kCell, kCell} : eng::Vec2{kCell, b.length * kCell};
    std::string sprite = i == 0 ? "i/52_red" : std::string("i/52_") + (b.across ? "h" : "v") + std::to_string(b.length);
    eng::GameObject& o = widgets::button(e, &board, "brick." + std::to_string(i), returnPoint(b.anchor, kSide) - offer, size, sprite);
    auto* s = o.add<GS52Brick>();
    s->mOffer = offer;
    s->inDir = b.across ? 1 : kSide;
    for (int k = 0; k < b.length; ++k) s->arrValue.push_back(k * s->inDir);
    o.get<eng::Button>()->bind(s, &GS52Brick::btnChoose);
    return o;
}

void build(eng::Engine& e) {
    level::build(e, slideClip, outClip, eng::Color::rgb(0xe9f1e4));

    auto* gs = e.create("GS52").add<GS52>();
    gs->numW = gs->numH = kSide;
    gs->arrMa.assign(kSide * kSide, 0);
    eng::GameObject& board = widgets::picture(e, nullptr, "board", kBoardAt, {kSide * kCell + 40, kSide * kCell + 40}, "i/52_tray");
    board.setLocalScale({kBoardScale, kBoardScale});
    for (size_t i = 0; i < kBricks.size(); ++i) gs->arrBrick.push_back(brick(e, board, int(i), kBricks[i]).get<GS52Brick>());
    widgets::picture(e, &board, "exit", {kSide * kCell / 2 + 70, returnPoint(kExit, kSide).y}, {100, 80}, "i/52_exit");
    gs->mWin = &widgets::button(e, nullptr, level::kWin, {600, -200}, {220, 220}, "emoji:⭐");
    gs->mWin->get<eng::Button>()->bind(gs, &GS52::btnWin);
}

// ---- walkthrough: reads each brick's place and shape on screen and plays the taps
//      solvers::slidingBricks finds, each after the last slide has come to rest.
void solve(level::Player& p) {
    std::vector<solvers::Brick> shapes;
    std::vector<int> anchors;
    // A brick's anchor: the centre of its left or top square, from its place and shape.
    auto anchorOf = [&](size_t i) {
        eng::Vec2 at = p.obj("brick." + std::to_string(i)).anchoredPosition();
        float run = float(shapes[i].offsets.size() - 1) * kCell / 2;
        return shapes[i].dir == 1 ? at - eng::Vec2{run, 0} : at + eng::Vec2{0, run};
    };
    for (int i = 0; p.engine().find("brick." + std::to_string(i)); ++i) {
        eng::GameObject& o = p.obj("brick." + std::to_string(i));
        eng::Vec2 size = o.rect().size;
        bool across = size.x > size.y;
        int length = int((across ? size.x : size.y) / kCell + 0.5f);
        solvers::Brick s{{}, across ? 1 : kSide};
        for (int k = 0; k < length; ++k) s.offsets.push_back(k * s.dir);
        shapes.push_back(s);
        anchors.push_back(returnTag(anchorOf(size_t(i)), kSide));
    }
    for (auto [i, to] : solvers::slidingBricks(shapes, anchors, kSide, kExit)) {
        p.tap("brick." + std::to_string(i));
        p.until([&, i = i, to = to] { return eng::distance(anchorOf(size_t(i)), returnPoint(to, kSide)) < 0.01f; }, 2);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 2);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs52{.scene = 52, .build = build, .solve = solve};
