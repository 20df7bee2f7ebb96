// Level 7, the lane-switching car: the walkthrough's dodging bot over many seeds, the order
// of the lanes, where the oncoming cars and the coin appear, the crash, and the taps once
// the last car has gone by.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs7 {
    harness::LevelRun run;
    explicit Gs7(uint64_t seed = 7) : run(levels::gs7, {.seed = seed}) {}
    float carY() { return run.obj("car").position().y; }
    void tapAnywhere() { run.tapAt(run.screenOfWorld({7, -4})); }
    int plays(const std::string& clip) { return run.plays(clip); }
    std::vector<eng::GameObject*> oncoming() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : run.engine().treeOrder())
            if (o->name == "oncoming" && !o->removed()) out.push_back(o);
        return out;
    }
};

}  // namespace

TEST(Gs7, TheDodgingBotWinsOnEverySeed) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Gs7 g(seed);
        levels::gs7.solve(g.run);
        ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}

TEST(Gs7, EachTapSwingsTheCarOneLaneInTurn) {
    Gs7 g;
    EXPECT_EQ(g.plays("gs7.engine"), 1) << "the engine starts with the level";
    const float lanes[] = {-2, 0, 2, 0, -2, 0};
    for (float y : lanes) {
        g.tapAnywhere();
        EXPECT_EQ(g.carY(), y);
        EXPECT_EQ(g.run.obj("car").position().x, -7.5f);
    }
}

// The cars come only in the three lanes, all three in use; the road speeds up by a unit per
// second each second meanwhile; the coin comes in the lane the car is in.
TEST(Gs7, CarsInTheThreeLanesThenTheCoinInTheCarsLane) {
    Gs7 g(3);
    std::set<float> lanes;
    std::set<uint64_t> seen;   // ids: a freed car's memory may serve the next
    // Park the car out of the way of physics: contacts are not this test's business.
    g.run.obj("car").get<eng::BoxCollider>()->setTrigger(true);
    float x0 = g.run.obj("road.0").position().x;
    g.run.frames(1);
    float firstStep = x0 - g.run.obj("road.0").position().x;
    for (int f = 0; f < 60 * 14 && !g.run.find("btn.win"); ++f) {
        for (eng::GameObject* c : g.oncoming())
            if (seen.insert(c->id()).second) lanes.insert(c->position().y);
        if (f == 60 * 5) g.tapAnywhere();   // now in the lower lane
        g.run.frames(1);
    }
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_EQ(lanes, (std::set<float>{-2, 0, 2}));
    ASSERT_NE(g.run.find("btn.win"), nullptr);
    EXPECT_EQ(g.run.obj("btn.win").position().y, -2);
    EXPECT_NEAR(firstStep, 8.f / 60, 0.01f);
}

TEST(Gs7, ACrashStopsTheRoadButNotTheOtherCars) {
    Gs7 g;
    levels::gs7.lose(g.run);
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_LOSE);
    EXPECT_NE(g.run.find("crash"), nullptr);
    EXPECT_EQ(g.plays("gs7.crash"), 1);
    float road = g.run.obj("road.1").position().x;
    g.run.seconds(0.5f);
    EXPECT_EQ(g.run.obj("road.1").position().x, road);
    for (eng::GameObject* c : g.oncoming()) {
        if (std::fabs(c->position().y - g.carY()) > 1) {
            EXPECT_NEAR(c->get<eng::Body>()->velocity().x, -20, 1e-3f);
        }
    }
}

// Taps steer while a car is still on its way to the player's, the last one included; once
// the last has gone by they do nothing, not even the click.
TEST(Gs7, TapsAfterTheLastCarHasGoneByDoNothing) {
    Gs7 h;
    h.run.obj("car").get<eng::BoxCollider>()->setTrigger(true);
    ASSERT_TRUE(h.run.until([&] { return h.run.find("btn.win") != nullptr; }, 16));
    float y = h.carY();
    h.tapAnywhere();
    EXPECT_NE(h.carY(), y) << "the last car is still coming";
    ASSERT_TRUE(h.run.until([&] { return h.oncoming().empty(); }, 3));
    int clicks = h.plays("click");
    y = h.carY();
    h.tapAnywhere();
    EXPECT_EQ(h.carY(), y);
    EXPECT_EQ(h.plays("click"), clicks);
}
