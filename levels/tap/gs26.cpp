// Level 26 — scene GS26: turning pieces.
//
// The picture: a picture of a house under a smiling sun, cut into four square pieces, each
//              turned the wrong way.
// The trick:   tap a piece to turn it a quarter turn; once all four stand upright the
//              picture gets its golden frame and a star, and tapping the star wins.
// Objects:     "piece.0" … "piece.3" (top left, top right, bottom left, bottom right;
//              GS26.btnGames(index)), "solved" (the frame, GS26.mImgWin, hidden until
//              solved; takes no hits), "btn.win" (the star, GS26.btnWin, a child of "solved"),
//              "GS26" (the level script).
//
// Each piece's sprite is its part of the picture stored turned a number of quarter turns
// clockwise, so it stands upright when the piece is turned that many quarter turns back
// (counter-clockwise): that number is the piece's answer.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/random.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

class GS26 : public eng::Component {
public:
    static constexpr int kPieces = 4;
    // Authored.
    std::vector<eng::GameObject*> arrRT;  // the 4 pieces, unturned in the scene
    std::vector<int> arrAnswer;           // each piece's right number of quarter turns, 0 to 3
    std::vector<int> arrValue;            // each piece's current quarter turns (length 4)
    eng::GameObject* mImgWin = nullptr;   // the solved picture
    // Set by code.
    bool isCanWin = false;

    void start() override {
        if (mImgWin) mImgWin->setActive(false);
        isCanWin = false;
        if (!ready()) return;
        for (int i = 0; i < kPieces; ++i) {
            int v = 0;
            do v = eng::random().range(0, 4); while (v == arrAnswer[size_t(i)]);
            arrValue[size_t(i)] = v;
            arrRT[size_t(i)]->rotate(float(v) * 90);
        }
    }

    // Bound to the pieces, each passing its index.
    void btnGames(int inB) {
        level::click();
        if (isCanWin || !ready() || inB < 0 || inB >= kPieces) return;
        int& v = arrValue[size_t(inB)];
        if (++v > 3) v = 0;
        arrRT[size_t(inB)]->setLocalRotation(float(v) * 90);
        isCanWin = std::equal(arrAnswer.begin(), arrAnswer.begin() + kPieces, arrValue.begin());
        if (isCanWin && mImgWin) mImgWin->setActive(true);
    }

    // Bound to the star.
    void btnWin() {
        if (isCanWin) level::win();
    }

private:
    bool ready() const {
        return arrRT.size() >= kPieces && arrAnswer.size() >= kPieces && arrValue.size() >= kPieces;
    }
};

// ---- sounds: the level has only the button click.

// ---- scene (canvas units): the four pieces in a square around kCentre.
struct Piece { const char* sprite; int turns; eng::Vec2 at; };
constexpr float kSide = 360, kGap = 10;
constexpr eng::Vec2 kCentre{-180, -20};
constexpr float kOff = (kSide + kGap) / 2;
const std::array<Piece, 4> kPieceArt = {{{"i/26_tl", 1, {-kOff, kOff}}, {"i/26_tr", 2, {kOff, kOff}},
                                         {"i/26_bl", 3, {-kOff, -kOff}}, {"i/26_br", 1, {kOff, -kOff}}}};

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xf3e3c9));

    widgets::picture(e, nullptr, "wall", kCentre, {2 * kSide + kGap + 40, 2 * kSide + kGap + 40}, "",
                     eng::Color::rgb(0xd9c7a6));
    auto* gs = e.create("GS26").add<GS26>();
    for (int i = 0; i < 4; ++i) {
        const Piece& art = kPieceArt[size_t(i)];
        eng::GameObject& piece = widgets::button(e, nullptr, "piece." + std::to_string(i), kCentre + art.at,
                                                 {kSide, kSide}, art.sprite);
        piece.get<eng::Button>()->bind(gs, &GS26::btnGames, i);
        gs->arrRT.push_back(&piece);
        gs->arrAnswer.push_back(art.turns);
        gs->arrValue.push_back(0);
    }
    eng::GameObject& solved = widgets::picture(e, nullptr, "solved", kCentre, {2 * kSide + 70, 2 * kSide + 70}, "i/26_frame");
    eng::GameObject& star = widgets::button(e, &solved, level::kWin, {620, 0}, {240, 240}, "emoji:⭐");
    star.get<eng::Button>()->bind(gs, &GS26::btnWin);
    gs->mImgWin = &solved;
}

// ---- walkthrough: each piece's sprite tells how far its picture is stored turned; tap the
//      piece until its turn on screen undoes that, then tap the star.
void solve(level::Player& p) {
    for (int i = 0; i < 4; ++i) {
        const std::string name = "piece." + std::to_string(i);
        eng::GameObject& piece = p.obj(name);
        int stored = 0;
        for (const Piece& art : kPieceArt)
            if (piece.get<eng::Image>()->sprite == art.sprite) stored = art.turns;
        auto quarterTurns = [&] { return (int(piece.localRotation() / 90 + 0.5f) % 4 + 4) % 4; };
        for (int k = 0; k < 4 && quarterTurns() != stored; ++k) p.tap(name);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs26{.scene = 26, .build = build, .solve = solve};
