// The picture drag (level::PictureDrag) and the walkthroughs' points in the dragged object's
// own units (level::Player::drag, pointOf): a UI picture inside a parent that is not at the
// canvas centre and a world sprite, with the camera away from the world origin, so that a
// conversion that takes the camera (or the parent) to be at the origin lands elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/drag/scenery.h"
#include "levels/level_kit.h"
#include "tests/harness/harness.h"
#include "ui/widgets.h"

namespace {

class Dragged : public eng::Component {
public:
    level::PictureDrag mDrag;
    void pointerDown() override { mDrag.press(gameObject()); }
    void drag() override { mDrag.follow(gameObject()); }
    void pointerUp() override { mDrag.release(gameObject()); }
};

constexpr eng::Vec2 kCameraAt{2, -1};      // world units
constexpr eng::Vec2 kCardAt{-250, -120};   // canvas units: the holder's place plus the card's
constexpr eng::Vec2 kCoinAt{1, 0.5f};      // world units

void buildFixture(eng::Engine& e) {
    e.create("camera").add<eng::Camera>();
    eng::GameObject& holder = e.createUI("holder", {700, 500});
    holder.setAnchoredPosition({-300, -100});
    widgets::image(e, &holder, "card", {50, -20}, {200, 100}, "").add<Dragged>();
    eng::GameObject& coin = drag::sprite(e, "coin", kCoinAt, {1, 1}, "");
    coin.add<eng::BoxCollider>(eng::Vec2{1, 1});
    coin.add<Dragged>();
}

struct Fixture {
    harness::Run run;
    Fixture() {
        run.engine().registerScene("DragFixture", buildFixture);
        run.load("DragFixture");
        run.obj("camera").setPosition({kCameraAt, 0});
        run.frames(2);
    }
    level::PictureDrag& dragOf(const std::string& name) { return run.script<Dragged>(name).mDrag; }
};

void expectNear(eng::Vec2 got, eng::Vec2 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

}  // namespace

TEST(PictureDrag, FollowsTheFingerInItsOwnUnitsWhereverTheCameraAndTheParentStand) {
    struct Case {
        const char* what;
        const char* name;
        level::PictureDrag drag;
        std::vector<eng::Vec2> path;   // in the object's own units
        eng::Vec2 endsAt;              // where a press on it lands then, own units
    };
    const float top = 540 - level::kHeaderBand - 50;   // the card's centre just below the bar
    const std::vector<Case> cases = {
        {"a picture, grabbed where pressed", "card", {}, {{-100, 0}, {200, 150}}, {200, 150}},
        {"a world sprite, grabbed where pressed", "coin", {}, {{-2, 1}, {-4, 2}}, {-4, 2}},
        {"an offset from the finger", "card", {.grab = false, .offset = {120, -40}}, {{0, 0}}, {120, -40}},
        {"an offset in canvas units moves a sprite in world units", "coin", {.grab = false, .offset = {100, 0}},
         {{-3, 0}}, {-2, 0}},
        {"locked to its row", "card", {.moves = level::Moves::Horizontal}, {{300, 200}}, {300, kCardAt.y}},
        {"locked to its column", "coin", {.moves = level::Moves::Vertical}, {{-5, 2}}, {kCoinAt.x, 2}},
        {"kept below the header's bar", "card", {}, {{0, 480}}, {0, top}},
        {"kept on the canvas", "coin", {}, {{-12, 0}}, {-9.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.dragOf(c.name) = c.drag;
        f.run.drag(c.name, c.path, 3);
        f.run.frames(1);
        expectNear(f.run.pointOf(c.name), c.endsAt, f.run.inCanvasUnits(c.name) ? 0.5f : 0.005f);
    }
}

TEST(PictureDrag, WalkthroughPointsInCanvasOrWorldUnitsReachTheSamePlaces) {
    Fixture f;
    ASSERT_TRUE(f.run.inCanvasUnits("card"));
    ASSERT_FALSE(f.run.inCanvasUnits("coin"));
    expectNear(f.run.pointOf("card"), kCardAt, 0.5f);
    expectNear(f.run.pointOf("coin"), kCoinAt, 0.005f);

    f.run.dragCanvas("coin", {{-150, 100}}, 3);   // a world sprite moved through canvas points
    f.run.dragAlong("card", {{1, 1}}, 3);          // a picture moved through world points
    f.run.frames(1);
    expectNear(f.run.pointOf("coin"), {-1.5f, 1}, 0.005f);
    expectNear(f.run.pointOf("card"), {100, 100}, 0.5f);
    expectNear(f.run.screenOfCanvas({100, 100}), f.run.screenOfWorld({1, 1}), 0.01f);
}
