// The template level — scene GSTemplate: the gift box. Copy this file to start a level.
//
// The picture: a wrapped gift box on a table, and a hint card reading "Open the present!".
// The trick:   knock on the box three times: it wobbles, then bursts open and a star is
//              left where it stood; tap the star to win. The card can be pushed aside and
//              hides nothing.
// Objects:     "gift" (button, GSTemplate.btnGift), "note" (the hint card, GSTemplateCard:
//              dragged by hand), "btn.win" (the star, GSTemplate.btnWin, hidden until the box opens),
//              "GSTemplate" (the level script).
//
// Every level file has this shape: the header comment above (what the player sees, the
// trick in one line, the objects by name), then four sections in this order. Only the
// Definition at the bottom is exported; everything else sits in the anonymous namespace.
// The template is built, solved and picture-checked with the levels, but it has no line in
// the table of levels (core/level_table.inc), so no menu button and no level number:
// tools/new_level.sh copies it into a level of its own (levels/README.md).
#include <cmath>

#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

namespace pal = widgets::palette;

// ---- scripts: the level script and its components, with the names the design gives them.
//      Authored values are public fields set by the scene builder; the script reaches the
//      game only through the level contract (level::playing, win, lose, click, clip0 …).

class GSTemplate : public eng::Component {
public:
    // Authored.
    eng::GameObject* mGift = nullptr;   // the box; wobbles at each knock, goes when it opens
    eng::GameObject* mBtnWin = nullptr; // the star, shown when the box opens
    int knocksToOpen = 3;
    float wobbleSeconds = 0.3f;         // how long one knock's wobble lasts
    // Set by code.
    int inKnock = 0;                    // knocks so far
    float timeWobble = 0;               // seconds of wobble left

    void start() override {
        inKnock = 0;
        mBtnWin->setActive(false);
    }

    void update() override {
        if (timeWobble <= 0) return;
        timeWobble -= eng::time().dt;
        float a = timeWobble > 0 ? 8 * std::sin(timeWobble * 40) * timeWobble / wobbleSeconds : 0;
        mGift->setLocalRotation(a);
    }

    // Bound to the box.
    void btnGift() {
        if (!level::playing() || inKnock >= knocksToOpen) return;
        level::clip0();
        timeWobble = wobbleSeconds;
        if (++inKnock < knocksToOpen) return;
        level::clip1();
        mGift->setActive(false);
        mBtnWin->setActive(true);
    }

    // Bound to the star.
    void btnWin() {
        level::click();
        level::win();
    }
};

// The hint card: follows the finger while the level is in play. A picture dragged by hand
// goes through level::PictureDrag (levels/level_kit.h), which keeps it in the play area;
// its options lock an axis or hold it off the finger.
class GSTemplateCard : public eng::Component {
public:
    level::PictureDrag mDrag;           // the point pressed stays under the finger

    void pointerDown() override {
        if (level::playing()) mDrag.press(gameObject());
    }
    void drag() override {
        if (level::playing()) mDrag.follow(gameObject());
    }
};

// ---- sounds: clip 0 is a knock on the box, clip 1 the pop of the lid (the kit makes each
//      once per run).
eng::ClipPtr knockClip() { return eng::synth::renamed(eng::synth::knock(190), "template.knock"); }
eng::ClipPtr popClip() { return eng::synth::renamed(eng::synth::chime(784, 5), "template.open"); }

// ---- scene: level::build gives the camera, game control, header and sound player; the
//      builder authors only the level's own objects, with stable names, in canvas units.
//      Keep it short: named helpers for repeated parts, decor through widgets::picture.
constexpr eng::Vec2 kGiftAt{-160, -170};
constexpr eng::Vec2 kGiftSize{300, 300};

void build(eng::Engine& e) {
    level::build(e, knockClip, popClip, eng::Color::rgb(0xf3e3c9));

    widgets::picture(e, nullptr, "table", {0, -380}, {1300, 60}, "", eng::Color::rgb(0xa8744f));
    eng::GameObject& gift = widgets::button(e, nullptr, "gift", kGiftAt, kGiftSize, "emoji:🎁");
    eng::GameObject& star = widgets::button(e, nullptr, level::kWin, kGiftAt, {220, 220}, "emoji:⭐");
    eng::GameObject& card = widgets::image(e, nullptr, "note", {380, -100}, {420, 200}, "", pal::cream);
    widgets::label(e, &card, "text", {0, 0}, {400, 180}, "Open the\npresent!", 48, pal::ink);
    card.add<GSTemplateCard>();

    auto* gs = e.create("GSTemplate").add<GSTemplate>();
    gs->mGift = &gift;
    gs->mBtnWin = &star;
    gift.get<eng::Button>()->bind(gs, &GSTemplate::btnGift);
    star.get<eng::Button>()->bind(gs, &GSTemplate::btnWin);
}

// ---- walkthrough: from the loaded scene to the win press, through the pointer only. It may
//      read the scene to react (here: wait for the star), never call the scripts. Places are
//      in the units of what is moved: canvas units for a picture (the note), world units for
//      a body; p.pointOf(name) is where a press on it lands, in those units.
void solve(level::Player& p) {
    eng::Vec2 note = p.pointOf("note");
    p.drag("note", {note + eng::Vec2{60, -40}, note + eng::Vec2{120, -80}});   // aside, as a player might

    for (int i = 0; i < 3; ++i) {
        p.tap("gift");
        p.seconds(0.2f);
    }
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

// A level that can be lost also gives its tempting wrong move, `void lose(level::Player&)`,
// as `.lose = lose` below: the tests play it and check the replay.

}  // namespace

const level::Definition levels::gsTemplate{.scene = 0, .name = "GSTemplate", .build = build, .solve = solve};
