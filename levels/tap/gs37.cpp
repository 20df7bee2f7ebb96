// Level 36 — scene GS37: the monsters' eyes.
//
// The picture: four one-eyed monsters, green, pink, orange and blue, stand before a wooden
//              door with a four-digit lock; each digit sits over a dot of a monster's colour.
// The trick:   tap a monster's eye and count how many times it blinks (1 to 4); those four
//              counts, monster by monster, are the door's code. Dial them in: the door swings
//              shut to nothing and uncovers a star; tap it.
// Objects:     "eye.0" … "eye.3" (GS37Btn, setActive), "door" (GS37Door; it takes the hits
//              over the star), its digits "door/digit.0" … "door/digit.3" (GS37Door.btnButton
//              (index), each with its "label"), "btn.win" (the star, GS37.btnWin, behind the
//              door), "GS37" (the level script).
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// One eye: blinks inNumTarget times when pressed, seven sprite steps of 0.03 s a blink.
class GS37Btn : public eng::Component {
public:
    static constexpr float kStep = 0.03f;   // seconds per step of a blink
    // Authored.
    eng::Image* mImg = nullptr;             // the eye picture
    // Set by code.
    int inNumTarget = 0;                    // blinks per press, 1 to 4, given by the door
    int inTarget = 0;                       // blinks still to show
    int inAnimation = 0;                    // step within the current blink, 0 to 6
    float timeAnimation = 0;                // seconds to the next step

    void setTarget(int inNum) { inNumTarget = inNum; }

    // Bound to the eye's own button.
    void setActive() {
        if (inTarget > 0) return;
        level::click();
        inTarget = inNumTarget;
        inAnimation = 0;
        timeAnimation = kStep;
    }

    void update() override {
        if (inTarget <= 0) return;
        timeAnimation -= eng::time().dt;
        if (!(timeAnimation < 0)) return;
        ++inAnimation;
        timeAnimation = kStep;
        if (inAnimation > 6) {
            --inTarget;
            inAnimation = 0;
        }
        if (mImg) mImg->sprite = spriteOf(inAnimation);
    }

    // The eye opening to closing and back: open, a third shut, nearly shut, shut.
    static const char* spriteOf(int step) {
        switch (step) {
            case 1: case 5: return "i/37_5";
            case 2: case 4: return "i/37_6";
            case 3: return "i/37_7";
            default: return "i/37_4";
        }
    }
};

// The door: draws the code at start, takes the digits, and narrows away once they match.
class GS37Door : public eng::Component {
public:
    // Authored.
    std::vector<eng::Text*> arrText;    // the 4 digit labels
    std::vector<GS37Btn*> arrBtn;       // the eyes; eye i tells digit i
    std::vector<int> arrAnswer;         // the code (length 4), drawn at start
    std::vector<int> arrValue;          // the digits shown; the scene sets the start digits
    // Set by code.
    eng::GameObject* mRT = nullptr;     // the door itself
    bool isActive = false;              // opening
    float mScale = 1;

    void start() override {
        mRT = &gameObject();
        isActive = false;
        mScale = 1;
        for (size_t i = 0; i < arrAnswer.size(); ++i) {
            arrAnswer[i] = eng::random().range(1, 5);   // 1 to 4
            if (i < arrBtn.size() && arrBtn[i]) arrBtn[i]->inNumTarget = arrAnswer[i];
        }
    }

    // Bound to the digit buttons, each passing its index.
    void btnButton(int inB) {
        if (isActive || inB < 0 || size_t(inB) >= arrValue.size()) return;
        level::click();
        int& v = arrValue[size_t(inB)];
        if (++v > 9) v = 0;
        if (size_t(inB) < arrText.size()) arrText[size_t(inB)]->text = std::to_string(v);
        if (arrValue.size() < 4 || arrAnswer.size() < 4) return;
        for (size_t i = 0; i < 4; ++i)
            if (arrValue[i] != arrAnswer[i]) return;
        isActive = true;
        level::clip0();
    }

    void update() override {
        if (!isActive) return;
        mScale -= eng::time().dt;
        if (mScale < 0) {
            gameObject().destroy();
            return;
        }
        mRT->setLocalScale({mScale, 1});
    }
};

class GS37 : public eng::Component {
public:
    // Bound to the star behind the door.
    void btnWin() { level::win(); }
};

