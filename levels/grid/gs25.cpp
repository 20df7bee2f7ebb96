// Level 25 — scene GS25: the right hats.
//
// The picture: four characters stand on a stage, each wearing someone else's hat: a king
//              in a red robe with a sceptre, a wizard in a starry blue robe, a chef in whites
//              with a ladle, and a pirate with an eye patch and a skull on his belt. The
//              hats are a gold crown, a starry blue wizard's hat, a chef's white toque and a
//              black tricorn with a skull.
// The trick:   tap a hat to change it to the next hat in turn, until each character wears
//              the hat that goes with the outfit; then a star appears beside the hat tapped
//              last: tap it.
// Objects:     "place.<i>" (one container per place, i = 0..3 left to right) holding
//              "char.<i>" (decor) and "hat.<i>" (button, btnWin(i)); "spot.<i>" (where the
//              star is placed from, decor); "btn.win" (the star, callWin, hidden until
//              solved); "GS25".
//
// Each hat number and each character number has its own offset inside a place, and the
// offsets are taken from the hats and characters as authored, in number order: a place
// draws whichever hat it holds at that hat's own offset, so the pictures move with the
// places and a jumble looks like one.
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

class GS25 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrBottom;           // the characters, by place
    std::vector<eng::Image*> arrTop;              // the hats, by place
    std::vector<std::string> arrTopSprite;        // hat pictures, by hat number
    std::vector<std::string> arrBottomSprite;     // character pictures, by character number
    std::vector<eng::GameObject*> arrTopRT;       // the hats' rectangles, by place
    std::vector<eng::GameObject*> arrTBottomRT;   // the characters' rectangles, by place
    std::vector<eng::GameObject*> arrRTMain;      // per place, where the star is put from
    eng::GameObject* mWin = nullptr;
    std::vector<int> arrTopValue;                 // per place, the hat shown
    std::vector<int> arrBottomValue;              // per place, the character shown
    std::vector<eng::Vec2> arrTopPos;             // per hat number, its offset; four entries
    std::vector<eng::Vec2> arrBottonPos;          // per character number, its offset; four entries
    // Set by code.
    int numTarget = 0;

    void start() override {
        mWin->setActive(false);
        numTarget = int(arrBottom.size());
        for (int i = 0; i < numTarget; ++i) {
            arrTopPos[size_t(i)] = arrTopRT[size_t(i)]->anchoredPosition();
            arrBottonPos[size_t(i)] = arrTBottomRT[size_t(i)]->anchoredPosition();
        }
        mLoadMatrix();
        mLoadTopGames();
        mLoadBottomGames();
    }

    void btnWin(int inB) {
        if (mWin->activeSelf() || inB < 0 || inB >= numTarget) return;
        level::click();
        int& hat = arrTopValue[size_t(inB)];
        if (++hat >= int(arrTopValue.size())) hat = 0;
        mLoadTopGames();
        if (matching() < numTarget) return;
        mWin->setActive(true);
        mWin->setAnchoredPosition(arrRTMain[size_t(inB)]->anchoredPosition() - eng::Vec2{80, 40});
    }

    void callWin() { level::win(); }

    // Swaps a pair of hats and a pair of characters until no place matches.
    void mLoadMatrix() {
        auto swapPair = [](std::vector<int>& v) {
            int a, b;
            do {
                a = eng::random().range(0, 4);
                b = eng::random().range(0, 4);
            } while (a == b);
            std::swap(v[size_t(a)], v[size_t(b)]);
        };
        do {
            swapPair(arrTopValue);
            swapPair(arrBottomValue);
        } while (matching() > 0);
    }

    void mLoadTopGames() { load(arrTop, arrTopRT, arrTopSprite, arrTopPos, arrTopValue); }
    void mLoadBottomGames() { load(arrBottom, arrTBottomRT, arrBottomSprite, arrBottonPos, arrBottomValue); }

