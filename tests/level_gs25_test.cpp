// Level 25 (scene GS25), the right hats: the start jumble, what a hat press does, and where
// the star appears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

const std::vector<std::string> kCharacters{"i/25_king", "i/25_wizard", "i/25_chef", "i/25_pirate"};
// Runs parallel to kCharacters: the same index in both is a matching pair, so crown 0 belongs to
// king 0. The order is also the order in which presses step through the hats.
const std::vector<std::string> kHats{"i/25_crown", "i/25_pointy", "i/25_toque", "i/25_tricorn"};
const std::vector<eng::Vec2> kHatAt{{0, 82}, {0, 124}, {0, 105}, {0, 80}};

struct Gs25 {
    harness::LevelRun run;
    explicit Gs25(uint64_t seed = 7) : run(levels::gs25, {.seed = seed}) {}
    // Turns a sprite name into its index in the list, or -1 if it is not there. The start test
    // asserts against -1 before it uses the result as an index.
    int number(const std::string& name, const std::vector<std::string>& sprites) {
        const std::string& s = run.comp<eng::Image>(name).sprite;
        for (size_t k = 0; k < sprites.size(); ++k)
            if (s == sprites[k]) return int(k);
        return -1;
    }
    int character(int place) { return number("char." + std::to_string(place), kCharacters); }
    int hat(int place) { return number("hat." + std::to_string(place), kHats); }
    void press(int place, int times = 1) {
        for (int k = 0; k < times; ++k) run.tap("hat." + std::to_string(place));
    }
};

}  // namespace

// Four places filling four flags means no hat or character can appear twice, so all flags true
// proves each is there exactly once.
TEST(Gs25, EveryStartHasEachHatAndCharacterOnceAndNoPlaceMatching) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Gs25 g{seed};
        std::vector<bool> seenHat(4), seenChar(4);
        for (int i = 0; i < 4; ++i) {
            ASSERT_GE(g.hat(i), 0);
            ASSERT_GE(g.character(i), 0);
            seenHat[size_t(g.hat(i))] = seenChar[size_t(g.character(i))] = true;
            EXPECT_NE(g.hat(i), g.character(i)) << "seed " << seed << " place " << i;
            // A hat is drawn at its own offset inside the place that shows it.
            const eng::GameObject& h = g.run.obj("hat." + std::to_string(i));
            EXPECT_NEAR(h.anchoredPosition().x, kHatAt[size_t(g.hat(i))].x, 0.01f);
            EXPECT_NEAR(h.anchoredPosition().y, kHatAt[size_t(g.hat(i))].y, 0.01f);
            EXPECT_EQ(h.parent()->name, "place." + std::to_string(i));
        }
        EXPECT_EQ(seenHat, std::vector<bool>(4, true)) << "each hat once";
        EXPECT_EQ(seenChar, std::vector<bool>(4, true)) << "each character once";
    }
}

TEST(Gs25, AHatPressShowsTheNextHatAndFourComeBackRound) {
    Gs25 g;
    const int before = g.hat(1), who = g.character(1);
    // Drops whatever was heard before, so the list checked below must hold this one press and
    // nothing else.
    g.run.audio().clear();
    g.press(1);
    EXPECT_EQ(g.hat(1), (before + 1) % 4);
    EXPECT_EQ(g.run.audio().audiblePlays(), std::vector<std::string>{"click"});
    // Three more presses make four in all, a full round of the hats.
    g.press(1, 3);
    EXPECT_EQ(g.hat(1), before);
    EXPECT_EQ(g.character(1), who) << "characters never change";
    // Two places may wear the same hat.
    g.press(0, (g.hat(1) - g.hat(0) + 4) % 4);
    EXPECT_EQ(g.hat(0), g.hat(1));
}

TEST(Gs25, TheMatchShowsTheStarBesideTheLastHatAndOnlyTheStarActsThen) {
    Gs25 g;
    // No place matches at the start, so every place takes a press and place 3 finishes.
    for (int i = 0; i < 4; ++i) {
        // Presses needed to step from the worn hat to the matching one. Adding 4 keeps the
        // remainder from going negative: character 0 under hat 3 gives (0 - 3 + 4) % 4 = 1, the
        // single press that wraps 3 round to 0.
        g.press(i, (g.character(i) - g.hat(i) + 4) % 4);
        EXPECT_EQ(g.run.obj(level::kWin).activeSelf(), i == 3) << "after place " << i;
    }
    // The star is expected 80 left of and 40 below spot.3, because place 3 was the last to be put
    // right.
    const eng::Vec2 star = g.run.obj(level::kWin).anchoredPosition(), spot = g.run.obj("spot.3").anchoredPosition();
    EXPECT_NEAR(star.x, spot.x - 80, 0.01f);
    EXPECT_NEAR(star.y, spot.y - 40, 0.01f);
    const int hat = g.hat(2);
    g.press(2);
    EXPECT_EQ(g.hat(2), hat) << "the hats are done";
    // Matching all the hats does not win by itself; the status changes only with the tap on the
    // star.
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    g.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
