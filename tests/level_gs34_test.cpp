// Level 33, six lights: the secret order never puts a light at its own place, a wrong or
// repeated press puts every light out, the sixth right press lights the room and the sign,
// and presses outside play only click.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs34 {
    harness::LevelRun run;
    explicit Gs34(uint64_t seed = 1) : run(levels::gs34, {.seed = seed}) {}
    static std::string bulb(int i) { return "bulb." + std::to_string(i); }
    bool lit(int i) { return run.obj(bulb(i)).get<eng::Image>()->sprite == "i/34_bulb_on"; }
    int litCount() {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += lit(i);
        return n;
    }
    int clicks() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "click"));
    }
    // The secret order, found by pressing: a press that lights its bulb extends it; one that
    // puts everything out is followed by pressing the known part again.
    std::vector<int> order() {
        std::vector<int> known;
        for (int c = 0; known.size() < 6 && c < 6; ++c) {
            if (lit(c)) continue;
            run.tap(bulb(c));
            if (lit(c)) {
                known.push_back(c);
                c = -1;
            } else {
                for (int k : known) run.tap(bulb(k));
            }
        }
        return known;
    }
};

}  // namespace

TEST(Gs34, TheOrderIsDrawnAnewAndNoLightIsAtItsOwnPlace) {
    std::set<std::vector<int>> seen;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Gs34 g(seed);
        std::vector<int> o = g.order();
        ASSERT_EQ(o.size(), 6u);
        std::vector<int> sorted = o;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        for (int k = 0; k < 6; ++k) EXPECT_NE(o[size_t(k)], k) << "light " << k << " at its own place";
        seen.insert(o);
    }
    EXPECT_GT(seen.size(), 4u) << "the order differs from start to start";
}

TEST(Gs34, AWrongOrRepeatedPressPutsEveryLightOut) {
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "a lit light again" : "a wrong light");
        Gs34 g;
        std::vector<int> o = g.order();   // all six on now; start over on a fresh run
        Gs34 h;
        h.run.tap(Gs34::bulb(o[0]));
        h.run.tap(Gs34::bulb(o[1]));
        ASSERT_EQ(h.litCount(), 2);
        h.run.tap(Gs34::bulb(repeat ? o[1] : o[3]));
        EXPECT_EQ(h.litCount(), 0);
        EXPECT_EQ(h.clicks(), 3);
        h.run.tap("btn.win");
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the sign does nothing yet";
    }
}

TEST(Gs34, TheSixthRightPressLightsTheRoomAndTheSignWins) {
    Gs34 g;
    EXPECT_TRUE(g.run.obj("shade").activeSelf());
    std::vector<int> o = g.order();
    ASSERT_EQ(g.litCount(), 6);
    EXPECT_FALSE(g.run.obj("shade").activeSelf());
    EXPECT_EQ(g.run.obj("btn.win").get<eng::Image>()->sprite, "i/34_sign_on");
    int clicks = g.clicks();
    g.run.tap(Gs34::bulb(o[0]));
    EXPECT_EQ(g.clicks(), clicks) << "the lights are locked once solved";
    EXPECT_EQ(g.litCount(), 6);
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs34, APressOutsidePlayClicksAndChangesNothing) {
    Gs34 g;
    std::vector<int> o = g.order();
    Gs34 h;
    h.run.tap(Gs34::bulb(o[0]));
    h.run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    int clicks = h.clicks();
    h.run.obj(Gs34::bulb(o[1])).get<eng::Button>()->click();   // as if a press got through the panel
    h.run.obj(Gs34::bulb(o[3])).get<eng::Button>()->click();
    EXPECT_EQ(h.clicks(), clicks + 2);
    EXPECT_EQ(h.litCount(), 1);
}
