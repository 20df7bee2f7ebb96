// Level 27 — scene GS29: the piece swap.
//
// The picture: a framed painting of a cottage on a hill (sun, cloud, tree, fence, flowers),
//              cut into nine square pieces that are all in the wrong places. Every piece
//              carries part of something that runs on into its neighbours (the cloud and
//              the sun too, though they sit in the sky's corners), so only one arrangement
//              looks whole.
// The trick:   tap a piece (it fades to show it is picked), then another: the two change
//              places. Put the painting back together; the win button appears beside it.
//              Once the painting is whole, the button or any piece wins.
// Objects:     "piece.0" … "piece.8" (the places, buttons, GS29.btnGames(index); place k is
//              row k / 3, column k % 3 from the top left, and shows sprite "i/29_<piece>"),
//              "frame" (decor), "btn.win" (GS29.mBtnWin, GS29.SendWin), "GS29".
#include <string>
#include <vector>

#include "engine/random.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

class GS29 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrImg;      // the places
    std::vector<std::string> arrSprite;   // the pieces; piece k belongs at place k
    std::vector<int> arrValue;            // per place, the piece it shows; 0 … n-1 in the scene
    eng::GameObject* mBtnWin = nullptr;   // hidden until solved
    // Set by code.
    int numL = 0;
    int inChoose = -1;                    // the selected place, -1 for none
    bool isCanWin = false;

    void start() override {
        if (mBtnWin) mBtnWin->setActive(false);
        numL = int(arrValue.size());
        inChoose = -1;
        isCanWin = false;
        shuffle();
        for (int i = 0; i < numL; ++i) show(i);
    }

    // Bound to the places, each passing its index. No status gate: a win report outside play
    // is ignored by the game control.
    void btnGames(int inB) {
        if (isCanWin) {
            level::win();
            return;
        }
        if (inB < 0 || inB >= numL) return;
        level::click();
        if (inChoose == -1) {
            inChoose = inB;
            tint(inB, 0.5f);
            return;
        }
        tint(inChoose, 1);
        std::swap(arrValue[size_t(inChoose)], arrValue[size_t(inB)]);
        show(inChoose);
        show(inB);
        inChoose = -1;
        isCanWin = true;
        for (int i = 0; i < numL; ++i) isCanWin = isCanWin && arrValue[size_t(i)] == i;
        if (isCanWin && mBtnWin) mBtnWin->setActive(true);
    }

    void SendWin() {
        if (isCanWin) level::win();
    }

private:
    // No place keeps its own piece: each pass swaps every piece still at home with one
    // drawn from another place, until a pass swaps nothing.
    void shuffle() {
        if (numL < 2) return;
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int i = 0; i < numL; ++i) {
                if (arrValue[size_t(i)] != i) continue;
                int j = i;
                while (j == i) j = eng::random().range(0, numL);
                std::swap(arrValue[size_t(i)], arrValue[size_t(j)]);
                swapped = true;
            }
        }
    }
    void show(int i) {
        int piece = arrValue[size_t(i)];
        if (size_t(i) < arrImg.size() && size_t(piece) < arrSprite.size()) arrImg[size_t(i)]->sprite = arrSprite[size_t(piece)];
    }
    void tint(int i, float alpha) {
        if (size_t(i) < arrImg.size()) arrImg[size_t(i)]->color = eng::Color{1, 1, 1, alpha};
    }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units): the painting left of centre, the win button to its right.
constexpr int kSide = 3;
constexpr int kPieces = kSide * kSide;
constexpr eng::Vec2 kBoardAt{-140, -20};
constexpr float kPieceSize = 210;
constexpr float kPitch = 216;

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xf1e4cf));
    widgets::picture(e, nullptr, "wall", {0, -440}, {1920, 200}, "", eng::Color::rgb(0xd9c3a3));
    widgets::picture(e, nullptr, "frame", kBoardAt, {760, 760}, "i/29_frame");

    auto* gs = e.create("GS29").add<GS29>();
    for (int k = 0; k < kPieces; ++k) {
        eng::Vec2 at = kBoardAt + eng::Vec2{kPitch * float(k % kSide - 1), -kPitch * float(k / kSide - 1)};
        std::string sprite = "i/29_" + std::to_string(k);
        eng::GameObject& place = widgets::button(e, nullptr, "piece." + std::to_string(k), at, {kPieceSize, kPieceSize}, sprite);
        place.get<eng::Button>()->bind(gs, &GS29::btnGames, k);
        gs->arrImg.push_back(place.get<eng::Image>());
        gs->arrSprite.push_back(sprite);
        gs->arrValue.push_back(k);
    }
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, {580, -20}, {260, 260}, "i/29_win");
    win.get<eng::Button>()->bind(gs, &GS29::SendWin);
    gs->mBtnWin = &win;
}

// ---- walkthrough: a solver over what the places show. Read which piece each place shows;
//      for each place in turn that shows a stranger, swap in its own piece from where it is.
void solve(level::Player& p) {
    auto place = [](int i) { return "piece." + std::to_string(i); };
    auto shows = [&](int i) {
        const std::string& s = p.obj(place(i)).get<eng::Image>()->sprite;
        return std::stoi(s.substr(s.rfind('_') + 1));
    };
    for (int i = 0; i < kPieces; ++i) {
        if (shows(i) == i) continue;
        int j = i + 1;
        while (j < kPieces && shows(j) != i) ++j;
        if (j == kPieces) return;   // the piece is nowhere: leave it unsolved for the test to see
        p.tap(place(i));
        p.frames(6);
        p.tap(place(j));
        p.frames(6);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs29{.scene = 29, .build = build, .solve = solve};
