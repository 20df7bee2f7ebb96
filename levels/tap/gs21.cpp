// Level 21 — scene GS21: the emoji chain.
//
// The picture: eight yellow smileys in two rows of four, all looking straight out.
// The trick:   a tapped smiley turns green and looks at another one: the next of a chain
//              through all eight. Tap the one it looks at, and on; a tap anywhere else turns
//              them all yellow again. A chain begun in the middle runs out at the last
//              smiley (it looks away, at nobody), so find the smiley nobody looks at and
//              start there; when the last one beams, tap it once more.
// Objects:     "face.0" … "face.7" (buttons, GS21.btnGames(index), each with a GS21Face and
//              its "pupils", the part that shows the gaze), "GS21" (the level script).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// One emoji: its picture and the part that is shifted to show where it looks.
class GS21Face : public eng::Component {
public:
    // Authored.
    eng::GameObject* mRT = nullptr;   // the pupils
    eng::Image* mImg = nullptr;
    // Set by code: where the pupils rest.
    eng::Vec2 posSetup;

    void start() override {
        if (mRT) posSetup = mRT->anchoredPosition();
    }

    void resetFace(const std::string& sprite) { look(sprite, posSetup); }
    void callDir(const std::string& sprite, eng::Vec2 offset) { look(sprite, posSetup + offset); }
    // The finished look: its own eyes, the pupils out of sight.
    void callWin(const std::string& sprite) { look(sprite, {0, -1000}); }

private:
    void look(const std::string& sprite, eng::Vec2 pupils) {
        if (mImg) mImg->sprite = sprite;
        if (mRT) mRT->setAnchoredPosition(pupils);
    }
};

class GS21 : public eng::Component {
public:
    // Authored.
    std::vector<GS21Face*> arrFace;
    std::vector<int> arrAnswer;        // the chain: entry k is the k-th emoji
    std::vector<eng::Vec2> arrDir;     // gaze offsets, canvas units
    std::vector<int> arrDirAnswer;     // per emoji: the arrDir entry it looks along once selected
    std::string mImgNormal, mImgSel, mImgNext;
    // Set by code.
    int inI = -1;                      // position in arrAnswer of the emoji expected next; -1: idle
    int numCount = 0;                  // presses accepted in this attempt

    void start() override {
        inI = -1;
        numCount = 0;
    }

    // Bound to the emoji, each passing its index.
    void btnGames(int inP) {
        if (!level::playing() || inP < 0 || inP >= int(arrFace.size())) return;
        level::clip0();
        const int n = int(arrAnswer.size());
        if (inI == -1) {
            // An attempt may begin anywhere in the chain, but only in it: an emoji outside the
            // chain starts nothing (else it would stand in for the chain's first entry).
            auto at = std::find(arrAnswer.begin(), arrAnswer.end(), inP);
            if (at == arrAnswer.end()) return;
            inI = int(at - arrAnswer.begin());
            select(inP);
            ++inI;
            ++numCount;
            return;
        }
        if (inI >= n || inP != arrAnswer[size_t(inI)]) {
            inI = -1;
            numCount = 0;
            for (GS21Face* f : arrFace) f->resetFace(mImgNormal);
            return;
        }
        ++numCount;
        if (numCount > n) {
            level::win();
            return;
        }
        if (numCount == n) {
            arrFace[size_t(inP)]->callWin(mImgNext);   // expected once more
            return;
        }
        select(inP);
        ++inI;
    }

private:
    void select(int inP) {
        eng::Vec2 offset;
        if (size_t(inP) < arrDirAnswer.size() && size_t(arrDirAnswer[size_t(inP)]) < arrDir.size())
            offset = arrDir[size_t(arrDirAnswer[size_t(inP)])];
        arrFace[size_t(inP)]->callDir(mImgSel, offset);
    }
};

// ---- sounds: clip 0 is a soft bubbly pop at every tap; the level has no clip 1.
eng::ClipPtr popClip() {
    using namespace eng::synth;
    Sound s = fromClip(*pop(520, 0.08f));
    mixAt(s, fromClip(*blip(1318.5f, 0.05f)), 0.03f, 0.35f);
    return toClip(s, "gs21.pop");
}

