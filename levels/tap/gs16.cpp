// Level 16 — scene GS16: the screw board.
//
// The picture: a wooden board screwed to the wall along its top edge; beside it a metal
//              cabinet shut by two shutters, with a four-digit lock beneath.
// The trick:   tap the screws away: the board swings on the last one and drops out of sight,
//              uncovering a note with the code. Dial the code into the lock: the shutters
//              roll open on a star; tap it.
// Objects:     "screw.0" … "screw.3" (GS16Oc, btnOc; each a thin static peg the board hangs on),
//              "board" (GS16Broad; a physics body held by a hole round each screw), "note"
//              and its "code" label (the code, under the board), "digit.0" … "digit.3"
//              (GS16.btnGames(index), each with its "label"), "door.0", "door.1" (GS16Door,
//              the shutters over the star), "btn.win" (the star, GS16.btnWin), "GS16".
//
// Physics: the board is a dynamic body whose only colliders are four small frames, one round
// each screw's head (a static box), so it hangs on whichever screws are left and falls once
// none are; a floor out of sight below the screen catches it.
#include <string>
#include <vector>

#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts

// A screw: a press takes it out.
class GS16Oc : public eng::Component {
public:
    void btnOc() {
        level::click();
        gameObject().destroy();
    }
};

// The board: plays its drop sound once, the first time it is below the line.
class GS16Broad : public eng::Component {
public:
    static constexpr float kLine = -140;   // anchored y, canvas units
    eng::GameObject* mRT = nullptr;        // the board
    bool isLoadAudio = true;               // the drop sound is still due

    void update() override {
        if (!mRT || !isLoadAudio || !(mRT->anchoredPosition().y < kLine)) return;
        isLoadAudio = false;
        level::clip1();
    }
};

// The lock: digits that turn 0 to 9 and round; the right code empties the shutters.
class GS16 : public eng::Component {
public:
    // Authored.
    std::vector<eng::Text*> arrText;      // the digit labels
    std::vector<int> arrValue;            // the digits shown; the scene sets the start digits
    std::vector<int> arrAnswer;           // the code
    std::vector<GS16Door*> arrDoor;       // the shutters over the win button
    // Set by code.
    bool isCanwin = false;

    void start() override { isCanwin = false; }

    // Bound to the digit buttons, each passing its own index.
    void btnGames(int inB) {
        if (!level::playing() || isCanwin || inB < 0 || size_t(inB) >= arrText.size() || size_t(inB) >= arrValue.size())
            return;
        level::click();
        int& v = arrValue[size_t(inB)];
        if (++v > 9) v = 0;
        arrText[size_t(inB)]->text = std::to_string(v);
        isCanwin = arrAnswer.size() >= arrText.size();
        for (size_t i = 0; isCanwin && i < arrText.size(); ++i) isCanwin = arrValue[i] == arrAnswer[i];
        if (!isCanwin) return;
        level::clip0();
        for (GS16Door* door : arrDoor)
            if (door) door->SetFill(0);
    }

    // Bound to the star under the shutters.
    void btnWin() { level::win(); }
};

// ---- sounds: clip 0 is the lock opening and the shutters rolling up; clip 1 the board
//      clattering to the floor.
eng::ClipPtr lockClip() {
    using namespace eng::synth;
    Sound s = fromClip(*knock(1400, 2));
    Voice roll{.wave = Wave::Noise, .env = {.attack = 0.05f, .decay = 0.6f, .sustain = 0.5f, .release = 0.2f}, .gain = 0.5f};
    mixAt(s, lowPass(highPass(tone(roll, 0, 0.8f), 300), 2200), 0.2f);
    mixAt(s, fromClip(*chime(1046.5f, 3)), 0.9f, 0.6f);
    return toClip(s, "gs16.lock");
}
eng::ClipPtr dropClip() {
    using namespace eng::synth;
    Sound s = fromClip(*knock(120, 1));
    mixAt(s, fromClip(*knock(160, 2)), 0.12f, 0.6f);
    Voice thud{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = 0.35f}};
    mixAt(s, tone(thud, 90, 0.3f, 45), 0);
    return toClip(s, "gs16.drop");
}

// ---- scene (canvas units for the pictures, world units for the colliders)
// The screws sit along the board's top edge, so that hanging from any one of them its centre
// stays above the line (-140): it goes below only when it falls.
constexpr eng::Vec2 kBoardAt{-540, 110};
constexpr eng::Vec2 kBoardSize{640, 380};
constexpr eng::Vec2 kScrewAt[4] = {{-250, 130}, {-85, 130}, {85, 130}, {250, 130}};  // from the board's centre
constexpr float kShank = 0.08f;      // a screw's shank, world units square: thin, so the board turns on it
constexpr float kHole = 0.30f;       // the hole round it, with room to turn
constexpr float kRim = 0.1f;         // the hole's frame
// The board hangs with the top of each hole resting on its screw.
constexpr eng::Vec2 kHang{0, (kHole - kShank) / 2 * eng::kCanvasPerWorld};
const std::vector<int> kCode = {4, 7, 1, 9};
constexpr eng::Vec2 kCabinetAt{560, 90};