private:
    int matching() const {
        int n = 0;
        for (int i = 0; i < numTarget; ++i) n += arrTopValue[size_t(i)] == arrBottomValue[size_t(i)];
        return n;
    }
    void load(std::vector<eng::Image*>& images, std::vector<eng::GameObject*>& rects, const std::vector<std::string>& sprites,
              const std::vector<eng::Vec2>& pos, const std::vector<int>& values) {
        for (int i = 0; i < numTarget; ++i) {
            int v = values[size_t(i)];
            images[size_t(i)]->sprite = sprites[size_t(v)];
            images[size_t(i)]->setNativeSize();
            rects[size_t(i)]->setAnchoredPosition(pos[size_t(v)]);
        }
    }
};

// ---- sounds: the level's clips (its script plays only the shared button click).
eng::ClipPtr hatClip() { return eng::synth::renamed(eng::synth::pop(520), "gs25_hat"); }
eng::ClipPtr dressedClip() { return eng::synth::renamed(eng::synth::chime(523.25f, 5), "gs25_dressed"); }

// ---- scene: hat and character number k are the k-th of each list; they belong together.
struct Outfit {
    const char* character;
    const char* hat;
    eng::Vec2 hatAt;     // the hat's offset in a place, so that it sits on the head
};
const Outfit kOutfits[] = {
    {"i/25_king", "i/25_crown", {0, 82}},
    {"i/25_wizard", "i/25_pointy", {0, 124}},
    {"i/25_chef", "i/25_toque", {0, 105}},
    {"i/25_pirate", "i/25_tricorn", {0, 80}},
};
constexpr eng::Vec2 kCharAt{0, -100};   // a character's offset in a place
constexpr float kPlaceY = -10;
constexpr float kPlaceGap = 440;

void build(eng::Engine& e) {
    level::build(e, hatClip, dressedClip, eng::Color::rgb(0xf6e6f0));

    widgets::picture(e, nullptr, "curtain", {0, 20}, {1920, 720}, "i/25_stage");
    auto* gs = e.create("GS25").add<GS25>();
    for (int i = 0; i < 4; ++i) {
        const Outfit& o = kOutfits[i];
        const std::string n = std::to_string(i);
        float x = (float(i) - 1.5f) * kPlaceGap;
        eng::GameObject& place = widgets::picture(e, nullptr, "place." + n, {x, kPlaceY}, {400, 560}, "", eng::Color::clear());
        eng::GameObject& body = widgets::picture(e, &place, "char." + n, kCharAt, {260, 360}, o.character);
        eng::GameObject& hat = widgets::button(e, &place, "hat." + n, o.hatAt, {200, 200}, o.hat);
        hat.get<eng::Button>()->bind(gs, &GS25::btnWin, i);
        gs->arrBottom.push_back(body.get<eng::Image>());
        gs->arrTop.push_back(hat.get<eng::Image>());
        gs->arrTBottomRT.push_back(&body);
        gs->arrTopRT.push_back(&hat);
        gs->arrBottomSprite.push_back(o.character);
        gs->arrTopSprite.push_back(o.hat);
        gs->arrTopValue.push_back(i);
        gs->arrBottomValue.push_back(i);
        // The star lands at the spot less (80, 40): in the gap right of the character.
        gs->arrRTMain.push_back(&widgets::picture(e, nullptr, "spot." + n, {x + 280, kPlaceY - 160}, {10, 10}, "",
                                                  eng::Color::clear()));
    }
    gs->arrTopPos.assign(4, {});
    gs->arrBottonPos.assign(4, {});
    eng::GameObject& star = widgets::button(e, nullptr, level::kWin, {0, 0}, {150, 150}, "emoji:⭐");
    star.get<eng::Button>()->bind(gs, &GS25::callWin);
    gs->mWin = &star;
}

// ---- walkthrough: reads which character and hat each place shows and taps each hat on
//      to the character's own.
int numberOf(const std::string& sprite, bool hat) {
    for (int k = 0; k < 4; ++k)
        if (sprite == (hat ? kOutfits[k].hat : kOutfits[k].character)) return k;
    return -1;
}

void solve(level::Player& p) {
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        int c = numberOf(p.obj("char." + n).get<eng::Image>()->sprite, false);
        int h = numberOf(p.obj("hat." + n).get<eng::Image>()->sprite, true);
        for (int k = 0; k < (c - h + 4) % 4; ++k) p.tap("hat." + n);
    }
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs25{.scene = 25, .build = build, .solve = solve};
