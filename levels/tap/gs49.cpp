// Level 49 — scene GS49: the number equations.
//
// The picture: a green board with three sums chalked on it, each row three number tiles
//              between fixed signs: [ ] + [ ] − [ ] = 4, [ ] × [ ] + [ ] = 11 and
//              [ ] × [ ] − [ ] = 4; the tiles show the right numbers in the wrong places.
//              Beside the board a locked wooden lid.
// The trick:   tap a tile (its frame turns blue) and then another to swap their numbers,
//              until all three sums are true. The lid then slides up off the star button
//              under it; tap the star.
// Objects:     "tile.<i>" (buttons, btnGames(i), arrImage[i]; i = row × 3 + column) with
//              "face" and "number" (arrText[i]); "op.<r>.<k>", "result.<r>" (decor);
//              "lid" (GS49Top, takes the presses while it covers), "btn.win" (btnWin), "GS49".
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// The three sums, a ∘ b ∘ c = result per row, with the signs drawn between the tiles.
struct Sum {
    const char* signs[2];
    int result;
};
constexpr Sum kSums[3] = {{{"+", "−"}, 4}, {{"×", "+"}, 11}, {{"×", "−"}, 4}};

bool sumsHold(const std::vector<int>& v) {
    return v[0] + v[1] - v[2] == 4 && v[3] * v[4] + v[5] == 11 && v[6] * v[7] - v[8] == 4;
}

// ---- scripts

// The lid over the win button: once set going it slides 200 canvas units up and is gone.
class GS49Top : public eng::Component {
public:
    static constexpr float kRise = 200;     // canvas units
    eng::GameObject* mRT = nullptr;
    bool isActive = false;
    eng::Vec2 mPosTarget;                   // canvas units (anchored)
    float mSpeed = 0;                       // canvas units per second: 0.4 s to clear the button

    void start() override {
        isActive = false;
        mRT = &gameObject();
        mPosTarget = mRT->anchoredPosition() + eng::Vec2{0, kRise};
        mSpeed = 500;
    }

    void update() override {
        if (!isActive) return;
        eng::Vec2 at = eng::moveTowards(mRT->anchoredPosition(), mPosTarget, mSpeed * eng::time().dt);
        mRT->setAnchoredPosition(at);
        if (eng::distance(at, mPosTarget) < 0.001f) gameObject().destroy();
    }

    void setActive() { isActive = true; }
};

class GS49 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrImage;   // the 9 tiles
    std::vector<eng::Text*> arrText;     // the numbers on them
    std::vector<int> arrValue;           // the 9 numbers in place order, as the level starts
    GS49Top* mGS49Top = nullptr;
    // Set by code.
    int inC = -1;                        // the selected tile, -1 when none
    bool isWin = false;

    void start() override {
        inC = -1;
        isWin = false;
        for (size_t i = 0; i < arrText.size(); ++i) arrText[i]->text = std::to_string(arrValue[i]);
    }

    // Bound to the tiles, each passing its index. Silent; the blue frame is the feedback.
    void btnGames(int inB) {
        if (!level::playing() || isWin || inB < 0 || inB >= int(arrValue.size())) return;
        if (inC == -1) {
            inC = inB;
            arrImage[size_t(inB)]->color = {0, 0, 1, 1};
            return;
        }
        if (inB == inC) return;
        std::swap(arrValue[size_t(inC)], arrValue[size_t(inB)]);
        arrText[size_t(inC)]->text = std::to_string(arrValue[size_t(inC)]);
        arrText[size_t(inB)]->text = std::to_string(arrValue[size_t(inB)]);
        arrImage[size_t(inC)]->color = eng::Color::white();
        inC = -1;
        checkWin();
    }

    void checkWin() {
        isWin = sumsHold(arrValue);
        if (isWin && mGS49Top) mGS49Top->isActive = true;
    }

    void btnWin() {
        if (isWin) level::win();
    }
};

// ---- sounds: the level is silent.

// ---- scene (canvas units)
constexpr std::array<int, 9> kStart{3, 4, 2, 2, 3, 2, 1, 2, 3};   // the numbers of a solution, mixed
constexpr float kRowY[3] = {180, 0, -180};
constexpr float kTileX[3] = {-620, -360, -100};
constexpr eng::Vec2 kLidAt{560, 0};

