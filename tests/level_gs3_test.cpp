// Level 3, the rain clouds: a cloud snaps back unless it came near its spot, the rain starts
// once both are placed (and once only), and the flower, with the win button in it, changes
// 2.6 s later as the clouds begin to fade.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs3 {
    harness::LevelRun run{levels::gs3};
    eng::Vec2 at(int i) { return run.obj("cloud." + std::to_string(i)).anchoredPosition(); }
    // Drags cloud i sideways to a canvas x (and down by dy, which it ignores), then lets go.
    void slide(int i, float x, float dy = 0) {
        eng::GameObject& c = run.obj("cloud." + std::to_string(i));
        eng::Vec2 from = c.position().xy();
        std::vector<eng::Vec2> path;
        for (int k = 1; k <= 8; ++k) path.push_back(from + (eng::Vec2{x / 100, from.y + dy / 100} - from) * (float(k) / 8));
        run.dragAlong(c.name, path, 2);
    }
    int rains() { return run.plays("gs3.rain"); }
};

}  // namespace

TEST(Gs3, ACloudStaysOnlyWhereItCameNearItsSpot) {
    struct Case { const char* name; float toX, dy; bool placed; };
    const Case cases[] = {
        {"let go halfway: back to the start", -400, 0, false},
        {"60 short of the spot: back to the start", -210, 0, false},
        {"40 short: placed where it was", -190, 0, true},
        {"dragged diagonally: only the sideways part counts", -150, -300, true},
        {"dragged past the spot: placed as it went by", 200, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gs3 g;
        eng::Vec2 start = g.at(0);
        g.slide(0, c.toX, c.dy);
        EXPECT_EQ(g.at(0).y, start.y);
        if (c.placed) {
            EXPECT_LT(std::fabs(g.at(0).x - -150), 50.f);
            g.slide(0, -700);
            EXPECT_LT(std::fabs(g.at(0).x - -150), 50.f) << "a placed cloud no longer moves";
        } else {
            EXPECT_EQ(g.at(0), start);
        }
        EXPECT_EQ(g.rains(), 0) << "one cloud makes no rain";
    }
}

TEST(Gs3, RainOnceBothArePlacedThenTheFlowerChanges) {
    Gs3 g;
    EXPECT_FALSE(g.run.obj("btn.win").activeInHierarchy());
    EXPECT_NE(g.run.topAt("btn.win"), "btn.win") << "nothing to press in the pot yet";
    g.slide(0, -150);
    g.run.seconds(0.5f);
    EXPECT_EQ(g.run.find("rain"), nullptr);
    g.slide(1, 150);
    EXPECT_EQ(g.rains(), 1);
    ASSERT_NE(g.run.find("rain"), nullptr);
    g.run.seconds(2.45f);
    EXPECT_FALSE(g.run.obj("btn.win").activeInHierarchy()) << "the flower waits 2.6 s";
    EXPECT_TRUE(g.run.obj("flower.dry").activeSelf());
    g.run.seconds(0.2f);
    EXPECT_TRUE(g.run.obj("btn.win").activeInHierarchy());
    EXPECT_FALSE(g.run.obj("flower.dry").activeSelf());
    EXPECT_EQ(g.rains(), 1) << "it rains once";
    float alpha = g.run.obj("cloud.0").get<eng::Image>()->color.a;
    EXPECT_GT(alpha, 0.9f) << "the clouds have just begun to fade";
    EXPECT_NEAR(g.run.obj("spot.1").get<eng::Image>()->color.a, alpha, 1e-5f) << "their spots with them";
    g.run.seconds(3.1f);
    EXPECT_EQ(g.run.obj("cloud.0").get<eng::Image>()->color.a, 0);
    for (const char* spot : {"spot.0", "spot.1"}) EXPECT_EQ(g.run.obj(spot).get<eng::Image>()->color.a, 0) << spot;
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
