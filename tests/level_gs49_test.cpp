// Level 49, the number equations: swapping numbers, the blue selection that a second press
// keeps, the lid that slides off the win button once all three sums hold, and the dead
// presses (under a panel, after the solve).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"
#include "ui/widgets.h"

namespace {

std::string tile(int i) { return "tile." + std::to_string(i); }
constexpr eng::Color kBlue{0, 0, 1, 1};

struct Gs49 {
    harness::LevelRun run{levels::gs49};
    // The text is read in tile order, so index i in the vector is the number shown on tile i.
    std::vector<int> numbers() {
        std::vector<int> v;
        for (int i = 0; i < 9; ++i) v.push_back(std::stoi(run.obj(tile(i)).find("face/number")->get<eng::Text>()->text));
        return v;
    }
    eng::Color tint(int i) { return run.obj(tile(i)).get<eng::Image>()->color; }
    // Needs no tile selected beforehand: with one already selected, the first tap would swap with
    // it and the second would start a new selection.
    void swap(int a, int b) {
        run.tap(tile(a));
        run.tap(tile(b));
    }
    // Swaps the numbers on screen into this arrangement of them, place by place.
    void arrange(const std::vector<int>& to) {
        // Places before i are already right, so the search for a partner starts at i + 1. The
        // target must hold the same nine numbers as the board, or the search runs off the end.
        // From the start, {2, 3, 1, 2, 4, 3, 3, 2, 2} first swaps places 0 and 2, and its sums all
        // hold only after the last swap, of places 6 and 8.
        for (int i = 0; i < 9; ++i) {
            std::vector<int> now = numbers();
            if (now[size_t(i)] == to[size_t(i)]) continue;
            int j = i + 1;
            while (now[size_t(j)] != to[size_t(i)]) ++j;
            swap(i, j);
        }
        // ASSERT_EQ returns from this function only, which therefore has to be void; the calling
        // test carries on.
        ASSERT_EQ(numbers(), to);
    }
    bool lidThere() { return run.engine().find("lid") != nullptr; }
};

}  // namespace

TEST(Gs49, TheLidSlidesOffTheWinButtonOnlyWhenAllThreeSumsHold) {
    struct Case {
        std::vector<int> numbers;
        bool solved;
    };
    // The second and third cases differ only by the swap of places 6 and 8, so the order within a
    // row counts.
    const std::vector<Case> cases = {
        {{3, 4, 2, 2, 3, 2, 1, 2, 3}, false},   // as the level starts
        {{2, 3, 1, 2, 4, 3, 2, 2, 3}, false},   // the first two rows hold, not the third
        {{2, 3, 1, 2, 4, 3, 3, 2, 2}, true},
        {{3, 2, 1, 4, 2, 3, 2, 3, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers));
        Gs49 g;
        g.arrange(c.numbers);
        if (!c.solved) {
            // Longer than the 0.45 s after which a solved level's lid is checked to be gone.
            g.run.seconds(0.6f);
            EXPECT_TRUE(g.lidThere());
            EXPECT_EQ(g.run.topAt("btn.win"), "lid");
            continue;
        }
        eng::Vec2 start = g.run.obj("lid").anchoredPosition();
        g.run.seconds(0.2f);
        ASSERT_TRUE(g.lidThere());
        EXPECT_NEAR(g.run.obj("lid").anchoredPosition().y - start.y, 100, 10) << "500 units a second, straight up";
        EXPECT_EQ(g.run.obj("lid").anchoredPosition().x, start.x);
        // 200 units at 500 a second take 0.4 s; this brings the total to 0.45 s.
        g.run.seconds(0.25f);
        EXPECT_FALSE(g.lidThere()) << "gone 200 units up";
        EXPECT_EQ(g.run.topAt("btn.win"), "btn.win");
        EXPECT_TRUE(g.run.audio().audiblePlays().empty()) << "no press makes a sound";
    }
}

TEST(Gs49, ASecondPressKeepsTheSelectionAndTheNextSwaps) {
    Gs49 g;
    g.run.tap(tile(4));
    g.run.tap(tile(4));
    EXPECT_EQ(g.tint(4), kBlue) << "still selected";
    g.run.tap(tile(8));
    // Tiles 4 and 8 both show 3, so the numbers can't reveal the swap; the cleared tint below
    // does.
    EXPECT_EQ(g.numbers(), (std::vector<int>{3, 4, 2, 2, 3, 2, 1, 2, 3})) << "3 and 3 swapped";
    EXPECT_EQ(g.tint(4), eng::Color::white());
    g.swap(0, 6);
    EXPECT_EQ(g.numbers(), (std::vector<int>{1, 4, 2, 2, 3, 2, 3, 2, 3}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(g.tint(i), eng::Color::white());
}

TEST(Gs49, PressesUnderAPanelOrAfterTheSolveDoNothing) {
    Gs49 g;
    g.run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    // Calling click() directly skips the pointer's hit test, so the tile itself has to refuse the
    // press while paused.
    g.run.obj(tile(0)).get<eng::Button>()->click();  // as if a press got through the panel
    EXPECT_EQ(g.tint(0), eng::Color::white());
    g.run.tap("pause.resume");
    g.run.seconds(widgets::kShieldSeconds);   // the press shield's moment after a close

    g.arrange({2, 3, 1, 2, 4, 3, 3, 2, 2});
    // Places 0 and 1 hold 2 and 3, so a swap would show in the numbers.
    g.run.tap(tile(0));
    g.run.tap(tile(1));
    EXPECT_EQ(g.tint(0), eng::Color::white());
    EXPECT_EQ(g.numbers(), (std::vector<int>{2, 3, 1, 2, 4, 3, 3, 2, 2}));
    ASSERT_TRUE(g.run.until([&] { return !g.lidThere(); }, 1));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs49, TheWalkthroughSolvesFromAnyMix) {
    const std::vector<std::vector<std::pair<int, int>>> detours = {{{0, 6}}, {{1, 2}, {3, 7}, {4, 5}}};
    for (const auto& swaps : detours) {
        SCOPED_TRACE(::testing::PrintToString(swaps));
        Gs49 g;
        for (auto [a, b] : swaps) g.swap(a, b);
        levels::gs49.solve(g.run);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}
