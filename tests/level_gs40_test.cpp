// Level 39 (scene GS40), the dress on the door sign: where a dropped dress stays draggable,
// and that the door, and the star behind it, do nothing until the dress is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs40 {
    harness::LevelRun run{levels::gs40};
    eng::Vec2 screen(eng::Vec2 canvas) { return run.screenOfWorld(canvas / 100); }
    eng::Vec2 dressAt() { return run.obj("dress").anchoredPosition(); }
    // Presses the dress, carries it to a canvas point and lets go there.
    void dropDressAt(eng::Vec2 canvas) {
        run.press("dress");
        run.pointerMove(screen((dressAt() + canvas) / 2));
        run.pointerMove(screen(canvas));
        run.pointerUp(screen(canvas));
    }
    int doorSounds() {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), "gs40.door"));
    }
};

}  // namespace

TEST(Gs40, TheDoorAndTheStarDoNothingWhileTheDressIsOn) {
    Gs40 level;
    EXPECT_EQ(level.run.topAt(level::kWin), "door") << "the star lies under the closed door";
    level.run.tap("door");
    level.run.tapAt(level.run.screenOf(level::kWin));
    level.run.seconds(1.5f);
    EXPECT_NE(level.run.find("door"), nullptr);
    EXPECT_EQ(level.run.obj("door").localScale().x, 1);
    EXPECT_EQ(level.doorSounds(), 0);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);

    level.dropDressAt({150, 60});   // still over the door: it can be dragged again
    level.run.tap("door");
    level.run.seconds(1.2f);
    EXPECT_NE(level.run.find("door"), nullptr);
    EXPECT_EQ(level.doorSounds(), 0);
}

TEST(Gs40, ADressDroppedBeyond200EitherSideStaysThere) {
    struct Case {
        eng::Vec2 drop;
        bool staysDraggable;
    };
    const Case cases[] = {{{150, -100}, true}, {{200, 0}, true}, {{-200, 40}, true},
                          {{201, 0}, false}, {{-320, 200}, false}, {{600, -250}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dropped at x " + std::to_string(c.drop.x));
        Gs40 level;
        level.dropDressAt(c.drop);
        EXPECT_NEAR(level.dressAt().x, c.drop.x, 0.01f);
        EXPECT_NEAR(level.dressAt().y, c.drop.y, 0.01f);
        level.dropDressAt({0, 300});
        eng::Vec2 expected = c.staysDraggable ? eng::Vec2{0, 300} : c.drop;
        EXPECT_NEAR(level.dressAt().x, expected.x, 0.01f);
        EXPECT_NEAR(level.dressAt().y, expected.y, 0.01f);
    }
}

TEST(Gs40, APressPutsTheDressUnderTheFingerAtOnce) {
    Gs40 level;
    eng::Vec2 grab = level.dressAt() + eng::Vec2{30, -40};   // low on the skirt, off its centre
    level.run.pointerDown(level.screen(grab));
    EXPECT_NEAR(level.dressAt().x, grab.x, 0.01f);
    EXPECT_NEAR(level.dressAt().y, grab.y, 0.01f);
    level.run.pointerUp();
}

TEST(Gs40, OnceTheDressIsOffTheDoorOpensOnceInASecondAndUncoversTheStar) {
    Gs40 level;
    level.dropDressAt({-450, 0});
    level.run.tap("door");
    level.run.seconds(0.5f);
    float half = level.run.obj("door").localScale().x;
    EXPECT_NEAR(half, 0.5f, 0.05f);
    level.run.tap("door");   // pressed again while it opens
    level.run.seconds(0.6f);
    EXPECT_EQ(level.run.find("door"), nullptr);
    EXPECT_EQ(level.doorSounds(), 1);
    EXPECT_EQ(level.run.topAt(level::kWin), level::kWin);
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
