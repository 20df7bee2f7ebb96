// The components levels share: drifting clouds, fill doors, the win object; and the
// screen effects: camera shake, fade-in, pause switches and touch marks.
#include <gtest/gtest.h>

#include "core/control_games.h"
#include "core/level_components.h"
#include "tests/harness/harness.h"
#include "ui/control_audio.h"
#include "ui/marks.h"
#include "ui/screen_effects.h"

namespace {

// Each test gets its own Run and a bare scene with a camera and one ControlGames; the components
// under test are added by hand and stepped frame by frame.
struct SharedTest : ::testing::Test {
    harness::Run run;
    // Set by the scene builder while the scene loads and owned by its object; null until SetUp has
    // run.
    ControlGames* games = nullptr;
    void SetUp() override {
        run.engine().registerScene("GSShared", [this](eng::Engine& e) {
            e.create("camera").add<eng::Camera>();
            games = e.create("ControlGames").add<ControlGames>();
            // The touch mark and the win bursts counted in the last test are spawned from these
            // two.
            games->mTouch = marks::touchMark();
            games->arrExplo = marks::winBursts();
        });
        run.load("GSShared");
        run.frames(1);
    }
    eng::Engine& e() { return run.engine(); }
};

}  // namespace

// The ranges 700 to 701 and 100 to 105 must give exactly 700 and at most 104, so the upper bounds
// stay out of the draw. A wrap uses up its frame: the cloud stands exactly at xMin and takes its
// next step one frame later.
TEST_F(SharedTest, ACloudThatPassesItsEdgeComesBackAtANewHeightAndSpeedInTheSameFrame) {
    eng::GameObject& o = e().createUI("cloud", {200, 100});
    o.setAnchoredPosition({980, 300});
    auto* cloud = o.add<GS1Cloud>();
    cloud->xMax = 1000;
    cloud->xMin = -1000;
    cloud->yMin = 100;
    cloud->yMax = 105;
    cloud->minSpeedX = 700;
    cloud->maxSpeed = 701;   // 700 canvas units a second: 11.7 a frame
    run.frames(1);           // start (speed drawn, height kept), then a first step
    EXPECT_EQ(cloud->speed(), 700);
    EXPECT_NEAR(o.anchoredPosition().x, 980 + 700 / 60.f, 1e-3);
    run.frames(1);           // 991.7 + 11.7 passes 1000: wraps, does not advance
    EXPECT_EQ(o.anchoredPosition().x, -1000);
    float y = o.anchoredPosition().y;
    EXPECT_TRUE(y >= 100 && y <= 104) << y;
    run.frames(1);
    EXPECT_NEAR(o.anchoredPosition().x, -1000 + 700 / 60.f, 1e-3);
    EXPECT_EQ(o.anchoredPosition().y, y) << "keeps its height while drifting";
    // A win must not stop the cloud: one more frame has to carry it past the -988.3 it had
    // reached.
    games->sendGameWin();
    run.frames(1);
    EXPECT_GT(o.anchoredPosition().x, -1000 + 700 / 60.f) << "clouds drift on after a win";
}

// A negative target means SetFill is not called: GS8 then stays put, while GS16 runs from 0 to 1
// unasked. The times leave some room (0.5 to 0 needs 0.5 s and gets 0.6), so a door that
// overshoots fails the fill check.
TEST_F(SharedTest, FillDoorsMoveAtOneFillASecondAndStopExactly) {
    struct Case { const char* name; bool sixteen; float from, target; float seconds; float expect; bool shown, exists; };
    for (const Case& c : std::vector<Case>{
             {"GS8 closes to 0.9", false, 1, 0.9f, 0.1f, 0.9f, true, true},
             {"GS8 opens to 0 and hides", false, 0.5f, 0, 0.6f, 0, false, true},
             {"GS8 still without a target", false, 0.4f, -1, 1, 0.4f, true, true},
             {"GS16 fills up by itself", true, 0, -1, 1.1f, 1, true, true},
         }) {
        eng::GameObject& o = e().createUI(c.name, {100, 300});
        auto* img = o.add<eng::Image>();
        img->fillMethod = eng::FillMethod::Vertical;
        img->fillAmount = c.from;
        FillDoor* door = c.sixteen ? static_cast<FillDoor*>(o.add<GS16Door>()) : o.add<GS8Door>();
        door->mImg = img;
        if (c.target >= 0) door->SetFill(c.target);
        // The extra frame keeps a case that needs its whole time, such as 1 to 0.9 in 0.1 s, from
        // ending a rounding error short.
        run.seconds(c.seconds + 1 / 60.f);
        eng::GameObject* still = e().find(c.name);
        // A hidden door is still found by name, so this tells hiding from removal. It also guards
        // the reads of img and o below.
        ASSERT_EQ(still != nullptr, c.exists) << c.name;
        EXPECT_FLOAT_EQ(img->fillAmount, c.expect) << c.name;
        EXPECT_EQ(o.activeSelf(), c.shown) << c.name;
        EXPECT_FALSE(door->isUpdateFill && c.target >= 0 && c.seconds > 0.9f) << c.name;
        o.destroy();
        run.frames(1);
    }
}

