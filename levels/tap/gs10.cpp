// Level 10 — scene GS10: the band.
//
// The picture: four musicians on a wooden stage (guitar, trumpet, drum, violin) under a
//              music stave with four empty, pale notes waiting to be filled in, and a
//              double bar line with an empty slot behind it.
// The trick:   each musician plays one of the four notes, in an order shuffled at every
//              start; find by trying who plays the next one (a wrong musician flickers and
//              wipes the notes). The fourth note brings up a golden pair of notes behind the bar
//              line: tap it to win.
// Objects:     "musician.0" … "musician.3" (buttons, GS10.btnGames(index)), "note.0" …
//              "note.3" (the notes, arrObj, hidden at start), "btn.win" (the golden notes,
//              the last entry of arrObj and the win button, GS10.btnWin; hidden until the
//              last note), "GS10" (the level script).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

class GS10 : public eng::Component {
public:
    // Authored.
    std::vector<eng::GameObject*> arrObj;   // the notes in showing order; the last is the reveal
    std::vector<int> arrAnswer;             // entry i: the value of the musician due i-th
    std::vector<int> arrValue;              // one per musician; the scene sets the length
    // Set by code.
    int inI = 0;                            // right presses so far

    void start() override {
        reloadData();
        // The musicians share the values 0 … n - 1 in a random order: each draws one of the
        // values still free, which is the same as drawing again until it differs from all
        // before it, but always ends.
        std::vector<int> free;
        for (int v = 0; v < int(arrValue.size()); ++v) free.push_back(v);
        for (int& value : arrValue) {
            size_t k = size_t(eng::random().range(0, int(free.size())));
            value = free[k];
            free.erase(free.begin() + long(k));
        }
    }

    // Bound to the musicians, each passing its own index.
    void btnGames(int inB) {
        if (!level::playing()) return;
        // The answer ends at the reveal: later presses are ignored.
        if (inI >= int(arrAnswer.size()) || inI >= int(arrObj.size()) - 1) return;
        if (inB < 0 || inB >= int(arrValue.size())) return;
        if (arrValue[size_t(inB)] != arrAnswer[size_t(inI)]) {
            reloadData();
            return;
        }
        level::clip0();
        arrObj[size_t(inI)]->setActive(true);
        ++inI;
        if (inI == int(arrObj.size()) - 1) arrObj[size_t(inI)]->setActive(true);
    }

    void reloadData() {
        inI = 0;
        for (auto* o : arrObj) o->setActive(false);
    }

    // Bound to the reveal; it checks nothing, as it cannot be pressed before it shows.
    void btnWin() { level::win(); }
};

// A musician bobs when pressed, so every press is seen to land, right or wrong.
class Hop : public eng::Component {
public:
    static constexpr float kSeconds = 0.25f;
    static constexpr float kHeight = 24;   // canvas units
    void play() { mLeft = kSeconds; }
    void start() override { mRestY = gameObject().anchoredPosition().y; }
    void update() override {
        if (mLeft <= 0) return;
        mLeft = std::max(0.f, mLeft - eng::time().dt);
        float y = mRestY + kHeight * std::sin(eng::kPi * mLeft / kSeconds);
        gameObject().setAnchoredPosition({gameObject().anchoredPosition().x, y});
    }
private:
    float mLeft = 0, mRestY = 0;
};

// ---- sounds: clip 0 is the note a right musician plays (a warm marimba pair); the level
//      has no clip 1.
eng::ClipPtr noteClip() {
    using namespace eng::synth;
    Voice mallet{.wave = Wave::Triangle, .env = {.attack = 0.004f, .decay = 0.5f, .release = 0.12f}};
    Voice shine{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = 0.35f, .release = 0.1f}, .gain = 0.35f};
    Sound s = play(mallet, {{0, float(note("G5")), 0.12f}, {0.1f, float(note("C6")), 0.3f}});
    mixAt(s, play(shine, {{0.1f, float(note("C7")), 0.2f}}), 0);
    return toClip(lowPass(s, 6000), "gs10.note");
}

