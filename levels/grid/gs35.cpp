// Level 34 — scene GS35: the arrow lights.
//
// The picture: a switchboard of 4 × 4 dark lamps, each with a faint arrow on it (straight or
//              slanting); the lamp in the top-right corner carries a chequered flag and a
//              padlock instead: the finish. A card beside the board shows a lit lamp's arrow
//              reaching the next three lamps, and a board all lit, its last arrow on the flag.
// The trick:   light one lamp, then always a dark lamp that the last lamp's arrow points to
//              (one to three lamps along it, over lit ones too), so that all fifteen lamps
//              are lit and the last arrow points at the flag. The one lamp no arrow points
//              at is where the chain must start. The padlock goes, the flag lamp lights, and
//              a second tap on it wins. A dead end, or the flag tapped too soon, puts every
//              lamp out again.
// Objects:     "board" (the switchboard, decor), "lamp.<tag>" (button, buttonWin(tag); tag =
//              row × 4 + column, tag 0 top left), "top.<tag>" (the arrow over each lamp, the
//              flag over tag 3; decor), "win" (the ring round the flag lamp, mWin), "lock"
//              (the padlock, mQuestion), "rule" (the card, decor), "GS35".
#include <cmath>
#include <string>
#include <vector>

#include "engine/synth.h"
#include "levels/grid/solvers.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

constexpr int kSide = 4;
constexpr int kGoal = 3;
constexpr float kCell = 180;
constexpr eng::Vec2 kBoardAt{-170, -30};

// ---- scripts

constexpr int kDark = 0;     // may be lit next
constexpr int kLit = 1;
constexpr int kClosed = 3;   // dark, and may not be lit next

class GS35 : public eng::Component {
public:
    // Authored.
    std::string mImgOn, mImgOff;
    std::vector<eng::Image*> arrImg;       // the lamps, in tag order
    std::vector<eng::Image*> arrImgTop;    // the overlay of each lamp, in tag order
    std::vector<int> arrDirItem;           // per tag, the index of its arrow in arrDir
    std::vector<eng::Vec2> arrDir;         // arrow directions as (column, row) steps
    int numW = 4;
    int numH = 4;
    eng::GameObject* mWin = nullptr;
    eng::GameObject* mQuestion = nullptr;
    // Set by code.
    std::vector<std::vector<int>> arrValue;   // [column][row]
    int inBOld = 0;
    int inNum = 0;

    void awake() override { defineOp("reload", [this] { reload(); }); }

    void start() override {
        inBOld = 0;
        mWin->setActive(false);
        arrValue.assign(size_t(numW), std::vector<int>(size_t(numH), kDark));
        inNum = 0;
        for (int tag = 0; tag < numW * numH; ++tag)
            if (tag != kGoal) setTop(tag, 0.3f);
    }

    void buttonWin(int inB) {
        if (inB < 0 || inB >= numW * numH || arrValue.empty()) return;
        if (inB == kGoal) {
            if (inNum == 16) {
                level::win();
            } else if (inNum == 15) {
                light(kGoal);
                setTop(inBOld, 0);
                setTop(kGoal, 1);
                inBOld = kGoal;
                inNum = 16;
                mWin->setActive(true);
            } else {
                scheduleReload(0.2f);
            }
            return;
        }
        level::click();
        int column = inB % numW, row = inB / numW;
        if (inNum == 0) {
            cancelInvoke("reload");   // a new chain: no reload left over from the last one
            inNum = 1;
            light(inB);
            inBOld = inB;
            setTop(inB, 1);
            mLoadNext(inB, column, row);
            return;
        }
        if (cell(inB) != kDark) return;
        light(inB);
        mLoadNext(inB, column, row);
        setTop(inBOld, 0);
        setTop(inB, 1);
        inBOld = inB;
        if (++inNum == 15) mQuestion->setActive(false);
    }

    void mLoadNext(int mTag, int i, int j) {
        for (auto& column : arrValue)
            for (int& s : column)
                if (s == kDark) s = kClosed;
        eng::Vec2 d = arrDir[size_t(arrDirItem[size_t(mTag)])];
        bool opened = false;
        for (int k = 1; k <= 3; ++k) {
            eng::Vec2 target{float(i) + k * d.x, float(j) + k * d.y};
            if (!isInMatrix(target)) continue;
            int& s = arrValue[size_t(target.x)][size_t(target.y)];
            if (s == kClosed) {
                s = kDark;
                opened = true;
            }
        }
        if (!opened) scheduleReload(1);
    }

    void reload() {
        inNum = 0;
        mQuestion->setActive(true);
        for (int i = 0; i < numW; ++i)
            for (int j = 0; j < numH; ++j) {
                arrValue[size_t(i)][size_t(j)] = kDark;
                arrImg[size_t(i + j * numW)]->sprite = mImgOff;
            }
        for (int tag = 0; tag < numW * numH; ++tag) setTop(tag, tag == kGoal ? 1 : 0.3f);
    }

