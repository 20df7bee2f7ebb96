// Level 37 — scene GS38: the hidden triangle.
//
// The picture: a wooden table strewn with things: a book, a teddy bear, a cap, a potted
//              plant and a black square tile. A white circle lies on the right.
// The trick:   drag the things about to look under them; under the teddy lies the black
//              triangle. Tap it, then drag it (it takes a second press to pick it up, and
//              it drops where the finger lets go) onto the white circle: both vanish and a
//              star is left in the circle's place; tap it. The black square is a decoy.
// Objects:     "spot" (GS38, the triangle as it lies hidden; pressing it brings out the
//              real one), "triangle" (GS38Chi, a kinematic body moved by position, hidden
//              until then), "circle" (tag "win", static), "book", "bear", "cap", "plant",
//              "square" (GS38Move, dragged by position), "btn.win" (GS38Win, hidden).
#include <string>

#include "core/control_games.h"
#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/drag/drag_step.h"
#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The black triangle: a first press only marks it, and its release drops it under the
// finger; from the second press on it follows the finger, up and to the left of it.
// Touching the white circle, it leaves the star in the circle's place.
class GS38Chi : public eng::Component {
public:
    eng::GameObject* mWin = nullptr;    // the star, hidden as authored
    int inS = 0;                        // presses so far

    void start() override { inS = 0; }

    // Up and to the left of the finger while dragged; kept where it can be picked up again
    // (clear of the header's bar and the banner).
    level::PictureDrag mDrag{.grab = false, .offset = level::toCanvas({-2, 1})};

    void pointerDown() override {
        ++inS;
        mDrag.press(gameObject());
    }
    void drag() override {
        if (inS >= 2) mDrag.follow(gameObject());
    }
    void pointerUp() override { mDrag.place(gameObject(), level::PictureDrag::finger(gameObject())); }

    void contactEnter(eng::GameObject& other) override {
        if (other.tag != ControlGames::TAG_WIN) return;
        level::clip0();
        mWin->setActive(true);
        mWin->setPosition(other.position());
        other.destroy();
        gameObject().destroy();
    }
};

// Where the triangle lies hidden: a press brings the real one out in its place.
class GS38 : public eng::Component {
public:
    eng::GameObject* mGS38Chi = nullptr;

    void pointerDown() override {
        level::click();
        eng::Vec3 at = gameObject().position();
        mGS38Chi->setPosition({at.x, at.y, 0});
        mGS38Chi->setActive(true);
        gameObject().destroy();
    }
};

// One of the things on the table: dragged about by its position, the point pressed under
// the finger.
class GS38Move : public eng::Component {
public:
    level::PictureDrag mDrag;

    void pointerDown() override { mDrag.press(gameObject()); }
    void drag() override { mDrag.follow(gameObject()); }
};

// ---- sounds: clip 0 is the sparkle as the triangle meets the circle; no clip 1.
eng::ClipPtr sparkleClip() { return eng::synth::renamed(eng::synth::chime(880, 5), "gs38.sparkle"); }

// ---- scene (world units)
constexpr eng::Vec2 kSpotAt{-2.2f, -1.8f};
constexpr eng::Vec2 kCircleAt{5.6f, -0.4f};

struct Thing {
    const char* name;
    const char* sprite;
    eng::Vec2 at, size;
};
// Drawn in this order; the bear lies over the spot.
constexpr Thing kThings[] = {
    {"book", "emoji:📕", {-6.4f, 1.6f}, {2.2f, 2.2f}},   {"square", "i/38_square", {-5.6f, -2.3f}, {1.5f, 1.5f}},
    {"cap", "emoji:🧢", {1.6f, 1.7f}, {2.2f, 2.2f}},     {"plant", "emoji:🪴", {2.0f, -2.4f}, {2.2f, 2.2f}},
    {"bear", "emoji:🧸", {-2.2f, -1.6f}, {2.6f, 2.6f}},
};


void build(eng::Engine& e) {
    level::build(e, sparkleClip, nullptr, eng::Color::rgb(0xc98f58));
    drag::sprite(e, "table", {0, 0}, {19.2f, 10.8f}, "i/38_table");

    eng::GameObject& circle = drag::sprite(e, "circle", kCircleAt, {2.0f, 2.0f}, "i/38_circle");
    circle.tag = ControlGames::TAG_WIN;
    circle.add<eng::BoxCollider>(eng::Vec2{1.6f, 1.6f});

    eng::GameObject& spot = drag::sprite(e, "spot", kSpotAt, {1.2f, 1.1f}, "i/38_triangle");
    spot.add<eng::BoxCollider>(eng::Vec2{1.1f, 1.0f});
    for (const Thing& t : kThings) {
        eng::GameObject& o = drag::sprite(e, t.name, t.at, t.size, t.sprite);
        o.add<eng::BoxCollider>(t.size * 0.85f);
        o.add<GS38Move>();
    }

    eng::GameObject& star = drag::sprite(e, level::kWin, {0, 0}, {1.9f, 1.9f}, "emoji:🌟");
    star.add<eng::BoxCollider>(eng::Vec2{1.7f, 1.7f}, true);
    star.add<GS38Win>();
    star.setActive(false);

    // Moved by position: a kinematic body, so the engine reports what it comes to overlap.
    eng::GameObject& triangle = drag::sprite(e, "triangle", kSpotAt, {1.2f, 1.1f}, "i/38_triangle");
    triangle.add<eng::BoxCollider>(eng::Vec2{1.1f, 1.0f});
    triangle.add<eng::Body>(eng::BodyDef{.type = eng::BodyType::Kinematic});
    triangle.add<GS38Chi>()->mWin = &star;
    triangle.setActive(false);
    spot.add<GS38>()->mGS38Chi = &triangle;
}

// ---- walkthrough: move whatever lies over the spot out of the way (the things end up in a
//      row along the bottom left), tap the spot, then press the triangle and let go of it
//      over the circle.
void solve(level::Player& p) {
    eng::Vec2 parking{-8, -3.4f};
    for (eng::GameObject* top = p.engine().hitTest(p.screenOf("spot")); top && top->name != "spot";
         top = p.engine().hitTest(p.screenOf("spot"))) {
        eng::Vec2 from = top->position().xy();
        p.drag(top->name, {from + eng::Vec2{0, 1.5f}, (from + parking) * 0.5f, parking}, 6);   // world units
        parking.x += 2.6f;
    }
    p.tap("spot");
    p.frames(2);
    p.press("triangle");
    p.pointerMove(p.screenOfWorld((p.obj("triangle").position().xy() + p.obj("circle").position().xy()) * 0.5f));
    p.pointerMove(p.screenOfWorld(p.obj("circle").position().xy()));
    p.release();
    p.until([&] { return p.obj(level::kWin).activeInHierarchy(); }, 1);
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs38{.scene = 38, .build = build, .solve = solve};