// ---- scene (canvas units)
constexpr eng::Vec2 kStaffAt{0, 190};           // the stave sprite is 1400 x 300
constexpr eng::Vec2 kNoteSize{110, 183};
// Where each note's head sits on the stave; a rising tune that turns back at the end.
constexpr eng::Vec2 kHeads[4] = {{-470, 130}, {-230, 170}, {10, 210}, {250, 190}};
constexpr eng::Vec2 kHeadInNote{-12.8f, -55};   // the head's offset from the note's centre
constexpr eng::Vec2 kRevealAt{555, 190};
constexpr float kMusicianY = -170;
constexpr float kMusicianX[4] = {-630, -210, 210, 630};
struct Instrument { const char* emoji; eng::Vec2 at; float size, turn; };
constexpr Instrument kInstruments[4] = {{"emoji:🎸", {10, -70}, 170, -30},
                                        {"emoji:🎺", {50, -40}, 130, 20},
                                        {"emoji:🥁", {0, -110}, 150, 0},
                                        {"emoji:🎻", {40, -50}, 150, -25}};

std::vector<eng::GameObject*> notes(eng::Engine& e) {
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 4; ++i) {
        eng::Vec2 at = kHeads[i] - kHeadInNote;
        widgets::picture(e, nullptr, "slot." + std::to_string(i), at, kNoteSize, "i/10_note_ghost");
        out.push_back(&widgets::picture(e, nullptr, "note." + std::to_string(i), at, kNoteSize, "i/10_note"));
    }
    return out;
}

void musicians(eng::Engine& e, GS10* gs) {
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& m = widgets::button(e, nullptr, "musician." + std::to_string(i), {kMusicianX[i], kMusicianY},
                                             {240, 340}, "i/10_musician_" + std::to_string(i));
        const Instrument& in = kInstruments[i];
        eng::GameObject& held = widgets::picture(e, &m, "instrument", in.at, {in.size, in.size}, in.emoji);
        held.setLocalRotation(in.turn);
        Hop* hop = m.add<Hop>();
        // A musician who wipes the notes flickers, so a wrong first one is seen to land.
        auto* flicker = m.add<marks::Flicker>();
        auto* flickerHeld = held.add<marks::Flicker>();
        eng::Ref<GS10> script(gs);
        m.get<eng::Button>()->onClick = [script, hop, flicker, flickerHeld, i] {
            hop->play();
            GS10* s = script.get();
            if (!s) return;
            s->btnGames(i);
            if (level::playing() && s->inI == 0) {
                flicker->play();
                flickerHeld->play();
            }
        };
    }
}

void build(eng::Engine& e) {
    level::build(e, noteClip, nullptr, eng::Color::rgb(0xfde9c9));

    widgets::picture(e, nullptr, "stage", {0, -440}, {1920, 200}, "i/10_stage");
    widgets::picture(e, nullptr, "staff", kStaffAt, {1400, 300}, "i/10_staff");

    auto* gs = e.create("GS10").add<GS10>();
    gs->arrObj = notes(e);
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, kRevealAt, {220, 220}, "i/10_win");
    win.get<eng::Button>()->bind(gs, &GS10::btnWin);
    gs->arrObj.push_back(&win);
    gs->arrAnswer = {0, 1, 2, 3};
    gs->arrValue.resize(4);
    musicians(e, gs);
}

// ---- walkthrough: finds the order by trying, as a player would: a musician who brings up
//      one more note is kept; after a wrong one (the notes are wiped) the known order is
//      played again before the next try.
void solve(level::Player& p) {
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += p.obj("note." + std::to_string(i)).activeSelf();
        return n;
    };
    auto musician = [](int i) { return "musician." + std::to_string(i); };
    std::vector<int> known;
    while (known.size() < 4) {
        for (int m = 0; m < 4; ++m) {
            if (std::find(known.begin(), known.end(), m) != known.end()) continue;
            p.tap(musician(m));
            p.frames(2);
            if (shown() > int(known.size())) {
                known.push_back(m);
                break;
            }
            for (int k : known) p.tap(musician(k));
        }
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs10{.scene = 10, .build = build, .solve = solve};