// The frame of one hole round a screw, as four colliders on the board.
void hole(eng::GameObject& board, eng::Vec2 at) {
    const float d = (kHole + kRim) / 2, w = kHole + 2 * kRim;
    const eng::Vec2 parts[4][2] = {{{0, d}, {w, kRim}}, {{0, -d}, {w, kRim}}, {{-d, 0}, {kRim, kHole}}, {{d, 0}, {kRim, kHole}}};
    for (const auto& [offset, size] : parts) board.add<eng::BoxCollider>(size)->offset = level::toWorld(at) + offset;
}

void boardAndScrews(eng::Engine& e) {
    eng::GameObject& note = widgets::picture(e, nullptr, "note", kBoardAt + eng::Vec2{0, -10}, {520, 300}, "i/16_note");
    std::string code;
    for (int d : kCode) code += (code.empty() ? "" : " ") + std::to_string(d);
    widgets::label(e, &note, "code", {20, -10}, {480, 200}, code, 104, pal::ink);

    eng::GameObject& board = widgets::picture(e, nullptr, "board", kBoardAt, kBoardSize, "i/16_board");
    for (eng::Vec2 at : kScrewAt) hole(board, at);
    // Damped enough that a swing on one screw dies down in a few seconds.
    board.add<eng::Body>(eng::BodyDef{.density = 4, .friction = 0.3f, .linearDamping = 0.8f});
    board.add<GS16Broad>()->mRT = &board;

    for (int i = 0; i < 4; ++i) {
        eng::GameObject& screw = widgets::button(e, nullptr, "screw." + std::to_string(i), kBoardAt + kScrewAt[i] + kHang,
                                                 {90, 90}, "i/16_screw");
        screw.add<eng::BoxCollider>(eng::Vec2{kShank, kShank});
        screw.get<eng::Button>()->bind(screw.add<GS16Oc>(), &GS16Oc::btnOc);
    }
    // The floor, far enough below the screen that the board, however it lands (even on end,
    // its far corner 6.6 world units from the hole it rests on), stays out of sight.
    eng::GameObject& floor = e.create("floor");
    floor.add<eng::BoxCollider>(eng::Vec2{40, 1});
    floor.setPosition({0, -15, 0});
}

void build(eng::Engine& e) {
    level::build(e, lockClip, dropClip, eng::Color::rgb(0xe9dcc6));
    widgets::picture(e, nullptr, "skirting", {0, -400}, {1920, 280}, "", eng::Color::rgb(0xb89b72));
    boardAndScrews(e);

    auto* gs = e.create("GS16").add<GS16>();
    widgets::picture(e, nullptr, "cabinet", kCabinetAt, {440, 440}, "i/16_cabinet");
    widgets::button(e, nullptr, level::kWin, kCabinetAt, {230, 230}, "emoji:⭐").get<eng::Button>()->bind(gs, &GS16::btnWin);
    for (int i = 0; i < 2; ++i) {
        eng::GameObject& door = widgets::image(e, nullptr, "door." + std::to_string(i),
                                               kCabinetAt + eng::Vec2{i ? 95.f : -95.f, 0}, {190, 380}, i ? "i/16_door_r" : "i/16_door_l");
        auto* img = door.get<eng::Image>();
        img->fillMethod = eng::FillMethod::Horizontal;
        img->fillOrigin = i;   // each rolls away to its own side
        auto* fill = door.add<GS16Door>();
        fill->mImg = img;
        gs->arrDoor.push_back(fill);
    }
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& digit = widgets::button(e, nullptr, "digit." + std::to_string(i),
                                                 kCabinetAt + eng::Vec2{-195.f + 130 * float(i), -330}, {110, 140}, "i/16_dial");
        eng::GameObject& label = widgets::label(e, &digit, "label", {0, 0}, {110, 140}, "0", 88, pal::ink);
        digit.get<eng::Button>()->bind(gs, &GS16::btnGames, i);
        gs->arrText.push_back(label.get<eng::Text>());
        gs->arrValue.push_back(0);
    }
    gs->arrAnswer = kCode;
}

// ---- walkthrough: take out the screws, wait for the board to drop, read the note, dial
//      it, wait for the shutters, tap the star.
void solve(level::Player& p) {
    for (int i = 0; i < 4; ++i) p.tap("screw." + std::to_string(i));
    eng::GameObject& board = p.obj("board");
    p.until([&] { return board.anchoredPosition().y < -560; }, 4);   // out of the way
    const std::string code = p.obj("note/code").get<eng::Text>()->text;
    for (int i = 0; i < 4; ++i) {
        const std::string digit = "digit." + std::to_string(i), want(1, code[size_t(2 * i)]);
        for (int k = 0; k < 10 && p.obj(digit + "/label").get<eng::Text>()->text != want; ++k) p.tap(digit);
    }
    p.until([&] { return p.engine().find("door.0") == nullptr && p.engine().find("door.1") == nullptr; }, 2);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs16{.scene = 16, .build = build, .solve = solve};
