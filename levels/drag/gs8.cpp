// Level 8 — scene GS8: the path to the elevator.
//
// The picture: a hotel lobby. On the left a dark panel holds a winding path between red
//              walls, from a glowing dot at its lower left to a green call button; on the
//              right the elevator's steel doors are shut.
// The trick:   drag the dot (it rides a little above your finger) along the path to the
//              call button without touching a wall or letting go; the doors open a little
//              more the farther you go and slide away when you arrive. Tap the star inside.
// Objects:     "board" (mParent: the panel every maze part sits in, at the canvas origin),
//              "board/point" (GS8Point, a kinematic body with a trigger collider),
//              "board/wall.N" (GS8Lose, tag "lose"), "board/goal" (GS8Win, tag "win", the
//              call button), "door.left" / "door.right" (GS8Door), "btn.win" (the star in
//              the elevator, GS8Point.btnWin, under the doors).
//
// Walls are 60 canvas units thick, and a drag step never jumps one: the point travels from
// where it was to where the finger puts it and stops at the first wall in the way, where
// its trigger reports the wall on the next physics step as any touch would.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "ui/widgets.h"

namespace {

// ---- scripts

// The dot: dragged along the path, it opens the doors by the distance it has travelled.
class GS8Point : public eng::Component {
public:
    static constexpr eng::Vec2 kAboveFinger{0, 140};   // canvas units
    static constexpr eng::Vec2 kEnd{-192, -20};        // where it rests once it arrives
    std::vector<GS8Door*> arrDoor;
    bool isCanmove = true;
    bool isMoving = false;
    eng::GameObject* mRT = nullptr;
    eng::GameObject* mParent = nullptr;
    eng::Vec2 posPointBegin;            // canvas units
    eng::Vec3 posOld;                   // canvas units, the previous drag step
    bool isCanWin = false;
    float disAmount = 1500;             // canvas units of dragging over which the doors open
    float disCount = 0;

    void start() override {
        isCanWin = false;
        isCanmove = true;
        isMoving = false;
        disAmount = 1500;
        posPointBegin = mRT->anchoredPosition();
    }

    void setDoorFill(float mPer) {
        for (GS8Door* d : arrDoor) d->SetFill(mPer);
    }

    void pointerDown() override {
        if (!isCanmove) return;
        isMoving = true;
        setDoorFill(0.9f);
        disCount = 0;
        posOld = {mRT->anchoredPosition(), 0};
        level::click();
    }

    void drag() override {
        if (!isCanmove || !isMoving) return;
        eng::Vec2 wanted = eng::engine().screenToLocal(*mParent, eng::pointer().screen) + kAboveFinger;
        eng::Vec2 to = firstTouch(posOld.xy(), wanted);
        mRT->setAnchoredPosition(to);
        disCount += eng::distance(posOld.xy(), to);
        posOld = {to, 0};
        setDoorFill(0.9f - std::min(0.8f * disCount / disAmount, 0.8f));
    }

    void pointerUp() override {
        if (!isCanmove || !isMoving) return;
        isMoving = false;
        mRT->setAnchoredPosition(posPointBegin);
        setDoorFill(1);
    }

    void triggerEnter(eng::GameObject& other) override {
        if (other.tag == ControlGames::TAG_LOSE) {
            isMoving = false;
            setDoorFill(1);
            mRT->setAnchoredPosition(posPointBegin);
        } else if (other.tag == ControlGames::TAG_WIN) {
            isCanWin = true;
            isCanmove = false;
            mRT->setAnchoredPosition(kEnd);
            setDoorFill(0);
            level::clip0();
        }
    }

