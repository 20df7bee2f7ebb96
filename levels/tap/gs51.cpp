// Level 51 — scene GS51: the turning sixths.
//
// The picture: four hexagonal pieces sit in dark hexagonal sockets on a panel, each piece made of six
//              wedges, one of them orange with an arrow; each socket's top edge is orange
//              and an orange marker points down at it. The pieces stand turned away from
//              it. Under them, four blue buttons with a turning arrow; each button's strip
//              shows four little hexagons, white where the button turns that piece.
// The trick:   each press turns a run of neighbouring pieces one sixth of a turn (the pieces
//              glide 1 degree a frame, always the same way round), so the buttons must be
//              pressed the right number of times each: the two-piece buttons on the ends do
//              the fine work. With every orange wedge at the top the pieces glow and the
//              buttons pulse: any button takes the win.
// Objects:     "glow.<i>" (the halo behind piece i, shown once all stand upright),
//              "socket.<i>" (decor), "piece.<i>" (GS51Rotated), "button.<b>" (buttons,
//              btnGames(b)) with "pip.<k>", "btn.win" (GS51.mWin: hidden, and the level never
//              shows it), "GS51" (the level script), "glow" (UprightGlow).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/marks.h"
#include "ui/widgets.h"

namespace {

// The pieces each button turns one step.
constexpr std::array<std::array<bool, 4>, 4> kTurns{{{true, true, false, false},
                                                      {true, true, true, false},
                                                      {false, true, true, true},
                                                      {false, false, true, true}}};

// ---- scripts

// One piece: turns towards its target angle, 1 degree a frame, always anticlockwise.
class GS51Rotated : public eng::Component {
public:
    int inR = 0;           // the angle shown, whole degrees 0..359
    int inR_Target = 0;    // the angle to reach, whole degrees
    eng::GameObject* mRT = nullptr;

    void start() override {
        inR = 0;
        inR_Target = 0;
        mRT = &gameObject();
    }

    // Counted in frames, not seconds: a step of 60 degrees takes 60 frames.
    void update() override {
        if (inR == inR_Target) return;
        inR += 1;
        if (inR == 360) inR = 0;
        mRT->setLocalRotation(float(inR));
    }

    void setRotated(int inR_Next) { inR_Target = inR_Next >= 360 ? inR_Next - 360 : inR_Next; }
};

class GS51 : public eng::Component {
public:
    // Authored.
    std::vector<GS51Rotated*> arrImg;   // the 4 pieces
    eng::GameObject* mWin = nullptr;    // hidden at start
    // Set by code.
    std::vector<int> arrValue = std::vector<int>(4, 0);   // each piece's turn in sixths, 0..5
    bool isWin = false;
    bool isSetUp = true;

    void start() override {
        isSetUp = true;
        if (mWin) mWin->setActive(false);
        isWin = false;
    }

    // The pieces are turned away on the first frame, so the player sees them go.
    void update() override {
        if (!isSetUp) return;
        isSetUp = false;
        arrValue = {1, 2, 4, 5};
        loadImg();
    }

    void loadImg() {
        for (size_t i = 0; i < arrImg.size() && i < arrValue.size(); ++i) {
            int target = arrValue[i] * 60;
            arrImg[i]->inR_Target = target >= 360 ? target - 360 : target;
        }
    }

    void setRotated(int inC) {
        if (++arrValue[size_t(inC)] > 5) arrValue[size_t(inC)] = 0;
    }

    void checkWin() {
        isWin = true;
        for (int v : arrValue) isWin = isWin && v == 0;
    }

    // Bound to the buttons, each passing its own index. Silent, as the pieces are.
    void btnGames(int inB) {
        if (isWin) {
            level::win();
            return;
        }
        if (inB >= 0 && inB < int(kTurns.size()))
            for (int i = 0; i < 4; ++i)
                if (kTurns[size_t(inB)][size_t(i)]) setRotated(i);
        loadImg();
        checkWin();
    }

    void btnWin() {
        if (isWin) level::win();
    }
};

// Lights a halo behind every piece and sets the buttons pulsing once every piece stands
// upright and still: the look of a solved board, which a press of any button takes. Silent.
class UprightGlow : public eng::Component {
public:
    GS51* mLevel = nullptr;
    std::vector<eng::GameObject*> arrGlow;