// ---- scene (canvas units): the faces on a square grid, so that a diagonal neighbour lies
//      exactly along a 45° gaze.
constexpr int kFaces = 8;
constexpr float kStep = 340;
constexpr float kFaceSize = 240;
constexpr eng::Vec2 kEyes{0, 20};      // the pupils' rest, from the face's centre
constexpr float kGaze = 18;            // how far the pupils shift: to the rims of the eyes
constexpr int kChain[kFaces] = {5, 2, 7, 3, 6, 1, 4, 0};
constexpr int kLastLooks = 4;          // the last one looks left, away from everyone

eng::Vec2 faceAt(int i) { return {-1.5f * kStep + kStep * float(i % 4), 150 - kStep * float(i / 4)}; }

// The eight gaze offsets, counter-clockwise from "right", and the one that looks from a to b.
std::vector<eng::Vec2> gazes() {
    std::vector<eng::Vec2> out;
    for (int d = 0; d < 8; ++d) {
        float a = float(d) * 3.14159265f / 4;
        out.push_back({std::round(std::cos(a) * kGaze * 10) / 10, std::round(std::sin(a) * kGaze * 10) / 10});
    }
    return out;
}
int gazeToward(eng::Vec2 a, eng::Vec2 b) {
    float deg = std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265f;
    return (int(std::lround(deg / 45)) + 8) % 8;
}

GS21Face* face(eng::Engine& e, GS21* gs, int i) {
    eng::GameObject& b = widgets::button(e, nullptr, "face." + std::to_string(i), faceAt(i), {kFaceSize, kFaceSize}, "i/21_face");
    eng::GameObject& pupils = widgets::picture(e, &b, "pupils", kEyes, {100, 40}, "i/21_pupils");
    b.get<eng::Button>()->bind(gs, &GS21::btnGames, i);
    auto* f = b.add<GS21Face>();
    f->mRT = &pupils;
    f->mImg = b.get<eng::Image>();
    return f;
}

void build(eng::Engine& e) {
    level::build(e, popClip, nullptr, eng::Color::rgb(0xf6e7d0));
    widgets::picture(e, nullptr, "rug", {0, -20}, {1500, 760}, "", eng::Color::rgb(0xecd3b2)).get<eng::Image>()->ellipse = true;

    auto* gs = e.create("GS21").add<GS21>();
    gs->mImgNormal = "i/21_face";
    gs->mImgSel = "i/21_face_sel";
    gs->mImgNext = "i/21_face_next";
    gs->arrDir = gazes();
    gs->arrAnswer.assign(std::begin(kChain), std::end(kChain));
    gs->arrDirAnswer.assign(kFaces, kLastLooks);
    for (int k = 0; k + 1 < kFaces; ++k) gs->arrDirAnswer[size_t(kChain[k])] = gazeToward(faceAt(kChain[k]), faceAt(kChain[k + 1]));
    for (int i = 0; i < kFaces; ++i) gs->arrFace.push_back(face(e, gs, i));
}

// ---- walkthrough: a solver that watches the faces. Tap each face twice (the first tap shows
//      where it looks, the second ends the attempt) to learn who looks at whom; the chain
//      starts at the face nobody looks at. Then follow it and tap the last face once more.
void solve(level::Player& p) {
    auto name = [](int i) { return "face." + std::to_string(i); };
    auto pupils = [&](int i) { return p.obj(name(i)).child("pupils")->anchoredPosition(); };
    std::vector<int> next(kFaces, -1);
    for (int i = 0; i < kFaces; ++i) {
        eng::Vec2 rest = pupils(i);
        p.tap(name(i));
        p.frames(4);
        eng::Vec2 look = eng::normalized(pupils(i) - rest);
        float best = 0.95f;   // the face it looks at lies right along the gaze
        for (int j = 0; j < kFaces; ++j) {
            eng::Vec2 d = eng::normalized(p.screenOf(name(j)) - p.screenOf(name(i)));
            float along = j == i ? 0 : d.x * look.x + d.y * look.y;
            if (along > best) best = along, next[size_t(i)] = j;
        }
        p.tap(name(i));
        p.frames(4);
    }
    int at = 0;
    while (std::find(next.begin(), next.end(), at) != next.end()) ++at;
    for (int steps = 0; at >= 0 && steps < kFaces; ++steps, at = next[size_t(at)]) {
        p.tap(name(at));
        p.frames(8);
        if (next[size_t(at)] < 0) break;
    }
    if (at >= 0) p.tap(name(at));
}

}  // namespace

const level::Definition levels::gs21{.scene = 21, .build = build, .solve = solve};