// ---- sounds: clip 0 is the lock clicking open and the door swinging away.
eng::ClipPtr doorClip() {
    using namespace eng::synth;
    Sound s = fromClip(*knock(900, 2));
    mixAt(s, fromClip(*whoosh(0.7f, 1600)), 0.25f, 0.8f);
    mixAt(s, fromClip(*chime(784, 4)), 0.55f, 0.7f);
    return toClip(s, "gs37.open");
}

// ---- scene (canvas units)
struct Monster { const char* sprite; eng::Color ink; };
const Monster kMonsters[4] = {{"i/37_monster_green", eng::Color::rgb(0x3f8f3e)},
                              {"i/37_monster_pink", eng::Color::rgb(0xc9578f)},
                              {"i/37_monster_orange", eng::Color::rgb(0xc9701c)},
                              {"i/37_monster_blue", eng::Color::rgb(0x3679b3)}};
constexpr eng::Vec2 kDoorHinge{330, -30};   // the door's left edge, centre height
constexpr eng::Vec2 kDoorSize{580, 640};

GS37Btn& monster(eng::Engine& e, int i) {
    const float x = -780.f + 280 * float(i);
    widgets::picture(e, nullptr, "monster." + std::to_string(i), {x, -60}, {270, 324}, kMonsters[i].sprite);
    eng::GameObject& eye = widgets::button(e, nullptr, "eye." + std::to_string(i), {x, -13}, {150, 150}, "i/37_4");
    auto* btn = eye.add<GS37Btn>();
    btn->mImg = eye.get<eng::Image>();
    eye.get<eng::Button>()->bind(btn, &GS37Btn::setActive);
    return *btn;
}

void build(eng::Engine& e) {
    level::build(e, doorClip, nullptr, eng::Color::rgb(0x3b3355));

    widgets::picture(e, nullptr, "floor", {0, -400}, {1920, 280}, "", eng::Color::rgb(0x2a2440));
    const eng::Vec2 doorCentre = kDoorHinge + eng::Vec2{kDoorSize.x / 2, 0};
    widgets::picture(e, nullptr, "doorway", doorCentre, kDoorSize, "i/37_doorway");
    auto* gs = e.create("GS37").add<GS37>();
    widgets::button(e, nullptr, level::kWin, doorCentre, {280, 280}, "emoji:⭐")
        .get<eng::Button>()->bind(gs, &GS37::btnWin);

    eng::GameObject& door = widgets::image(e, nullptr, "door", kDoorHinge, kDoorSize, "i/37_door");
    door.rect().pivot = {0, 0.5f};   // narrows towards its hinge
    auto* lock = door.add<GS37Door>();
    for (int i = 0; i < 4; ++i) {
        lock->arrBtn.push_back(&monster(e, i));
        const eng::Vec2 at{-195.f + 130 * float(i), 150};
        widgets::picture(e, &door, "dot." + std::to_string(i), at + eng::Vec2{0, -110}, {44, 44}, "", kMonsters[i].ink)
            .get<eng::Image>()->ellipse = true;
        eng::GameObject& digit = widgets::button(e, &door, "digit." + std::to_string(i), at, {120, 150}, "i/37_tile");
        eng::GameObject& label = widgets::label(e, &digit, "label", {0, 0}, {120, 150}, "0", 96, kMonsters[i].ink);
        digit.get<eng::Button>()->bind(lock, &GS37Door::btnButton, i);
        lock->arrText.push_back(label.get<eng::Text>());
        lock->arrValue.push_back(0);
        lock->arrAnswer.push_back(0);
    }
}

// ---- walkthrough: tap each eye and count its blinks (the times it shuts), set each digit
//      to its eye's count, wait for the door to go, tap the star.
int countBlinks(level::Player& p, const std::string& eyeName) {
    eng::Image& eye = *p.obj(eyeName).get<eng::Image>();
    p.tap(eyeName);
    int blinks = 0, stillFrames = 0;
    std::string last = eye.sprite;
    while (stillFrames < 20) {
        p.frames(1);
        if (eye.sprite == last) {
            ++stillFrames;
            continue;
        }
        stillFrames = 0;
        last = eye.sprite;
        blinks += last == "i/37_7";
    }
    return blinks;
}

void solve(level::Player& p) {
    for (int i = 0; i < 4; ++i) {
        const int code = countBlinks(p, "eye." + std::to_string(i));
        const std::string digit = "door/digit." + std::to_string(i);
        for (int k = 0; k < 10 && p.obj(digit + "/label").get<eng::Text>()->text != std::to_string(code); ++k)
            p.tap(digit);
    }
    p.until([&] { return p.engine().find("door") == nullptr; }, 2);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs37{.scene = 37, .build = build, .solve = solve};
