// Level 11 — scene GS11: the word PLAY.
//
// The picture: four toy blocks in a row on a shelf under a game pad, each showing one of
//              the letters P, L, A, Y, but none of them the letter of its own place.
// The trick:   tap a block to turn its letter on (P, L, A, Y, P …) until the row spells
//              PLAY. A second later every block turns into a green play button: tap any
//              of them to win.
// Objects:     "tile.0" … "tile.3" (buttons, GS11.btnText(index), arrImg; the letter is the
//              child "label", arrText), "GS11" (the level script).
#include <string>
#include <vector>

#include "engine/random.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

class GS11 : public eng::Component {
public:
    // Authored.
    std::vector<std::string> arrTextValue;   // the letters in turn; entry i belongs in place i
    std::vector<eng::Text*> arrText;         // the letter of each place
    std::vector<int> arrValue;               // index into arrTextValue each place shows; length 4
    std::vector<eng::Image*> arrImg;         // the blocks behind the letters
    std::string mImgWin;                     // what every block shows once the word is spelt
    // Set by code.
    int inStatus = 0;                        // 0 playing, 1 spelt and waiting, 2 play buttons shown

    void awake() override { defineOp("loadImgWin", [this] { loadImgWin(); }); }

    void start() override {
        inStatus = 0;
        // No letter starts in its place: each draws one of the other three, evenly.
        for (size_t i = 0; i < arrValue.size(); ++i) {
            int v = eng::random().range(0, 3);
            arrValue[i] = v >= int(i) ? v + 1 : v;
        }
        mLoadText();
    }

    // Bound to the blocks, each passing its own index.
    void btnText(int inB) {
        if (!level::playing()) return;
        level::click();
        if (inStatus == 1) return;
        if (inStatus == 2) {
            level::win();
            return;
        }
        if (inB < 0 || inB >= int(arrValue.size()) || arrTextValue.empty()) return;
        int& v = arrValue[size_t(inB)];
        if (++v >= int(arrTextValue.size())) v = 0;
        arrText[size_t(inB)]->text = arrTextValue[size_t(v)];
        for (size_t i = 0; i < arrValue.size(); ++i)
            if (arrValue[i] != int(i)) return;
        inStatus = 1;
        invoke("loadImgWin", 1);
    }

    void loadImgWin() {
        for (size_t i = 0; i < arrImg.size(); ++i) {
            arrImg[i]->sprite = mImgWin;
            if (i < arrText.size()) arrText[i]->gameObject().setActive(false);
        }
        inStatus = 2;
    }

    void mLoadText() {
        for (size_t i = 0; i < arrText.size() && i < arrValue.size(); ++i)
            arrText[i]->text = arrTextValue[size_t(arrValue[i])];
    }
};

// ---- sounds: the level plays only the shared button click.

// ---- scene (canvas units)
constexpr float kTileY = -40;
constexpr float kTileSize = 260;
constexpr float kTileX[4] = {-480, -160, 160, 480};

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xe6e1f7));

    widgets::picture(e, nullptr, "pad", {0, 255}, {170, 170}, "emoji:🎮");
    widgets::picture(e, nullptr, "shelf", {0, kTileY - kTileSize / 2 - 30}, {1400, 90}, "i/11_shelf");
    auto* gs = e.create("GS11").add<GS11>();
    gs->arrTextValue = {"P", "L", "A", "Y"};
    gs->arrValue.resize(4);
    gs->mImgWin = "i/11_play";
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& tile = widgets::button(e, nullptr, "tile." + std::to_string(i), {kTileX[i], kTileY},
                                                {kTileSize, kTileSize}, "i/11_tile_" + std::to_string(i));
        tile.get<eng::Button>()->bind(gs, &GS11::btnText, i);
        eng::GameObject& label = widgets::label(e, &tile, "label", {0, 14}, {190, 178}, "", 150, pal::ink);
        gs->arrImg.push_back(tile.get<eng::Image>());
        gs->arrText.push_back(label.get<eng::Text>());
    }
}

// ---- walkthrough: turns each block until it shows its letter of the word, waits for the
//      play buttons and taps the first.
void solve(level::Player& p) {
    const std::string word = "PLAY";
    for (int i = 0; i < 4; ++i) {
        std::string tile = "tile." + std::to_string(i);
        for (int n = 0; n < 4 && p.script<eng::Text>(tile + "/label").text != word.substr(size_t(i), 1); ++n) p.tap(tile);
    }
    p.until([&] { return !p.obj("tile.0/label").activeSelf(); }, 2);
    p.tap("tile.0");
}

}  // namespace

const level::Definition levels::gs11{.scene = 11, .build = build, .solve = solve};