    bool solved() const {
        if (!mLevel || !mLevel->isWin) return false;
        for (GS51Rotated* p : mLevel->arrImg)
            if (p->inR != p->inR_Target) return false;
        return true;
    }
    void update() override {
        bool on = solved();
        for (eng::GameObject* g : arrGlow) g->setActive(on);
    }
};

// ---- sounds: the level is silent.

// ---- scene (canvas units)
constexpr float kPieceX[] = {-480, -160, 160, 480};
constexpr float kPieceY = 90;
constexpr float kButtonY = -285;

// Button b: a turning arrow over a strip of four little hexagons, white where b turns.
void turnButton(eng::Engine& e, GS51* gs, UprightGlow* glow, int b) {
    eng::GameObject& btn = widgets::button(e, nullptr, "button." + std::to_string(b), {kPieceX[b], kButtonY},
                                           {240, 170}, "i/51_button");
    btn.get<eng::Button>()->bind(gs, &GS51::btnGames, b);
    btn.add<marks::Pulse>()->when = [glow] { return glow->solved(); };
    for (int k = 0; k < 4; ++k) {
        eng::Color c = kTurns[size_t(b)][size_t(k)] ? eng::Color::white() : eng::Color{0.2f, 0.3f, 0.4f, 0.35f};
        widgets::picture(e, &btn, "pip." + std::to_string(k), {-66.f + 44 * k, -41}, {38, 34}, "i/51_pip", c);
    }
}

void build(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xe4ecf2));
    widgets::picture(e, nullptr, "board", {0, 90}, {1420, 400}, "i/51_board");

    std::vector<GS51Rotated*> pieces;
    std::vector<eng::GameObject*> glows;
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& halo = widgets::picture(e, nullptr, "glow." + std::to_string(i), {kPieceX[i], kPieceY}, {390, 390},
                                                 "i/51_glow");
        halo.add<marks::Pulse>()->setOn(true);
        glows.push_back(&halo);
        widgets::picture(e, nullptr, "socket." + std::to_string(i), {kPieceX[i], kPieceY + 4}, {300, 300}, "i/51_socket");
        eng::GameObject& piece = widgets::picture(e, nullptr, "piece." + std::to_string(i), {kPieceX[i], kPieceY},
                                                  {236, 236}, "i/51_piece");
        pieces.push_back(piece.add<GS51Rotated>());
    }
    eng::GameObject& win = widgets::button(e, nullptr, level::kWin, {0, kPieceY}, {200, 200}, "emoji:⭐");

    auto* gs = e.create("GS51").add<GS51>();
    gs->arrImg = pieces;
    gs->mWin = &win;
    win.get<eng::Button>()->bind(gs, &GS51::btnWin);
    auto* glow = e.create("glow").add<UprightGlow>();
    glow->mLevel = gs;
    glow->arrGlow = glows;
    for (int b = 0; b < 4; ++b) turnButton(e, gs, glow, b);
}

// ---- walkthrough: a solver that reads how far each piece stands turned from the top and
//      finds how often to press each button (sixths add up modulo 6), fewest presses first.

// Each piece's turn in sixths, read from the screen once every piece has come to rest.
std::vector<int> restingSixths(level::Player& p) {
    auto angles = [&] {
        std::vector<float> a;
        for (int i = 0; i < 4; ++i) a.push_back(p.obj("piece." + std::to_string(i)).localRotation());
        return a;
    };
    std::vector<float> last;  // none yet: the first look never counts as still
    p.until([&] {
        std::vector<float> now = angles();
        bool still = now == last;
        last = now;
        return still;
    }, 12);
    std::vector<int> sixths;
    for (float a : last) sixths.push_back((int(a + 30) / 60) % 6);
    return sixths;
}

// How often to press each button to bring every piece back to the top.
std::array<int, 4> pressesFor(const std::vector<int>& sixths) {
    std::array<int, 4> best{}, c{};
    int bestTotal = -1;
    std::function<void(int)> tryButton = [&](int b) {
        if (b == 4) {
            for (int i = 0; i < 4; ++i) {
                int turned = sixths[size_t(i)];
                for (int j = 0; j < 4; ++j) turned += kTurns[size_t(j)][size_t(i)] ? c[size_t(j)] : 0;
                if (turned % 6) return;
            }
            int total = c[0] + c[1] + c[2] + c[3];
            if (bestTotal < 0 || total < bestTotal) best = c, bestTotal = total;
            return;
        }
        for (c[size_t(b)] = 0; c[size_t(b)] < 6; ++c[size_t(b)]) tryButton(b + 1);
    };
    tryButton(0);
    return best;
}

void solve(level::Player& p) {
    p.frames(2);  // the pieces are turned away on the level's first frame
    std::array<int, 4> presses = pressesFor(restingSixths(p));
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < presses[size_t(b)]; ++k) {
            p.tap("button." + std::to_string(b));
            p.frames(60);  // one sixth of a turn, a degree a frame
        }
    restingSixths(p);
    p.tap("button.0");
}

}  // namespace

const level::Definition levels::gs51{.scene = 51, .build = build, .solve = solve};
