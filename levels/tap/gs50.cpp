// Level 50 — scene GS50: the tile swap.
//
// The picture: a landscape in a row of seven tall tiles — a tree, a smiling sun, a rainbow
//              over green hills, clouds and a little house — but the tiles are mixed up, so
//              the rainbow's bands break at every seam.
// The trick:   tap a tile (it greys) and then another: the two change places. Put the seven
//              back in order so the rainbow is whole; a green star button then appears under
//              the picture. The mix is always the same one.
// Objects:     "tile.<i>" (place i, buttons, btnGames(i); place i shows sprite "i/50_<k>",
//              tile k), "btn.win" (GS50.mWin, btnWin, hidden until solved), "GS50".
#include <string>
#include <utility>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The fixed mix, as exchanges of two places, in order: 0..6 becomes (6, 0, 3, 5, 2, 4, 1).
constexpr std::pair<int, int> kMix[] = {{0, 1}, {2, 3}, {4, 5}, {6, 0}, {3, 4}};

class GS50 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrImg;       // the places
    std::vector<std::string> arrSprite;    // the tiles; tile k belongs at place k
    std::vector<int> arrValue;             // per place, the tile it shows; the scene lists 0..6
    eng::GameObject* mWin = nullptr;
    // Set by code.
    int inC = -1;                          // the selected place, -1 when none
    bool isWin = false;

    void start() override {
        isWin = false;
        inC = -1;
        for (auto [a, b] : kMix) swapToImg(a, b);
        loadImage();
        mWin->setActive(false);
    }

    // Bound to the places, each passing its index. Silent; the grey tint is the feedback.
    void btnGames(int inB) {
        if (isWin || inB < 0 || inB >= int(arrValue.size())) return;
        if (inC == -1) {
            inC = inB;
            arrImg[size_t(inB)]->color = {0.5f, 0.5f, 0.5f, 1};
            return;
        }
        swapToImg(inC, inB);
        show(inB);
        show(inC);
        arrImg[size_t(inC)]->color = eng::Color::white();
        isWin = true;
        for (size_t i = 0; i < arrValue.size(); ++i) isWin = isWin && arrValue[i] == int(i);
        inC = -1;
        if (isWin) mWin->setActive(true);
    }

    void btnWin() {
        if (isWin) level::win();
    }

    void swapToImg(int inC_, int inB) { std::swap(arrValue[size_t(inC_)], arrValue[size_t(inB)]); }

    void loadImage() {
        for (size_t i = 0; i < arrValue.size(); ++i) show(int(i));
    }

private:
    void show(int place) { arrImg[size_t(place)]->sprite = arrSprite[size_t(arrValue[size_t(place)])]; }
};

// ---- sounds: the level is silent.

// ---- scene (canvas units): the picture is seven 220 x 460 tiles, 8 apart.
constexpr int kTiles = 7;
constexpr float kPitch = 228;
constexpr eng::Vec2 kTileSize{220, 460};
constexpr float kPictureY = 50;

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xf3e3c9));
    widgets::picture(e, nullptr, "frame", {0, kPictureY}, {kTiles * kPitch + 52, kTileSize.y + 52}, "",
                     eng::Color::rgb(0xa8744f));
    widgets::picture(e, nullptr, "mat", {0, kPictureY}, {kTiles * kPitch + 20, kTileSize.y + 20}, "",
                     eng::Color::rgb(0x2d3a4a));

    auto* gs = e.create("GS50").add<GS50>();
    for (int i = 0; i < kTiles; ++i) {
        const std::string sprite = "i/50_" + std::to_string(i);
        eng::GameObject& tile = widgets::button(e, nullptr, "tile." + std::to_string(i),
                                                {(i - 3) * kPitch, kPictureY}, kTileSize, sprite);
        tile.get<eng::Button>()->bind(gs, &GS50::btnGames, i);
        gs->arrImg.push_back(tile.get<eng::Image>());
        gs->arrSprite.push_back(sprite);
        gs->arrValue.push_back(i);
    }
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, {0, -320}, {180, 180}, "i/50_win");
    win.get<eng::Button>()->bind(gs, &GS50::btnWin);
    gs->mWin = &win;
}

// ---- walkthrough: a solver that reads which tile each place shows (its sprite) and swaps
//      each place's own tile into it, left to right.
int tileAt(level::Player& p, int place) {
    const std::string& sprite = p.obj("tile." + std::to_string(place)).get<eng::Image>()->sprite;
    return std::stoi(sprite.substr(sprite.rfind('_') + 1));
}

void solve(level::Player& p) {
    for (int i = 0; i < kTiles; ++i) {
        if (tileAt(p, i) == i) continue;
        int j = i + 1;
        while (j < kTiles && tileAt(p, j) != i) ++j;
        if (j == kTiles) return;  // not a picture of these tiles
        p.tap("tile." + std::to_string(i));
        p.tap("tile." + std::to_string(j));
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs50{.scene = 50, .build = build, .solve = solve};
