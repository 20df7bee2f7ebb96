// Level 50, the tile swap: the fixed mix, what a pair of presses exchanges, the grey mark of
// the selection, and the win button once the picture is whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Plays the tile-swap level through pairs of taps and reads the order of its seven tiles back from
// their sprites. The first tap of a pair greys a tile, and the second either exchanges it with
// another or, on the same tile, drops the selection. When every place shows its own tile the board
// locks and the win button appears, but the level is won only when that button is tapped.
std::string tile(int i) { return "tile." + std::to_string(i); }

struct Gs50 {
    harness::LevelRun run{levels::gs50};
    // The tile each place shows, read from its sprite.
    std::vector<int> shown() {
        std::vector<int> v;
        // The last character of the sprite name is the tile's number; one digit is enough because
        // the tiles run from 0 to 6.
        for (int i = 0; i < 7; ++i) v.push_back(run.obj(tile(i)).get<eng::Image>()->sprite.back() - '0');
        return v;
    }
    eng::Color tint(int i) { return run.obj(tile(i)).get<eng::Image>()->color; }
    void swap(int a, int b) {
        run.tap(tile(a));
        run.tap(tile(b));
    }
};

constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

TEST(Gs50, SwapsFromTheFixedMix) {
    struct Case {
        std::vector<std::pair<int, int>> swaps;
        std::vector<int> shown;
        bool solved;
    };
    // The pair {3, 3} selects place 3 and lets it go again. The first solving list takes 6 0 3 5 2
    // 4 1 through 0 6 3 5 2 4 1, 0 1 3 5 2 4 6, 0 1 2 5 3 4 6 and 0 1 2 3 5 4 6 to the sorted row.
    const std::vector<Case> cases = {
        {{}, {6, 0, 3, 5, 2, 4, 1}, false},
        {{{0, 1}}, {0, 6, 3, 5, 2, 4, 1}, false},
        {{{3, 3}}, {6, 0, 3, 5, 2, 4, 1}, false},
        {{{0, 1}, {1, 6}, {2, 4}, {3, 4}, {4, 5}}, {0, 1, 2, 3, 4, 5, 6}, true},
        {{{6, 0}, {0, 1}, {5, 3}, {2, 4}, {3, 4}}, {0, 1, 2, 3, 4, 5, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.swaps));
        Gs50 g;
        for (auto [a, b] : c.swaps) g.swap(a, b);
        EXPECT_EQ(g.shown(), c.shown);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(g.tint(i), eng::Color::white()) << "no tile stays selected";
        EXPECT_EQ(g.run.obj("btn.win").activeSelf(), c.solved);
        EXPECT_TRUE(g.run.audio().audiblePlays().empty()) << "no press makes a sound";
    }
}

TEST(Gs50, TheFirstPressGreysATileAndTheWinWaitsForItsButton) {
    Gs50 g;
    g.run.tap(tile(2));
    EXPECT_EQ(g.tint(2), kGrey);
    // The selection has to be gone before the swaps below, or their first tap would exchange
    // places 2 and 0 and put the later pairs out of step.
    g.run.tap(tile(2));
    EXPECT_EQ(g.tint(2), eng::Color::white()) << "a second press on it ends the selection";
    for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 6}, {2, 4}, {3, 4}, {4, 5}}) g.swap(a, b);
    ASSERT_TRUE(g.run.obj("btn.win").activeSelf());
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    // On an unsolved board this tap would turn the tile grey.
    g.run.tap(tile(0));
    EXPECT_EQ(g.tint(0), eng::Color::white()) << "the tiles are locked once solved";
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs50, TheWalkthroughSortsFromAnyMix) {
    // The second detour leaves 2 3 0 4 6 5 1, so the walkthrough has to sort an order other than
    // the level's own mix.
    const std::vector<std::vector<std::pair<int, int>>> detours = {{{0, 6}}, {{1, 2}, {3, 5}, {0, 4}}};
    for (const auto& swaps : detours) {
        SCOPED_TRACE(::testing::PrintToString(swaps));
        Gs50 g;
        for (auto [a, b] : swaps) g.swap(a, b);
        levels::gs50.solve(g.run);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}
