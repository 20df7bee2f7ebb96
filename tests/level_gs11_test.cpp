// Level 11, the word PLAY: no letter starts in its place, a press turns one letter on, the
// spelt word waits a second before the blocks turn into play buttons, and then any block
// wins; presses under an open panel do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// The index of a letter here is both the block that must show it and its place in the turning
// order. The four letters differ, so find() gives one clear index for a shown letter.
const std::string kWord = "PLAY";

// Runs the level from a chosen seed and reads the blocks back through their labels, so the tests
// judge what is shown.
struct Blocks {
    harness::LevelRun run;
    explicit Blocks(uint64_t seed = 1) : run(levels::gs11, {.seed = seed}) {}
    std::string letter(int i) { return run.comp<eng::Text>("tile." + std::to_string(i) + "/label").text; }
    std::string word() { return letter(0) + letter(1) + letter(2) + letter(3); }
    void press(int i) { run.tap("tile." + std::to_string(i)); }
    // Turns each block until its label matches, leaving alone one that already does. The loop ends
    // because four presses pass through all four letters; a letter missing from that round would
    // hang it.
    void spell() {
        for (int i = 0; i < 4; ++i)
            while (letter(i) != kWord.substr(size_t(i), 1)) press(i);
    }
    int clicks() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "click"));
    }
};

}  // namespace

TEST(Blocks, NoLetterStartsInItsPlaceAndAPressTurnsOneLetterOn) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Blocks b(seed);
        for (int i = 0; i < 4; ++i) EXPECT_NE(b.letter(i), kWord.substr(size_t(i), 1)) << "block " << i;
        std::string before = b.word();
        std::string seen;
        for (int n = 0; n < 4; ++n) {
            b.press(2);
            seen += b.letter(2);
        }
        EXPECT_EQ(b.word(), before) << "four presses bring a block round";
        std::string expect;
        // Starting from P, index 0, n = 1 to 4 gives L, A, Y, P; from Y, index 3, the modulo wraps
        // to P, L, A, Y.
        for (int n = 1; n <= 4; ++n) expect += kWord[(kWord.find(before[2]) + size_t(n)) % 4];
        EXPECT_EQ(seen, expect) << "P, L, A, Y and round again";
        EXPECT_EQ(b.clicks(), 4);
    }
}

TEST(Blocks, TheSpeltWordWaitsASecondThenAnyBlockWins) {
    Blocks b;
    b.spell();
    // The number of presses spell() needs depends on the starting letters, so later clicks are
    // measured against this count.
    int clicks = b.clicks();
    b.run.seconds(0.5f);
    b.press(1);
    EXPECT_EQ(b.clicks(), clicks + 1) << "a press in the wait clicks";
    EXPECT_EQ(b.word(), kWord) << "and changes nothing";
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    // With the half second above this makes at least 1.1 s since the word was spelt, just past the
    // one-second wait.
    b.run.seconds(0.6f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.run.comp<eng::Image>("tile." + std::to_string(i)).sprite, "i/11_play");
        EXPECT_FALSE(b.run.obj("tile." + std::to_string(i) + "/label").activeSelf());
    }
    b.press(3);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Blocks, APressUnderAnOpenPanelDoesNothing) {
    Blocks b;
    std::string before = b.word();
    b.run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    int clicks = b.clicks();
    // Calling click() on the button skips the hit test that the panel would block, so the level
    // itself has to ignore the press.
    b.run.obj("tile.0").get<eng::Button>()->click();   // as if a press got through
    EXPECT_EQ(b.word(), before);
    EXPECT_EQ(b.clicks(), clicks);
}