    void btnWin() {
        if (isCanWin) level::win();
    }

private:
    // The point's box at p (canvas units) overlaps a wall.
    bool touchesWall(eng::Vec2 p) const {
        eng::Vec2 half = level::toCanvas(mRT->get<eng::BoxCollider>()->size()) / 2;
        for (eng::GameObject* w : eng::engine().findAllWithTag(ControlGames::TAG_LOSE)) {
            if (!w->activeInHierarchy() || w->parent() != mParent) continue;
            eng::Vec2 d = w->anchoredPosition() - p, reach = w->rectSize() / 2 + half;
            if (std::fabs(d.x) < reach.x && std::fabs(d.y) < reach.y) return true;
        }
        return false;
    }
    // Walks from `from` towards `to` in short steps; the first point on the way that touches
    // a wall, or `to` when none does.
    eng::Vec2 firstTouch(eng::Vec2 from, eng::Vec2 to) const {
        constexpr float kStep = 8;   // canvas units, well under a wall's thickness
        int n = std::max(1, int(std::ceil(eng::distance(from, to) / kStep)));
        for (int i = 0; i <= n; ++i) {
            eng::Vec2 p = from + (to - from) * (float(i) / float(n));
            if (touchesWall(p)) return p;
        }
        return to;
    }
};

// ---- sounds: clip 0 is the elevator's arrival chime; no clip 1.
eng::ClipPtr arrivalClip() {
    using namespace eng::synth;
    Sound s = fromClip(*ding(noteHz("E6"), 0.9f));
    mixAt(s, fromClip(*ding(noteHz("C6"), 1.1f)), 0.28f);
    return toClip(s, "gs8.arrive");
}

// ---- scene (canvas units; the board sits at the origin, so its local points are canvas points)
struct Rect { eng::Vec2 at, size; };
constexpr Rect kWalls[] = {
    {{-857, 0}, {60, 680}}, {{-97, 0}, {60, 680}},          // left and right borders
    {{-477, 310}, {820, 60}}, {{-477, -310}, {820, 60}},    // top and bottom borders
    {{-667, -65}, {60, 430}}, {{-477, 65}, {60, 430}}, {{-287, -65}, {60, 430}},  // the bends
};
constexpr eng::Vec2 kStart{-762, -215};
// The middle of the path, from the start to the call button.
constexpr eng::Vec2 kPath[] = {kStart, {-762, 215}, {-572, 215}, {-572, -215}, {-382, -215},
                               {-382, 215}, {-192, 215}, GS8Point::kEnd};
constexpr eng::Vec2 kElevatorAt{450, -10};

eng::GameObject& wall(eng::Engine& e, eng::GameObject& board, int i) {
    eng::GameObject& w = widgets::picture(e, &board, "wall." + std::to_string(i), kWalls[i].at, kWalls[i].size, "i/8_wall");
    w.tag = ControlGames::TAG_LOSE;
    w.add<eng::BoxCollider>(level::toWorld(kWalls[i].size));
    w.add<GS8Lose>();
    return w;
}

GS8Door& door(eng::Engine& e, const std::string& name, float x, const std::string& sprite, int origin) {
    eng::GameObject& d = widgets::image(e, nullptr, name, {x, -30}, {270, 600}, sprite);
    auto* img = d.get<eng::Image>();
    img->fillMethod = eng::FillMethod::Horizontal;
    img->fillOrigin = origin;   // each door slides away into its own side of the frame
    auto* door = d.add<GS8Door>();
    door->mImg = img;
    return *door;
}

void build(eng::Engine& e) {
    level::build(e, arrivalClip, nullptr, eng::Color::rgb(0xe9dfcf));
    widgets::picture(e, nullptr, "lobby", {0, 0}, {1920, 1080}, "i/8_lobby").rect().stretch = true;

    // The elevator: the star waits inside, behind the doors, which take the presses on it.
    widgets::picture(e, nullptr, "elevator.inside", {kElevatorAt.x, -30}, {540, 600}, "i/8_inside");
    eng::GameObject& star = widgets::button(e, nullptr, level::kWin, {kElevatorAt.x, -30}, {220, 220}, "emoji:🌟");
    GS8Door& left = door(e, "door.left", kElevatorAt.x - 135, "i/8_door_left", 0);
    GS8Door& right = door(e, "door.right", kElevatorAt.x + 135, "i/8_door_right", 1);
    widgets::picture(e, nullptr, "elevator", kElevatorAt + eng::Vec2{0, 10}, {620, 700}, "i/8_elevator");

    eng::GameObject& board = widgets::picture(e, nullptr, "board", {0, 0}, {1920, 1080}, "");
    board.get<eng::Image>()->color = eng::Color::clear();
    widgets::picture(e, &board, "panel", {-477, 0}, {880, 740}, "i/8_board");
    for (int i = 0; i < int(std::size(kWalls)); ++i) wall(e, board, i);
    widgets::picture(e, &board, "start", kStart, {100, 100}, "i/8_start");
    eng::GameObject& goal = widgets::picture(e, &board, "goal", GS8Point::kEnd, {100, 100}, "i/8_call");
    goal.tag = ControlGames::TAG_WIN;
    goal.add<eng::BoxCollider>(eng::Vec2{0.6f, 0.6f});
    goal.add<GS8Win>();

    eng::GameObject& point = widgets::image(e, &board, "point", kStart, {60, 60}, "i/8_point");
    point.add<eng::BoxCollider>(eng::Vec2{0.5f, 0.5f}, true);
    point.add<eng::Body>(eng::BodyDef{.type = eng::BodyType::Kinematic});
    auto* gs = point.add<GS8Point>();
    gs->mRT = &point;
    gs->mParent = &board;
    gs->arrDoor = {&left, &right};
    star.get<eng::Button>()->bind(gs, &GS8Point::btnWin);
}

// ---- walkthrough: hold the dot and trace the path with the finger 140 units below it, until
//      the doors have gone; then tap the star.
void solve(level::Player& p) {
    p.press("point");
    for (size_t i = 1; i < std::size(kPath); ++i) {
        eng::Vec2 a = kPath[i - 1], b = kPath[i];
        int n = int(std::ceil(eng::distance(a, b) / 24));
        for (int k = 1; k <= n; ++k)
            p.pointerMove(p.screenOfWorld(level::toWorld(a + (b - a) * (float(k) / float(n)) - GS8Point::kAboveFinger)));
    }
    p.until([&] { return !p.obj("door.left").activeSelf(); }, 3);
    p.release();
    p.tap(level::kWin);
}

}  // namespace

const level::Definition levels::gs8{.scene = 8, .build = build, .solve = solve};
