// Level 20 (scene GS20), the hot bath: the timed run from the hot lever's first press, and
// the cold lever and a second press that change nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs20 {
    harness::LevelRun run{levels::gs20};
    bool shown(const char* name) {
        eng::GameObject* o = run.find(name);
        return o && o->activeInHierarchy();
    }
    int gushes() {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), "gs20.gush"));
    }
};

}  // namespace

TEST(Gs20, TheColdLeverDoesNothing) {
    Gs20 level;
    level.run.tap("lever.cold");
    level.run.tapAt(level.run.screenOf(level::kWin));   // where the star would fade in
    level.run.seconds(6);
    EXPECT_FALSE(level.shown("water"));
    EXPECT_EQ(level.run.find("steam"), nullptr);
    EXPECT_FALSE(level.shown(level::kWin));
    EXPECT_EQ(level.gushes(), 0);
    EXPECT_EQ(level.run.obj("lever.cold").rotation(), 0);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
}

TEST(Gs20, TheHotLeverRunsWaterSteamAndTheStarOnceOnly) {
    Gs20 level;
    EXPECT_EQ(level.run.obj(level::kWin).get<eng::SpriteRenderer>()->color.a, 0) << "authored clear";
    level.run.tap("lever.hot");
    EXPECT_FLOAT_EQ(level.run.obj("lever.hot").rotation(), -30);
    struct Moment {
        float at;   // seconds after the press
        bool water, steam, star;
    };
    const Moment moments[] = {{0.4f, false, false, false}, {0.6f, true, false, false},
                              {1.9f, true, false, false}, {2.1f, true, true, false},
                              {4.9f, true, true, false}, {5.1f, true, true, true}};
    float now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        if (m.star) {
            // The first frame it shows, it is drawn clear: the fade starts from nothing.
            ASSERT_TRUE(level.run.until([&] { return level.shown(level::kWin); }, m.at - now));
            EXPECT_LT(level.run.obj(level::kWin).get<eng::SpriteRenderer>()->color.a, 0.02f);
        }
        level.run.seconds(m.at - now);
        now = m.at;
        if (m.at > 3) level.run.tap("lever.hot");   // pressed again: nothing starts over
        EXPECT_EQ(level.shown("water"), m.water);
        EXPECT_EQ(level.run.find("steam") != nullptr, m.steam);
        EXPECT_EQ(level.shown(level::kWin), m.star);
    }
    EXPECT_EQ(level.gushes(), 1);
    EXPECT_EQ(level.run.engine().findAll<eng::ParticleBurst>().size(), 1u) << "one steam, however often pressed";
    // Still fading in, it takes the press.
    float alpha = level.run.obj(level::kWin).get<eng::SpriteRenderer>()->color.a;
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 0.5f);
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
