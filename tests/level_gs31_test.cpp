// Level 30 (scene GS31), the straw: where the straw can be picked up, the ways of carrying
// it that send it home, the snap into the left glass, and the nine sips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

constexpr eng::Vec2 kHome{560, 140};     // the straw's home, in the picture's space
constexpr eng::Vec2 kInLeft{-480, 140};  // its place in the left glass

struct Gs31 {
    harness::LevelRun run{levels::gs31};
    eng::Vec2 straw() { return run.obj("straw").anchoredPosition(); }
    eng::Vec2 screen(eng::Vec2 local) {
        return run.screenOfWorld(run.obj("kitchen").localToWorld(local / eng::kCanvasPerWorld));
    }
    void moveThrough(const std::vector<eng::Vec2>& path) {
        for (eng::Vec2 at : path) {
            run.pointerMove(screen(at));
            run.frames(2);
        }
    }
    float fill() { return run.obj("juice.0").get<eng::Image>()->fillAmount; }
    int sips() { return run.plays("gs31.sip"); }
};

const std::vector<eng::Vec2> kOverTheTop{{540, 240}, {300, 320}, {0, 340}, {-300, 320}, {-440, 220}};

}  // namespace

// A press picks the straw up only within 100 of its home and above the rims (y > 52).
TEST(Gs31Level, TheStrawIsPickedUpOnlyNearItsHomeAboveTheRims) {
    struct Case { eng::Vec2 press; bool picked; };
    const Case cases[] = {{{560, 200}, true}, {{560, 260}, false}, {{600, 52}, false}, {{470, 80}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x << ", " << c.press.y);
        Gs31 level;
        level.run.pointerDown(level.screen(c.press));
        level.moveThrough({{600, 230}});
        EXPECT_NEAR(level.straw().x, c.picked ? 600 : kHome.x, 0.5f);
        EXPECT_NEAR(level.straw().y, c.picked ? 230 : kHome.y, 0.5f);
        level.run.pointerUp();
    }
}

// The tempting wrong moves: through the middle, dipped below the rims, or let go on the way,
// the straw goes home at once and carries on no further; the drink button does nothing.
TEST(Gs31Level, CarriedTheWrongWayTheStrawGoesHome) {
    struct Case { const char* how; std::vector<eng::Vec2> path; bool letGo; };
    const Case cases[] = {{"through the middle", {{540, 240}, {200, 160}, {60, 70}}, false},
                          {"below the rims", {{540, 240}, {300, 120}, {200, 52}}, false},
                          {"let go on the way", {{540, 240}, {0, 340}}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Gs31 level;
        level.run.pointerDown(level.screen({560, 200}));
        level.moveThrough(c.path);
        if (c.letGo) level.run.pointerUp();
        EXPECT_LT(eng::distance(level.straw(), kHome), 0.01f);
        level.moveThrough({{-300, 320}, {-440, 220}});
        EXPECT_LT(eng::distance(level.straw(), kHome), 0.01f) << "no longer carried";
        if (!c.letGo) level.run.pointerUp();
        level.run.tap("btn.drink");
        EXPECT_EQ(level.sips(), 0);
        EXPECT_EQ(level.fill(), 1);
    }
}

// Over the top it drops into the left glass while the button is still held, and stays there.
// Nine sips empty the glass; the star wins only then, and a tenth sip does nothing.
TEST(Gs31Level, OverTheTopItDropsInAndNineSipsEmptyTheGlass) {
    Gs31 level;
    level.run.pointerDown(level.screen({560, 200}));
    level.moveThrough(kOverTheTop);
    EXPECT_LT(eng::distance(level.straw(), kInLeft), 0.01f);
    level.moveThrough({{-200, 300}});
    level.run.pointerUp();
    EXPECT_LT(eng::distance(level.straw(), kInLeft), 0.01f);
    level.run.pointerDown(level.screen(kInLeft + eng::Vec2{0, 40}));
    level.moveThrough({{-200, 300}});
    level.run.pointerUp();
    EXPECT_LT(eng::distance(level.straw(), kInLeft), 0.01f) << "in the glass for good";

    for (int sip = 1; sip <= 8; ++sip) level.run.tap("btn.drink");
    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "juice left";
    level.run.tap("btn.drink");
    level.run.tap("btn.drink");
    EXPECT_EQ(level.sips(), 9);
    EXPECT_LE(level.fill(), 0.1f);
    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
