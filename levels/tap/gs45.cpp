// Level 44 — scene GS45: folding the paper.
//
// The picture: a square sheet of blue paper on a wooden desk. A yellow dot and a red arrow
//              on one corner, with a dashed fold line across it, show which corner to fold.
// The trick:   tap the corner the paper points to: it folds in to the middle and the arrow
//              moves on to the next corner (bottom-right, top-right, bottom-left). Tapping a
//              corner it does not point to unfolds the whole sheet again. Once three corners
//              are folded a star is stuck on the last one, the top-left: tap it to win.
// Objects:     "paper" (the sheet, mImgPaper; takes no hits), "corner.0" … "corner.3" (clear
//              buttons over the corners, top-left, top-right, bottom-right, bottom-left,
//              GS45.btnGame(index); corner 0 is the win once folded), "GS45".
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

class GS45 : public eng::Component {
public:
    // Authored.
    eng::Image* mImgPaper = nullptr;      // the sheet
    std::string mImgPaperSource;          // the sheet unfolded, shown again after a wrong press
    std::vector<std::string> arrSprite;   // entry i: the sheet after i + 1 right presses
    std::vector<int> arrAnswer;           // entry i: the corner due i-th
    // Set by code.
    bool isCanWin = false;                // every corner folded
    int inC = 0;                          // right presses so far

    void start() override {
        inC = 0;
        isCanWin = false;
    }

    // Bound to the corners, each passing its own index. No status check: an open panel
    // covers them.
    void btnGame(int inB) {
        if (isCanWin) {
            if (inB == 0) level::win();
            return;
        }
        level::click();
        if (arrAnswer.empty() || inB != arrAnswer[size_t(inC)]) {
            inC = 0;
            mImgPaper->sprite = mImgPaperSource;
            return;
        }
        if (size_t(inC) < arrSprite.size()) mImgPaper->sprite = arrSprite[size_t(inC)];
        if (++inC >= int(arrAnswer.size())) isCanWin = true;
    }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units; the sheet fills 560 / 640 of its picture)
constexpr eng::Vec2 kPaperAt{0, -40};
constexpr float kPaperSize = 720;
constexpr float kSheetHalf = kPaperSize * 280 / 640;
constexpr float kCornerInset = 100;   // from the sheet's corner to its button's centre
constexpr float kCornerSize = 240;
// The corners in index order, as signs from the sheet's centre.
constexpr eng::Vec2 kCorners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
// The corner each picture points to next (the star on the last one marks corner 0). The
// pictures are drawn for the order 2, 1, 3.
const std::vector<std::string> kPictures = {"i/45_paper_0", "i/45_paper_1", "i/45_paper_2", "i/45_paper_3"};
constexpr int kPointsTo[4] = {2, 1, 3, 0};

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xdcebf5));

    widgets::picture(e, nullptr, "desk", {0, -40}, {1300, 820}, "i/45_desk");
    eng::GameObject& paper = widgets::picture(e, nullptr, "paper", kPaperAt, {kPaperSize, kPaperSize}, kPictures[0]);

    auto* gs = e.create("GS45").add<GS45>();
    gs->mImgPaper = paper.get<eng::Image>();
    gs->mImgPaperSource = kPictures[0];
    gs->arrSprite.assign(kPictures.begin() + 1, kPictures.end());
    gs->arrAnswer = {2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        eng::Vec2 at = kPaperAt + kCorners[i] * (kSheetHalf - kCornerInset);
        eng::GameObject& c = widgets::button(e, nullptr, "corner." + std::to_string(i), at, {kCornerSize, kCornerSize}, "");
        c.get<eng::Image>()->color = eng::Color::clear();
        c.get<eng::Button>()->bind(gs, &GS45::btnGame, i);
    }
}

// ---- walkthrough: taps the corner the paper shows, picture by picture, until the star.
void solve(level::Player& p) {
    auto picture = [&] {
        const std::string& s = p.script<eng::Image>("paper").sprite;
        for (size_t i = 0; i < kPictures.size(); ++i)
            if (kPictures[i] == s) return int(i);
        return 0;
    };
    while (picture() + 1 < int(kPictures.size())) p.tap("corner." + std::to_string(kPointsTo[picture()]));
    p.tap("corner." + std::to_string(kPointsTo[picture()]));
}

}  // namespace

const level::Definition levels::gs45{.scene = 45, .build = build, .solve = solve};