    bool isInMatrix(eng::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < numW && p.y < numH; }

private:
    int& cell(int tag) { return arrValue[size_t(tag % numW)][size_t(tag / numW)]; }
    void light(int tag) {
        cell(tag) = kLit;
        arrImg[size_t(tag)]->sprite = mImgOn;
    }
    void setTop(int tag, float alpha) { arrImgTop[size_t(tag)]->color = {1, 1, 1, alpha}; }
    // One reload pending at most: a new one replaces any still waiting, so an old dead end
    // never puts out a chain begun after the board was reset.
    void scheduleReload(float seconds) {
        cancelInvoke("reload");
        invoke("reload", seconds);
    }
};

// ---- sounds: the level's clips (its script plays only the shared button click).
eng::ClipPtr switchClip() { return eng::synth::renamed(eng::synth::blip(880), "gs35_switch"); }
eng::ClipPtr finishClip() { return eng::synth::renamed(eng::synth::chime(698.46f, 5), "gs35_finish"); }

// ---- scene

// The eight directions, (column, row) steps with rows counted down; the arrow sprite points
// right and is turned to each.
const std::vector<eng::Vec2> kDirs{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// The arrow of every lamp, by tag (tag 3, the flag, has none). They chain all fifteen lamps
// from tag 10 (the one lamp no arrow points at): 10 14 13 9 12 8 2 0 4 5 1 6 11 7 15, then
// tag 15's arrow reaches the flag over 11 and 7.
const std::vector<int> kArrows{2, 1, 4, 0, 0, 6, 1, 2, 7, 3, 2, 6, 6, 6, 4, 6};

float degreesOf(eng::Vec2 d) { return std::atan2(-d.y, d.x) / eng::kDeg2Rad; }

void build(eng::Engine& e) {
    level::build(e, switchClip, finishClip, eng::Color::rgb(0x26324a));

    auto* gs = e.create("GS35").add<GS35>();
    gs->mImgOn = "i/35_on";
    gs->mImgOff = "i/35_off";
    gs->arrDir = kDirs;
    gs->arrDirItem = kArrows;
    gs->numW = gs->numH = kSide;
    eng::GameObject& board = widgets::picture(e, nullptr, "board", kBoardAt, {kSide * kCell + 50, kSide * kCell + 50}, "i/35_board");
    for (int tag = 0; tag < kSide * kSide; ++tag) {
        const std::string n = std::to_string(tag);
        eng::Vec2 at{(float(tag % kSide) - 1.5f) * kCell, (1.5f - float(tag / kSide)) * kCell};
        eng::GameObject& lamp = widgets::button(e, &board, "lamp." + n, at, {kCell - 10, kCell - 10}, gs->mImgOff);
        lamp.get<eng::Button>()->bind(gs, &GS35::buttonWin, tag);
        eng::GameObject& top = widgets::picture(e, &board, "top." + n, at, {120, 120}, tag == kGoal ? "i/35_flag" : "i/35_arrow");
        if (tag != kGoal) top.setRotation(degreesOf(kDirs[size_t(kArrows[size_t(tag)])]));
        gs->arrImg.push_back(lamp.get<eng::Image>());
        gs->arrImgTop.push_back(top.get<eng::Image>());
    }
    eng::Vec2 goal{(kGoal - 1.5f) * kCell, 1.5f * kCell};
    gs->mWin = &widgets::picture(e, &board, "win", goal, {kCell + 20, kCell + 20}, "i/35_ring");
    gs->mQuestion = &widgets::picture(e, &board, "lock", goal + eng::Vec2{56, -56}, {76, 76}, "emoji:🔒");
    // Once the padlock has gone the flag beckons, and once its ring shows the ring does too:
    // the flag takes a second press.
    eng::GameObject* lock = gs->mQuestion;
    auto* flagPulse = board.find("top." + std::to_string(kGoal))->add<marks::Pulse>();
    flagPulse->when = [lock] { return !lock->activeSelf(); };
    gs->mWin->add<marks::Pulse>()->setOn(true);
    widgets::picture(e, nullptr, "rule", {560, -30}, {360, 460}, "i/35_rule");
}

// ---- walkthrough: reads the arrows on screen (each overlay's turn) and the flag, plays the
//      chain solvers::arrowChain finds, then the flag twice.
void solve(level::Player& p) {
    std::vector<eng::Vec2> arrow;
    int goal = -1;
    for (int tag = 0; tag < kSide * kSide; ++tag) {
        eng::GameObject& top = p.obj("top." + std::to_string(tag));
        if (top.get<eng::Image>()->sprite == "i/35_flag") goal = tag;
        float a = top.rotation() * eng::kDeg2Rad;
        arrow.push_back({std::round(std::cos(a)), -std::round(std::sin(a))});
    }
    for (int tag : solvers::arrowChain(arrow, kSide, kSide, goal)) p.tap("lamp." + std::to_string(tag));
    p.tap("lamp." + std::to_string(goal));
    p.tap("lamp." + std::to_string(goal));
}

}  // namespace

const level::Definition levels::gs35{.scene = 35, .build = build, .solve = solve};