TEST_F(SharedTest, AFillingGS16DoorGivenZeroReversesAndIsRemovedWhenEmpty) {
    eng::GameObject& o = e().createUI("door", {100, 300});
    auto* img = o.add<eng::Image>();
    img->fillAmount = 0;
    auto* door = o.add<GS16Door>();
    door->mImg = img;
    run.seconds(0.3f);
    EXPECT_GT(img->fillAmount, 0.2f);
    door->SetFill(0);
    run.frames(1);
    EXPECT_LT(img->fillAmount, 0.3f);
    run.seconds(0.5f);
    EXPECT_EQ(e().find("door"), nullptr);
}

// The first tap moves inStatus to GAMES_WIN; the second finds play already over and must add no
// sound.
TEST_F(SharedTest, PressingTheWinObjectTwicePlaysThePassSoundOnce) {
    eng::GameObject& o = e().create("win");
    o.add<eng::BoxCollider>(eng::Vec2{1, 1});
    o.add<GS18Win>();
    run.frames(1);
    run.tap("win");
    run.tap("win");
    auto plays = run.audio().audiblePlays();
    EXPECT_EQ(std::count(plays.begin(), plays.end(), "pass"), 1);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

// Delayed calls count game time: 2 s at 0.02 uses up 0.04 of the 1 s, so the call runs within the
// next second at full speed. The status is still GAMES_PAUSE then, and sendGameWin must leave it
// alone.
TEST_F(SharedTest, ADelayedWinThatFallsDueUnderAPanelArrivesLateAndIsIgnored) {
    eng::GameObject& o = e().create("level");
    auto* c = o.add<eng::Component>();
    c->defineOp("btnWin", [] { ControlGames::mGames->sendGameWin(); });
    c->invoke("btnWin", 1);
    ControlGames::inStatus = ControlGames::GAMES_PAUSE;
    e().time().scale = 0.02f;
    run.seconds(2);  // 0.04 s of game time
    EXPECT_TRUE(c->isInvoking("btnWin"));
    e().time().scale = 1;
    run.seconds(1);
    EXPECT_FALSE(c->isInvoking("btnWin"));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
}

// The rows are a zero magnitude, which runs its time without moving; a plain shake; and one
// interrupted by a second shake.
TEST_F(SharedTest, CameraShakeStaysWithinItsMagnitudeAndRestoresThePosition) {
    struct Case { float magnitude; bool second; };
    for (auto c : std::vector<Case>{{0, false}, {0.2f, false}, {0.2f, true}}) {
        eng::GameObject* cam = &e().create("rig");
        cam->setPosition({1, 2, -10});
        auto* shake = cam->add<ObjectCamera>();
        shake->shakeMagnitude = c.magnitude;
        shake->shakeTime = 0.5f;
        run.frames(1);
        // A shake is asked for through the static flag. The component clears it as it starts, so
        // one request gives one shake.
        ControlGames::isShaking = true;
        run.frames(1);
        EXPECT_TRUE(shake->shaking());
        EXPECT_FALSE(ControlGames::isShaking);
        float worst = 0;
        // Twenty frames are a third of a second, inside the 0.5 s shake. Each axis is held to the
        // magnitude by itself.
        for (int i = 0; i < 20; ++i) {
            if (c.second && i == 5) {
                cam->setPosition({5, 5, -10});  // a second shake must not take this as home
                shake->shakeIt();
            }
            run.frames(1);
            eng::Vec3 p = cam->position();
            worst = std::max({worst, std::fabs(p.x - 1), std::fabs(p.y - 2)});
        }
        EXPECT_LE(worst, c.magnitude + 1e-5);
        // After a second shake at i == 5, fifteen frames and this half second make 0.75 s, enough
        // for a restarted shake to end.
        run.seconds(0.5f);
        EXPECT_FALSE(shake->shaking());
        EXPECT_EQ(cam->position(), (eng::Vec3{1, 2, -10}));
        cam->destroy();
        run.frames(1);
    }
}

// Alpha is the time past the delay divided by the display time: at 1.0 s, (1.0 - 0.5) / 1 = 0.5.
// With a display time of 0 it stays at 0.
TEST_F(SharedTest, AFadeRunsFromZeroToFullAfterItsDelayAndRestartsWhenShownAgain) {
    struct Case { float delay, display; float at; float alpha; };
    for (auto c : std::vector<Case>{{0.5f, 1, 0.4f, 0}, {0.5f, 1, 1.0f, 0.5f}, {0.5f, 1, 2, 1}, {0, 0, 1, 0}}) {
        eng::GameObject& o = e().createUI("fade", {100, 100});
        auto* img = o.add<eng::Image>("", eng::Color{1, 0, 0, 0.5f});
        auto* fade = o.add<ObjectCanvasFade>();
        fade->mTimeDelay = c.delay;
        fade->mTimeDisplay = c.display;
        run.seconds(c.at);
        EXPECT_NEAR(img->color.a, c.alpha, 0.05f) << c.delay << " " << c.display << " at " << c.at;
        EXPECT_EQ(img->color.r, 1);
        o.setActive(false);
        o.setActive(true);
        // No frame runs between showing and checking, so the reset has to happen during
        // activation.
        EXPECT_EQ(img->color.a, 0) << "showing it again restarts the fade";
        o.destroy();
        run.frames(1);
    }
}

TEST_F(SharedTest, PauseSwitchesFollowTheSoundPlayer) {
    eng::GameObject& panel = e().createUI("pause", {400, 200});
    // Hidden before ObjectPause is added, so that showing the panel is what gives the images their
    // sprites; they are made without one.
    panel.setActive(false);
    auto* pause = panel.add<ObjectPause>();
    pause->mMusic = e().createUI("music", {100, 100}, &panel).add<eng::Image>();
    pause->mSound = e().createUI("sound", {100, 100}, &panel).add<eng::Image>();
    run.frames(1);
    panel.setActive(true);
    EXPECT_EQ(pause->mMusic->sprite, "ui/btnMusic");
    pause->btnMusic();
    EXPECT_EQ(pause->mMusic->sprite, "ui/btnMusicOff");
    EXPECT_EQ(ControlAudio::inMusic, 0);
    // Drops the plays of earlier presses, so the next check sees the sound switch alone.
    run.audio().clear();
    pause->btnSound();
    EXPECT_EQ(pause->mSound->sprite, "ui/btnSoundOff");
    EXPECT_TRUE(run.audio().audiblePlays().empty()) << "no click once the sound is off";
    pause->btnSound();
    EXPECT_EQ(run.audio().audiblePlays(), (std::vector<std::string>{"click"}));
}

TEST_F(SharedTest, TouchMarksLiveOnlyWhilePlayIsLive) {
    run.tapAt({400, 400});
    EXPECT_EQ(e().findAllWithTag("touch").size(), 1u);
    ControlGames::inStatus = ControlGames::GAMES_PAUSE;
    run.frames(1);
    EXPECT_EQ(e().findAllWithTag("touch").size(), 0u);
    // And they fade away by themselves during play.
    ControlGames::inStatus = ControlGames::GAMES_PLAY;
    run.tapAt({400, 400});
    run.seconds(1);
    EXPECT_EQ(e().findAllWithTag("touch").size(), 0u);
    // Win bursts clean up after themselves too.
    size_t before = e().objectCount();
    // Each call adds one object; the count must be back where it was within 3 s.
    for (int i = 0; i < 8; ++i) games->bornEffectWin();
    EXPECT_EQ(e().objectCount(), before + 8);
    run.seconds(3);
    EXPECT_EQ(e().objectCount(), before);
}
