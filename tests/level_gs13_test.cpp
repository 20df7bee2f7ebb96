// Level 13, countdown dots: what a touch does to the counts, how a lit dot counts down, and
// that the moment all are lit freezes them and shows the win button.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Tests name dots by their printed number, and dot() turns that into an object name. Both count()
// and touch() go through it, so no test depends on where a number sits on the board.
struct Gs13 {
    harness::LevelRun run{levels::gs13};
    // The dot with this number on its plate.
    std::string dot(int number) {
        // A plate and its dot share an index, so finding the number on plate i identifies dot i.
        // If no plate matches, the failure is recorded and an empty name is returned.
        for (int i = 0; i < 6; ++i) {
            std::string plate = "plate." + std::to_string(i);
            if (run.obj(plate).child("label")->get<eng::Text>()->text == std::to_string(number))
                return "dot." + std::to_string(i);
        }
        ADD_FAILURE() << "no dot numbered " << number;
        return "";
    }
    // What the dot shows: its count, 0 when dark (and then no count and the dark sprite).
    int count(int number) {
        eng::GameObject& d = run.obj(dot(number));
        eng::GameObject* label = d.child("label");
        bool lit = d.get<eng::Image>()->sprite == "i/13_dot_on";
        EXPECT_EQ(label->activeSelf(), lit) << "dot " << number;
        return lit ? std::stoi(label->get<eng::Text>()->text) : 0;
    }
    void touch(const std::vector<int>& numbers) {
        for (int n : numbers) run.tap(dot(n));
    }
};

}  // namespace

TEST(Gs13, ALargerNumberThanTheLastTakesOneFromEveryLitDot) {
    struct Case {
        const char* name;
        std::vector<int> touches;
        std::map<int, int> counts;   // number -> count shown right after
    };
    // In the second case 5 and 3 light with their own numbers, then 7 is larger than 3, so 5, 3
    // and the new 7 drop to 4, 2 and 6. The last case compares with the touch just before: 3
    // follows 2, so both lose one.
    const std::vector<Case> cases = {
        {"falling numbers cost nothing", {9, 7, 5}, {{9, 9}, {7, 7}, {5, 5}}},
        {"5, 3, then 7: the 7 lights and all three lose one", {5, 3, 7}, {{5, 4}, {3, 2}, {7, 6}}},
        {"1 then 2: the 1 goes dark at once", {1, 2}, {{1, 0}, {2, 1}}},
        {"a lit dot touched again counts as a touch", {3, 2, 3}, {{3, 2}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gs13 g;
        g.touch(c.touches);
        for (auto [number, count] : c.counts) EXPECT_EQ(g.count(number), count) << "dot " << number;
    }
}

TEST(Gs13, ALitDotTicksDownOnceEveryFifthOfSevenSeconds) {
    Gs13 g;
    g.touch({2});
    // One tick takes about 1 / 1.4 = 0.71 s. The checks fall at about 0.6, 0.75 and 1.47 s, either
    // side of the first tick and just after the second at 1.43 s.
    g.run.seconds(0.6f);
    EXPECT_EQ(g.count(2), 2);
    g.run.seconds(0.15f);
    EXPECT_EQ(g.count(2), 1);
    g.run.seconds(0.72f);
    EXPECT_EQ(g.count(2), 0) << "dark about 2 / 1.4 s after it lit";
}

TEST(Gs13, AllLitAtOnceFreezesTheCountsAndShowsTheWinButton) {
    Gs13 g;
    EXPECT_FALSE(g.run.obj("btn.win").activeSelf());
    g.touch({9, 7, 5, 3, 2});
    EXPECT_TRUE(g.run.obj("question").activeSelf());
    g.touch({1});
    g.run.frames(1);
    EXPECT_FALSE(g.run.obj("question").activeSelf());
    EXPECT_TRUE(g.run.obj("btn.win").activeSelf());
    // Long enough for a running 1 to go dark, since it would last only about 0.71 s.
    g.run.seconds(2);
    EXPECT_EQ(g.count(1), 1) << "frozen";
    // 9 is larger than the 1 touched last, so without the freeze this would take one from every
    // lit dot and leave 9 showing 8.
    g.touch({9});
    EXPECT_EQ(g.count(9), 9) << "touches do nothing now";
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs13, RisingNumbersNeverHaveAllLit) {
    Gs13 g;
    // Each touch is larger than the one before and costs all lit dots one: 1 goes dark at 2, 2 at
    // 3, and 3 at 7.
    g.touch({1, 2, 3, 5, 7, 9});
    g.run.frames(2);
    EXPECT_EQ(g.count(1), 0);
    EXPECT_EQ(g.count(2), 0);
    EXPECT_FALSE(g.run.obj("btn.win").activeSelf());
}

TEST(Gs13, FromLargestToSmallestAPressAboutEverySecondIsQuickEnough) {
    Gs13 g;
    for (int n : {9, 7, 5, 3, 2, 1}) {
        g.touch({n});
        // Five waits make 4.5 s, about six ticks, so 9 still shows about 3. The 2 waits 0.9 s,
        // under its 1.43 s life. No wait follows the 1, whose touch completes the set.
        if (n > 1) g.run.seconds(0.9f);
    }
    g.run.frames(1);
    EXPECT_TRUE(g.run.obj("btn.win").activeSelf());
}
