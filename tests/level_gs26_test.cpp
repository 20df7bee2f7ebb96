// Level 26, the turning pieces: no piece starts upright, a press turns a piece a quarter
// turn on (from three back to none), and once the picture stands the pieces stay put.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_games.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// What the sprites hold: each piece's picture is stored turned this many quarter turns.
constexpr int kStored[4] = {1, 2, 3, 1};

std::string piece(int i) { return "piece." + std::to_string(i); }
float turn(harness::Run& run, int i) { return run.obj(piece(i)).localRotation(); }
int clicks(harness::Run& run) {
    auto p = run.audio().audiblePlays();
    return int(std::count(p.begin(), p.end(), "click"));
}

}  // namespace

TEST(Gs26, NoPieceStartsUpright) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness::LevelRun run{levels::gs26, {.seed = seed}};
        for (int i = 0; i < 4; ++i) {
            float r = turn(run, i);
            EXPECT_EQ(std::fmod(r, 90.f), 0) << piece(i);
            EXPECT_NE(int(r / 90) % 4, kStored[i]) << piece(i);
        }
        EXPECT_FALSE(run.obj("solved").activeSelf());
    }
}

TEST(Gs26, APressTurnsAQuarterOnAndFromThreeBackToNone) {
    harness::LevelRun run{levels::gs26};
    const int start = int(turn(run, 0) / 90);
    for (int k = 1; k <= 4; ++k) {
        run.tap(piece(0));
        EXPECT_EQ(turn(run, 0), float((start + k) % 4) * 90) << "press " << k;
    }
    EXPECT_EQ(clicks(run), 4);
}

TEST(Gs26, OnceUprightThePiecesStayAndTheStarWins) {
    harness::LevelRun run{levels::gs26};
    for (int i = 0; i < 4; ++i)
        while (int(turn(run, i) / 90) != kStored[i]) {
            ASSERT_FALSE(run.obj("solved").activeSelf()) << "solved before the last piece stands";
            run.tap(piece(i));
        }
    ASSERT_TRUE(run.obj("solved").activeSelf());
    const int before = clicks(run);
    run.tap(piece(2));
    EXPECT_EQ(int(turn(run, 2) / 90), kStored[2]) << "no further turns";
    EXPECT_EQ(clicks(run), before + 1) << "the press still clicks";
    run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