// Row r: its three tiles, the two signs between them, "=" and the result.
void sumRow(eng::Engine& e, GS49* gs, int r) {
    for (int c = 0; c < 3; ++c) {
        const int i = r * 3 + c;
        eng::GameObject& tile = widgets::button(e, nullptr, "tile." + std::to_string(i), {kTileX[c], kRowY[r]},
                                                {160, 160}, "i/49_tile");
        tile.get<eng::Button>()->bind(gs, &GS49::btnGames, i);
        eng::GameObject& face = widgets::picture(e, &tile, "face", {0, 3}, {120, 110}, "i/49_face");
        gs->arrImage.push_back(tile.get<eng::Image>());
        gs->arrText.push_back(widgets::label(e, &face, "number", {0, -2}, {120, 110}, "", 84).get<eng::Text>());
    }
    const std::string row = std::to_string(r);
    for (int k = 0; k < 2; ++k)
        widgets::label(e, nullptr, "op." + row + "." + std::to_string(k), {kTileX[k] + 130, kRowY[r]}, {100, 120},
                       kSums[r].signs[k], 84, pal::cream);
    widgets::label(e, nullptr, "op." + row + ".eq", {30, kRowY[r]}, {100, 120}, "=", 84, pal::cream);
    eng::GameObject& result = widgets::picture(e, nullptr, "result." + row, {160, kRowY[r]}, {150, 130}, "i/49_result");
    widgets::label(e, &result, "text", {0, 0}, {150, 130}, std::to_string(kSums[r].result), 80, pal::cream);
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xe9dcc4));
    widgets::picture(e, nullptr, "board", {-230, 0}, {1060, 640}, "i/49_board");

    auto* gs = e.create("GS49").add<GS49>();
    gs->arrValue.assign(kStart.begin(), kStart.end());
    for (int r = 0; r < 3; ++r) sumRow(e, gs, r);

    widgets::picture(e, nullptr, "nook", kLidAt, {280, 220}, "i/49_nook");
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, kLidAt, {190, 170}, "i/49_win");
    win.get<eng::Button>()->bind(gs, &GS49::btnWin);
    eng::GameObject& lid = widgets::image(e, nullptr, "lid", kLidAt, {260, 200}, "i/49_cover");
    gs->mGS49Top = lid.add<GS49Top>();
}

// ---- walkthrough: a solver that reads the nine numbers off the tiles, searches the
//      arrangements of those numbers for one where all three sums hold and that takes the
//      fewest swaps from here, and swaps it into place.

// Swaps that turn `from` into `to` (the same numbers), each a pair of places; a swap that
// puts two numbers right at once is taken first.
std::vector<std::array<int, 2>> swapsBetween(std::vector<int> from, const std::vector<int>& to) {
    std::vector<std::array<int, 2>> out;
    for (int i = 0; i < int(from.size()); ++i) {
        if (from[size_t(i)] == to[size_t(i)]) continue;
        int pick = -1;
        for (int j = i + 1; j < int(from.size()); ++j) {
            if (from[size_t(j)] != to[size_t(i)] || from[size_t(j)] == to[size_t(j)]) continue;
            if (pick < 0 || from[size_t(i)] == to[size_t(j)]) pick = j;
        }
        if (pick < 0) return {};
        std::swap(from[size_t(i)], from[size_t(pick)]);
        out.push_back({i, pick});
    }
    return out;
}

void solve(level::Player& p) {
    std::vector<int> shown;
    for (int i = 0; i < 9; ++i) shown.push_back(std::stoi(p.obj("tile." + std::to_string(i)).find("face/number")->get<eng::Text>()->text));
    std::vector<int> arrangement = shown;
    std::sort(arrangement.begin(), arrangement.end());
    std::vector<std::array<int, 2>> best;
    bool found = false;
    do {
        if (!sumsHold(arrangement)) continue;
        auto swaps = swapsBetween(shown, arrangement);
        if (!found || swaps.size() < best.size()) best = swaps, found = true;
    } while (std::next_permutation(arrangement.begin(), arrangement.end()));
    for (auto [a, b] : best) {
        p.tap("tile." + std::to_string(a));
        p.tap("tile." + std::to_string(b));
    }
    p.until([&] { return !p.engine().find("lid"); }, 2);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs49{.scene = 49, .build = build, .solve = solve};
