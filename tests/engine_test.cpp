// The engine's rules: lifecycle, removal, scenes, transforms, delayed calls, pointer
// routing, physics contacts and the vector helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/parallel.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "tests/harness/harness.h"

using namespace eng;

namespace {

// Writes every hook it hears into a shared journal.
struct Journal : Component {
    // Points at the test's own log and is null until journal() fills it in. note() follows it
    // unchecked, so it must be set before the first hook is heard.
    std::vector<std::string>* out = nullptr;
    std::string who;
    // Makes the object remove itself in the middle of the awake pass. It can still be set after
    // journal() returns, as long as the scene's builder has not finished, because awakes wait for
    // the builder.
    bool removeInAwake = false;
    void note(const std::string& what) { out->push_back(who + "." + what); }
    void awake() override {
        // Written before the removal, so the journal still proves that the awake ran.
        note("awake");
        if (removeInAwake) gameObject().destroy();
    }
    void onShow() override { note("show"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void pointerDown() override { note("down"); }
    void drag() override { note("drag"); }
    void pointerUp() override { note("up"); }
    void contactEnter(GameObject& o) override { note("contact:" + o.name); }
    void triggerEnter(GameObject& o) override { note("trigger:" + o.name); }
};

// Fills in the target and the name after add(), which works because add() does not call awake on
// the spot. The name is copied into who, so a later rename would not show in the journal.
Journal* journal(GameObject& o, std::vector<std::string>& out) {
    auto* j = o.add<Journal>();
    j->out = &out;
    j->who = o.name;
    return j;
}

// Compares whole entries, so counting "piece.up" does not pick up "piece.update".
int count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

struct EngineTest : ::testing::Test {
    harness::Run run{harness::RunOptions{.longLived = false}};
    // Bound from run, so run has to stay declared above it: members are initialised in the order
    // they are declared.
    Engine& e = run.engine();
    std::vector<std::string> log;
    // Returns with the scene built and its awake and show hooks already heard, but before any
    // start or update. Tests that need a started scene run a frame afterwards.
    void scene(const std::string& name, SceneBuilder b) {
        e.registerScene(name, std::move(b));
        run.load(name);
    }
    // A camera and one world "piece" (a 1x1 collider) that journals what it hears.
    void pieceScene() {
        // The builder holds references into the fixture, so it reads log when the load runs it,
        // not when it is registered.
        scene("T", [&](Engine& en) {
            en.create("cam").add<Camera>();
            GameObject& piece = en.create("piece");
            piece.add<BoxCollider>(Vec2{1, 1});
            journal(piece, log);
        });
    }
};

}  // namespace

TEST_F(EngineTest, AwakeRunsForEveryObjectBeforeAnyStartAndStartsWaitForFirstActivation) {
    scene("T", [&](Engine& en) {
        journal(en.create("a"), log);
        GameObject& b = en.create("b");
        // Switched off while the scene is still being built. The awake runs all the same, but the
        // show is held back, which is why the list below ends in "b.awake" with no "b.show".
        b.setActive(false);
        journal(b, log);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.show", "b.awake"}));
    run.frames(2);
    EXPECT_EQ(count(log, "a.start"), 1);
    EXPECT_EQ(count(log, "a.update"), 2);
    EXPECT_EQ(count(log, "b.start"), 0);
    e.find("b")->setActive(true);
    // The show is heard inside setActive itself, while the start waits for the next frame.
    EXPECT_EQ(log.back(), "b.show");
    run.frames(1);
    EXPECT_EQ(count(log, "b.start"), 1);
    EXPECT_EQ(count(log, "b.update"), 1);
    // Off and on again within one frame: the show repeats, the start does not.
    e.find("b")->setActive(false);
    e.find("b")->setActive(true);
    EXPECT_EQ(count(log, "b.show"), 2);
    EXPECT_EQ(count(log, "b.start"), 1);
}

TEST_F(EngineTest, ObjectsMadeByAnAwakeWakeInTheSamePass) {
    struct Maker : Component {
        std::vector<std::string>* out = nullptr;
        // Adds an object while the awake pass is under way, so the pass has to pick up newcomers
        // as well as the objects it began with.
        void awake() override { journal(gameObject().owner().create("made"), *out); }
    };
    scene("T", [&](Engine& en) { en.create("maker").add<Maker>()->out = &log; });
    EXPECT_EQ(log, (std::vector<std::string>{"made.awake", "made.show"}));
    Template withMaker = [&](GameObject& o) { o.add<Maker>()->out = &log; };
    // Cleared so that the next check sees only what instantiate() does. It has to wake the copy,
    // and whatever the copy makes, before it returns, since no frame runs in between.
    log.clear();
    e.instantiate(withMaker, {0, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"made.awake", "made.show"}));
    run.frames(1);
    // One object comes from the scene's maker and one from the template's. No frame has run before
    // this one, so both starts are still due.
    EXPECT_EQ(count(log, "made.start"), 2) << "both made objects start in the next frame";
}

TEST_F(EngineTest, AnObjectRemovedInAwakeNeverRunsAgainAndIsFreedAtTheEndOfTheFrame) {
    scene("T", [&](Engine& en) { journal(en.create("copy"), log)->removeInAwake = true; });
    run.frames(3);
    // Not even a show follows the awake, although the object was active when it was made.
    EXPECT_EQ(log, (std::vector<std::string>{"copy.awake"}));
    EXPECT_EQ(e.find("copy"), nullptr);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(EngineTest, RemovalHidesAtOnceAndNothingReachesTheRemovedObject) {
    Component* victim = nullptr;
    scene("T", [&](Engine& en) {
        GameObject& a = en.create("a");
        victim = journal(a, log);
        victim->defineOp("ping", [&] { log.push_back("ping"); });
        en.create("child", &a);
    });
    run.frames(1);
    // Two kinds of delayed work are left waiting, a named call and a plain callback, both due in
    // 0.1 s. The half second run further down passes both due times, so either would show in the
    // log if it had outlived the removal.
    victim->invoke("ping", 0.1f);
    victim->waitThen(0.1f, [&] { log.push_back("routine"); });
    GameObject* a = e.find("a");
    GameObject* child = e.find("a/child");
    a->destroy();
    // Reading both objects after destroy() is allowed only until the next frame ends, because that
    // is when they are freed. The checks on these pointers therefore come before any more time is
    // run.
    EXPECT_TRUE(a->removed());
    EXPECT_TRUE(child->removed());
    EXPECT_FALSE(a->activeInHierarchy());
    // The waiting calls are dropped by the removal itself, not skipped later when they fall due.
    EXPECT_EQ(e.pendingCalls(), 0u);
    log.clear();
    run.seconds(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(EngineTest, LoadingASceneReplacesItAfterTheFrameAndKeepsSurvivors) {
    e.registerScene("Second", [&](Engine& en) { journal(en.create("fresh"), log); });
    scene("First", [&](Engine& en) {
        en.create("old");
        en.create("keeper").surviveSceneLoads();
    });
    // What the loader saw lives outside it: the load frees the loader with its scene.
    struct Seen {
        bool oldAfterRequest = false, accepted = false;
    };
    struct Loader : Component {
        Seen* seen = nullptr;
        void update() override {
            // The request is only noted here. The loader sits on "old", so a scene change on the
            // spot would free this component while its update is still running, and the next line
            // would use freed memory.
            seen->accepted = gameObject().owner().loadScene("Second");
            seen->oldAfterRequest = gameObject().owner().find("old") != nullptr;
        }
    };
    Seen seen;
    // Added to a scene that is already loaded, so its update first runs in the next frame, and
    // that same frame ends with the change of scene.
    e.find("old")->add<Loader>()->seen = &seen;
    run.frames(1);
    EXPECT_TRUE(seen.oldAfterRequest) << "the scene must only change at the end of the frame";
    EXPECT_TRUE(seen.accepted);
    EXPECT_EQ(e.sceneName(), "Second");
    EXPECT_EQ(e.find("old"), nullptr);
    EXPECT_NE(e.find("keeper"), nullptr);
    EXPECT_NE(e.find("fresh"), nullptr);
}

TEST_F(EngineTest, ASceneLoadedAtTheEndOfAFrameHasRunOnlyAfterTheNextFrame) {
    e.registerScene("Second", [](Engine& en) { en.create("fresh"); });
    scene("First", [](Engine& en) { en.create("old"); });
    EXPECT_FALSE(e.sceneHasRun()) << "built, not yet started";
    // The first frame runs the starts, and from then on the scene counts as having run.
    run.frames(1);
    EXPECT_TRUE(e.sceneHasRun());
    struct Loader : Component {
        void update() override { static_cast<void>(gameObject().owner().loadScene("Second")); }
    };
    e.find("old")->add<Loader>();
    // The update asks for the new scene during this frame and the swap comes at its end, so
    // "fresh" exists but has not had its first start pass yet.
    run.frames(1);
    EXPECT_EQ(e.sceneName(), "Second");
    EXPECT_FALSE(e.sceneHasRun()) << "drawn now, it would show the scene before its starts";
    run.frames(1);
    EXPECT_TRUE(e.sceneHasRun());
}

TEST_F(EngineTest, AnUnknownSceneLogsOneLineAndKeepsTheCurrentScene) {
    scene("T", [&](Engine& en) { en.create("still-here"); });
    EXPECT_FALSE(e.loadScene("GS999"));
    // A frame is run because scene changes happen at the end of one: a wrongly accepted request
    // would only show here.
    run.frames(1);
    EXPECT_EQ(e.sceneName(), "T");
    EXPECT_NE(e.find("still-here"), nullptr);
    // This is the engine's own log kept by the harness, not the fixture's journal of the same
    // name.
    ASSERT_EQ(run.log().size(), 1u);
    EXPECT_NE(run.log()[0].find("GS999"), std::string::npos);
}

TEST_F(EngineTest, TemplatesAreCopiedAtAPlaceAndTagsFindThem) {
    scene("T", [&](Engine& en) { en.create("parent").setPosition({1, 1}); });
    Template mark = [](GameObject& o) {
        o.tag = "touch";
        o.add<SpriteRenderer>("", Vec2{1, 1});
    };
    GameObject& top = e.instantiate(mark, {2, 3, 0}, 30);
    GameObject& under = e.instantiate(mark, {1, 0, 0}, 0, e.find("parent"));
    EXPECT_EQ(top.position(), (Vec3{2, 3, 0}));
    EXPECT_FLOAT_EQ(top.rotation(), 30);
    // With a parent, the place given to instantiate() is local: (1, 0) under a parent at (1, 1)
    // lands at (2, 1).
    EXPECT_EQ(under.position(), (Vec3{2, 1, 0}));
    EXPECT_EQ(e.findAllWithTag("touch").size(), 2u);
    // A new parent keeps the local position.
    under.setParent(nullptr);
    EXPECT_EQ(under.position(), (Vec3{1, 0, 0}));
}

TEST_F(EngineTest, UIRectanglesAnchorInTheirParentInCanvasUnits) {
    scene("T", [](Engine&) {});
    GameObject& bar = e.createUI("bar", {1920, 120});
    // Anchor and pivot are both the top centre, so the bar's own position is the middle of its top
    // edge, not its centre.
    bar.rect().anchor = {0.5f, 1};
    bar.rect().pivot = {0.5f, 1};
    GameObject& btn = e.createUI("btn", {100, 100}, &bar);
    btn.rect().anchor = {0, 0.5f};
    btn.setAnchoredPosition({80, 0});
    // The bar's top edge is the canvas top (y 540 canvas = 5.4 world).
    EXPECT_NEAR(bar.position().y, 5.4f, 1e-5);
    // The button sits 80 canvas units in from the bar's left edge, at its middle.
    EXPECT_NEAR(btn.position().x, (-960 + 80) / 100.f, 1e-5);
    // The bar is 120 high and hangs from 540, so its middle is at 540 - 60 = 480 canvas units, or
    // 4.8 in the world.
    EXPECT_NEAR(btn.position().y, (540 - 60) / 100.f, 1e-5);
    EXPECT_EQ(btn.anchoredPosition(), (Vec2{80, 0}));
}

TEST_F(EngineTest, ScreenAndWorldMeetThroughTheLetterboxedCamera) {
    scene("T", [](Engine& en) { en.create("cam").add<Camera>(); });
    // Screen points count from the lower left corner in pixels. The camera shows 19.2 by 10.8
    // world units whatever the window, so 1920x1080 gives 100 pixels to a unit and 960x540 gives
    // 50. In a wider window the spare width is split in two: (2400 - 1920) / 2 = 240.
    struct Case { Vec2 window, screen, world; };
    for (auto c : std::vector<Case>{
             {{1920, 1080}, {960, 540}, {0, 0}},
             {{1920, 1080}, {0, 0}, {-9.6f, -5.4f}},
             {{960, 540}, {960, 540}, {9.6f, 5.4f}},
             {{2400, 1080}, {240, 0}, {-9.6f, -5.4f}},     // pillarboxed: 240 px bars
             {{1920, 1440}, {960, 180}, {0, -5.4f}},      // letterboxed: 180 px bars
         }) {
        e.setViewport(c.window);
        Vec2 w = e.screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.window.x << "x" << c.window.y;
        // The way back has to undo the way there, bars included. The tolerance is wider because
        // pixel values are about a hundred times larger than world ones.
        Vec2 back = e.worldToScreen(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
    // Back to the size at which one pixel is one canvas unit, which the sums below rely on.
    e.setViewport({1920, 1080});
    GameObject& panel = e.createUI("panel", {400, 200});
    panel.setAnchoredPosition({100, 50});
    // The point is (120, 40) from the middle of the screen and the panel's middle is at (100, 50),
    // so inside the panel it is (20, -10).
    Vec2 local = e.screenToLocal(panel, {960 + 120, 540 + 40});
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, -10, 1e-3);
}

TEST_F(EngineTest, DelayedCallsRunOnGameTimeCoexistAndCancel) {
    Component* c = nullptr;
    scene("T", [&](Engine& en) { c = en.create("o").add<Component>(); });
    int a = 0, b = 0;
    c->defineOp("a", [&] { ++a; });
    c->defineOp("b", [&] { ++b; });
    c->invoke("a", 0.5f);
    c->invoke("a", 0.5f);  // two pending calls of one name both run
    c->invoke("b", 0.5f);
    // Cancels by name: the two calls of "a" stay pending.
    c->cancelInvoke("b");
    // Stops just short of the 0.5 s, and the next run goes just past it, so the checks do not hang
    // on the exact frame in which a call falls due.
    run.seconds(0.45f);
    EXPECT_EQ(a, 0);
    run.seconds(0.1f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    // At time scale 0.02 a 0.5 s call waits 25 real seconds.
    e.time().scale = 0.02f;
    c->invoke("a", 0.5f);
    run.seconds(0.2f);  // 0.2 real seconds: 0.004 s of game time
    EXPECT_EQ(a, 2);
    e.time().scale = 1;
    // The slow stretch counted for 0.004 s, so the call has now waited 0.454 s of game time and is
    // not due. The next 0.1 s brings it to 0.554 s.
    run.seconds(0.45f);
    EXPECT_EQ(a, 2);
    run.seconds(0.1f);
    EXPECT_EQ(a, 3);
    // Repeating calls run at most once a frame, and cancelInvoke stops everything.
    c->invokeRepeating("b", 0, 0.001f);
    run.frames(5);
    EXPECT_EQ(b, 5);
    c->cancelInvoke();
    run.frames(5);
    EXPECT_EQ(b, 5);
}

TEST_F(EngineTest, PressesGoToTheTopmostTargetUIFirst) {
    scene("T", [&](Engine& en) {
        en.create("cam").add<Camera>();
        GameObject& world = en.create("world");
        world.add<BoxCollider>(Vec2{4, 4});
        journal(world, log);
        GameObject& under = en.createUI("under", {200, 200});
        under.add<Image>();
        journal(under, log);
        GameObject& over = en.createUI("over", {200, 200});
        over.add<Image>();
        journal(over, log);
        // The last of the three elements stacked in the middle, so it would win every press there
        // if text could be hit.
        GameObject& label = en.createUI("label", {200, 200});
        label.add<Text>("not a target");
        GameObject& high = en.createUI("high", {100, 100});
        // "high" is made before "low", so by tree order alone it would lie underneath. Only the
        // layer lifts it.
        high.layer = 5;
        high.setAnchoredPosition({300, 0});
        high.add<Image>();
        GameObject& low = en.createUI("low", {100, 100});
        low.setAnchoredPosition({300, 0});
        low.add<Image>();
    });
    EXPECT_EQ(run.topAt("under"), "over");       // later sibling lies on top; text takes no hits
    EXPECT_EQ(run.topAt("low"), "high");         // a higher layer wins over tree order
    e.find("over")->setActive(false);
    EXPECT_EQ(run.topAt("under"), "under");
    e.find("under")->setActive(false);
    // The label is still active over this spot, and the press passes through it to the collider.
    EXPECT_EQ(run.topAt("world"), "world");      // colliders only when no UI is hit
}

TEST_F(EngineTest, DragRunsEveryFrameOfThePressAndReleaseReachesThePressedObjectAnywhere) {
    pieceScene();
    run.frames(1);
    // Drops the awake, show and first start, leaving only what the press causes.
    log.clear();
    run.press("piece");
    run.frames(3);  // the pointer stands still
    run.pointerUp({10, 10});  // far away from the piece
    EXPECT_EQ(count(log, "piece.down"), 1);
    // One drag comes in the frame of the press itself and three in the frames that follow. The
    // release adds none.
    EXPECT_EQ(count(log, "piece.drag"), 4);
    EXPECT_EQ(count(log, "piece.up"), 1);
}

TEST_F(EngineTest, AButtonClicksOnlyWhenPressAndReleaseAreBothOverIt) {
    int clicks = 0;
    scene("T", [&](Engine& en) {
        GameObject& b = en.createUI("btn", {200, 100});
        b.add<Image>();
        b.add<Button>([&] { ++clicks; });
    });
    run.tap("btn");
    EXPECT_EQ(clicks, 1);
    run.press("btn");
    // Pressed on the button but let go in the corner of the window, so the count stays where it
    // was.
    run.pointerUp({5, 5});
    EXPECT_EQ(clicks, 1);
    e.find("btn")->get<Button>()->interactable = false;
    run.tap("btn");
    EXPECT_EQ(clicks, 1);
}

TEST_F(EngineTest, PointerStateReportsDownUpAndHeldForTheFrame) {
    scene("T", [](Engine&) {});
    run.pointerDown({100, 100});
    EXPECT_TRUE(e.pointer().wentDown);
    EXPECT_TRUE(e.pointer().held);
    // The went-down flag lasts a single frame, while held stays true until the release.
    run.frames(1);
    EXPECT_FALSE(e.pointer().wentDown);
    EXPECT_TRUE(e.pointer().held);
    run.pointerUp({120, 100});
    EXPECT_TRUE(e.pointer().wentUp);
    EXPECT_FALSE(e.pointer().held);
    EXPECT_EQ(e.pointer().screen, (Vec2{120, 100}));
}

TEST_F(EngineTest, AHeldSceneTakesNoTimeAndNoInputWhileTheRunsOwnObjectsGoOn) {
    int calls = 0, keeperClicks = 0;
    scene("T", [&](Engine& en) {
        en.create("cam").add<Camera>();
        GameObject& piece = en.create("piece");
        piece.setPosition({0, 2});
        piece.add<BoxCollider>(Vec2{2, 2});
        piece.add<Body>(BodyType::Dynamic);
        journal(piece, log);
        // The keeper has no image, so it takes no presses itself although it overlaps the piece.
        // Its child is set 400 units to the side, clear of the piece, so a press on one cannot
        // land on the other.
        GameObject& keeper = en.createUI("keeper", {300, 300});
        keeper.surviveSceneLoads();
        GameObject& cover = en.createUI("cover", {100, 100}, &keeper);
        cover.setAnchoredPosition({400, 0});
        cover.add<Button>([&] { ++keeperClicks; });
        journal(keeper, log);
    });
    run.frames(1);
    auto* piece = e.find("piece")->get<Journal>();
    piece->defineOp("due", [&] { ++calls; });
    piece->invoke("due", 0.5f);
    // Uses up 0.3 s of the 0.5 s wait, leaving 0.2 s that must survive the hold untouched.
    run.seconds(0.3f);
    float y = e.find("piece")->position().y;
    double now = e.time().now;

    e.holdScene(true);
    EXPECT_FALSE(e.sceneHeld()) << "from the next frame on";
    run.frames(1);
    EXPECT_TRUE(e.sceneHeld());
    // Cleared after the frame in which the hold takes effect, so the counts below cover held
    // frames only.
    log.clear();
    run.seconds(2);
    EXPECT_EQ(run.topAt("piece"), "") << "a press there reaches nothing";
    run.tapAt(run.screenOf("piece"));
    run.tap("cover");
    // Covers the two seconds and the frames the two taps take, so the number changes if either is
    // changed.
    EXPECT_EQ(count(log, "keeper.update"), 124) << "the run's own objects run on";
    EXPECT_EQ(count(log, "piece.update") + count(log, "piece.down") + count(log, "piece.up"), 0);
    EXPECT_EQ(keeperClicks, 1) << "and take presses";
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(e.find("piece")->position().y, y) << "physics takes no step";
    EXPECT_EQ(e.time().now, now) << "game time stands";
    EXPECT_EQ(e.time().dt, 0);
    // Real frame time goes on, which is what the objects that outlive scenes can still run by.
    EXPECT_GT(e.time().unscaledDt, 0);

    e.holdScene(false);
    // Brings the waited time to about 0.45 s, still short of 0.5 s. The 0.1 s run below takes it
    // past.
    run.seconds(0.15f);
    EXPECT_EQ(calls, 0) << "the call waits the rest of its time";
    EXPECT_LT(e.find("piece")->position().y, y) << "and the piece falls on from where it stood";
    run.seconds(0.1f);
    EXPECT_EQ(calls, 1);
    run.tap("piece");
    EXPECT_EQ(count(log, "piece.down"), 1);
}

TEST_F(EngineTest, APressEndsWhenTheHoldBeginsAndASceneLoadedWhileHeldStartsOnRelease) {
    e.registerScene("Second", [&](Engine& en) { journal(en.create("fresh"), log); });
    pieceScene();
    run.frames(1);
    run.press("piece");
    run.frames(2);
    e.holdScene(true);
    // The pointer is still down here. The piece gets its release in the first held frame, so it is
    // not left in the middle of a drag.
    run.frames(1);
    EXPECT_EQ(count(log, "piece.up"), 1) << "the press ends as the hold begins";
    // The real release comes later and finds no pressed object to tell.
    run.pointerUp({10, 10});
    EXPECT_EQ(count(log, "piece.up"), 1) << "and only once";

    // A change of scene still goes through during a hold. Building and waking need no game time,
    // while the starts wait for the release, however many frames pass.
    run.load("Second");
    run.seconds(1);
    EXPECT_EQ(count(log, "fresh.awake"), 1) << "built and woken";
    EXPECT_EQ(count(log, "fresh.start"), 0);
    EXPECT_FALSE(e.sceneHasRun());
    e.holdScene(false);
    run.frames(1);
    EXPECT_EQ(count(log, "fresh.start"), 1);
    EXPECT_TRUE(e.sceneHasRun());
}

TEST_F(EngineTest, ADynamicBodyFallsOnGameTimeAndLandsOnAStaticFloor) {
    scene("T", [&](Engine& en) {
        GameObject& floor = en.create("floor");
        floor.setPosition({0, -3});
        floor.add<BoxCollider>(Vec2{20, 1});
        journal(floor, log);
        GameObject& box = en.create("box");
        box.setPosition({0, 2});
        box.add<BoxCollider>(Vec2{1, 1});
        box.add<Body>(BodyType::Dynamic);
        journal(box, log);
    });
    e.time().scale = 0.02f;
    run.seconds(0.02f);  // one second of frames at time scale 0.02
    EXPECT_GT(e.find("box")->position().y, 1.99f);
    e.time().scale = 1;
    run.seconds(3);
    // The floor is 1 high around y -3, so its top is at -2.5, and the box's centre rests half a
    // unit above that.
    EXPECT_NEAR(e.find("box")->position().y, -2, 0.05f);
    EXPECT_EQ(count(log, "box.contact:floor"), 1);
    EXPECT_EQ(count(log, "floor.contact:box"), 1);
}

TEST_F(EngineTest, BodiesMovedByPositionReportEnteringStaticSceneryOncePerTouch) {
    // A kinematic piece dragged by setting its position, a dynamic one at rest (asleep), a
    // static wall and a static trigger zone.
    scene("T", [&](Engine& en) {
        GameObject& wall = en.create("wall");
        wall.setPosition({5, 0});
        wall.add<BoxCollider>(Vec2{1, 4});
        GameObject& zone = en.create("zone");
        zone.setPosition({-5, 0});
        zone.add<BoxCollider>(Vec2{1, 1}, true);
        GameObject& piece = en.create("piece");
        piece.add<BoxCollider>(Vec2{1, 1});
        piece.add<Body>(BodyType::Kinematic);
        journal(piece, log);
        GameObject& rock = en.create("rock");
        rock.setPosition({0, 4});
        rock.add<BoxCollider>(Vec2{1, 1});
        // Without gravity it stays where it is put and can fall asleep. Moving it later has to
        // wake it, or its touch with the wall would go unreported.
        rock.add<Body>(BodyType::Dynamic)->setGravityScale(0);
        journal(rock, log);
    });
    run.seconds(2);  // the rock falls asleep
    GameObject* piece = e.find("piece");
    // The wall's near face is at x 4.5 and the piece reaches 0.5 ahead of its centre, so it
    // overlaps at 4.4, 4.5 and 4.6. These count as one touch. Going back to 0 ends it, and the
    // last 4.5 begins the second.
    for (float x : {2.f, 4.4f, 4.5f, 4.6f, 0.f, 4.5f}) {
        piece->setPosition({x, 0});
        run.frames(2);
    }
    EXPECT_EQ(count(log, "piece.contact:wall"), 2);  // two separate touches
    piece->setPosition({-5, 0});
    run.frames(3);
    EXPECT_EQ(count(log, "piece.trigger:zone"), 1);
    e.find("rock")->setPosition({4.6f, 0});
    run.frames(2);
    EXPECT_EQ(count(log, "rock.contact:wall"), 1);
}

TEST_F(EngineTest, ARemovedObjectTakesPartInNoContact) {
    struct RemoveOther : Component {
        // Removes the ball while the contact is being reported, so the ball's own side of the same
        // contact must be dropped, whichever side would be told first.
        void contactEnter(GameObject& o) override { o.destroy(); }
    };
    scene("T", [&](Engine& en) {
        GameObject& floor = en.create("floor");
        floor.setPosition({0, -1});
        floor.add<BoxCollider>(Vec2{20, 1});
        floor.add<RemoveOther>();
        for (int i = 0; i < 3; ++i) {
            GameObject& b = en.create("ball" + std::to_string(i));
            // Two units apart, so the half-unit balls cannot touch each other, and every contact
            // is with the floor.
            b.setPosition({float(i) * 2, 0.1f});
            b.add<BoxCollider>(Vec2{0.5f, 0.5f});
            b.add<Body>();
            journal(b, log);
        }
    });
    run.seconds(1);
    EXPECT_EQ(e.findAll<Body>().size(), 0u);
    for (auto& line : log) EXPECT_EQ(line.find("contact"), std::string::npos) << line;
    // The one left is the floor: a collider without a Body component still has a body in the
    // physics world.
    EXPECT_EQ(e.physics().bodyCount(), 1u);
}

// A body dropped through a floor it does not meet, and a body moved by position into it,
// pass through unreported; once their layers meet the floor, they touch it again.
TEST_F(EngineTest, CollidersOnLayersThatDoNotMeetPassThroughEachOtherUnreported) {
    constexpr uint16_t kFloor = 4, kPassing = 2, kAll = 0xffff;
    scene("T", [&](Engine& en) {
        GameObject& floor = en.create("floor");
        floor.setPosition({0, -1});
        floor.add<BoxCollider>(Vec2{20, 1})->setLayers(kFloor, kAll);
        GameObject& ghost = en.create("ghost");
        // The first value is the layer the collider is on, the second the layers it meets: 0xffff
        // without 4 is 0xfffb. The floor itself meets everything, so one side's refusal is enough
        // to keep the two apart.
        ghost.add<BoxCollider>(Vec2{0.5f, 0.5f})->setLayers(kPassing, kAll & ~kFloor);
        ghost.add<Body>();
        journal(ghost, log);
        GameObject& probe = en.create("probe");
        probe.setPosition({5, 0});
        probe.add<BoxCollider>(Vec2{0.5f, 0.5f})->setLayers(kPassing, kAll & ~kFloor);
        probe.add<Body>(BodyType::Kinematic);
        journal(probe, log);
    });
    run.seconds(1);
    EXPECT_LT(e.find("ghost")->position().y, -2) << "fell through the floor";
    // Puts the probe right inside the floor, which tests overlap by position as well as by
    // falling.
    e.find("probe")->setPosition({5, -1});
    run.frames(3);
    for (auto& line : log) EXPECT_EQ(line.find("contact"), std::string::npos) << line;

    // The probe already overlaps the floor and does not move again, so the change of layers alone
    // has to bring about the new contact.
    e.find("probe")->get<BoxCollider>()->setLayers(kPassing, kAll);
    // The ghost has been falling all this time and must be brought back to the floor before it can
    // touch it.
    e.find("ghost")->setPosition({0, -1});
    e.find("ghost")->get<BoxCollider>()->setLayers(kPassing, kAll);
    run.frames(3);
    EXPECT_EQ(count(log, "probe.contact:floor"), 1);
    EXPECT_EQ(count(log, "ghost.contact:floor"), 1);
}

TEST_F(EngineTest, ColliderChangesAtRunTimeAndAngularVelocityInDegrees) {
    scene("T", [&](Engine& en) {
        GameObject& spinner = en.create("spinner");
        // The body comes before the collider here, the other way round from the scenes above, so a
        // collider must also join a body that already exists.
        auto* b = spinner.add<Body>(BodyType::Kinematic);
        b->setAngularVelocity(90);
        spinner.add<BoxCollider>(Vec2{1, 1});
    });
    run.seconds(1);
    // 90 degrees a second for one second. The slack allows for a physics step more or less.
    EXPECT_NEAR(e.find("spinner")->rotation(), 90, 2);
    auto* col = e.find("spinner")->get<BoxCollider>();
    col->setSize({3, 1});
    col->setTrigger(true);
    // Runs a step with the changed shape, so the checks cover a collider that has been used since
    // the change.
    run.frames(1);
    EXPECT_TRUE(col->isTrigger());
    EXPECT_EQ(col->size(), (Vec2{3, 1}));
}

TEST(VectorHelpers, NormalizedIsZeroSafeAndMoveTowardsNeverOvershoots) {
    EXPECT_EQ(normalized(Vec2{0, 0}), (Vec2{0, 0}));
    Vec2 n = normalized(Vec2{3, 4});
    EXPECT_NEAR(n.x, 0.6f, 1e-6);
    EXPECT_NEAR(n.y, 0.8f, 1e-6);
    EXPECT_FLOAT_EQ(distance(Vec2{0, 0}, Vec2{3, 4}), 5);
    // A step of 5 is longer than the distance of 1, so it ends on the target.
    EXPECT_EQ(moveTowards(Vec2{0, 0}, Vec2{1, 0}, 5), (Vec2{1, 0}));
    EXPECT_EQ(moveTowards(Vec2{0, 0}, Vec2{10, 0}, 2), (Vec2{2, 0}));
    // No distance and no step: a plain division by the length would give 0 / 0 here.
    EXPECT_EQ(moveTowards(Vec2{1, 1}, Vec2{1, 1}, 0), (Vec2{1, 1}));
}

TEST(RandomSource, WholeNumbersExcludeTheUpperBoundAndRealsIncludeBoth) {
    Random r(7);
    int lo = 100, hi = -100;
    // Only twelve values can come up, so 5000 draws are ample to hit both ends. The fixed seed
    // makes each run of the test the same.
    for (int i = 0; i < 5000; ++i) {
        int v = r.range(-6, 6);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, -6);
    EXPECT_EQ(hi, 5);
    // Equal bounds leave no number below the upper one, so the single bound is returned.
    EXPECT_EQ(r.range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        // The float arguments pick the version for real numbers. The check allows both ends but
        // does not require either to be drawn.
        float f = r.range(0.f, 1.f);
        ASSERT_TRUE(f >= 0 && f <= 1);
    }
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

// Every piece of work runs once; what follows it runs on the caller's thread, after it.
TEST(RunInParallel, RunsEachPieceOnceAndHandsItBackOnTheCallersThread) {
    // One thread and several, each with no work, with a single piece, and with more pieces than
    // threads.
    for (std::size_t threads : {std::size_t(1), std::size_t(4)})
        for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(9)}) {
            // Atomic because several threads may write here. The plain ints and flags below are
            // touched only by the second callback, which is expected on the caller's thread.
            std::vector<std::atomic<int>> worked(n);
            std::vector<int> handed(n, 0);
            bool onCaller = true, inOrder = true;
            const auto caller = std::this_thread::get_id();
            eng::runInParallel(
                n, threads, [&](std::size_t i) { ++worked[i]; },
                [&](std::size_t i) {
                    onCaller = onCaller && std::this_thread::get_id() == caller;
                    // The order meant here is that a piece's work is finished before that same
                    // piece is handed back, not that pieces come back by index. Joining with the
                    // old value keeps an early failure from being overwritten.
                    inOrder = inOrder && worked[i] == 1;
                    ++handed[i];
                });
            // Read straight after the call, so runInParallel must not return until all work and
            // all handing back is done.
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(worked[i], 1) << n << " pieces on " << threads << " threads";
                EXPECT_EQ(handed[i], 1) << n << " pieces on " << threads << " threads";
            }
            EXPECT_TRUE(onCaller);
            EXPECT_TRUE(inOrder);
        }
}
