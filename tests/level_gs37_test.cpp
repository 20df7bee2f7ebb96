// Level 36, the monsters' eyes: each eye blinks its digit of the code, one full shut per
// blink that a player can count; the door opens on the press that completes the code in
// any order, and until then it covers the star.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

std::string eye(int i) { return "eye." + std::to_string(i); }
std::string digit(int i) { return "door/digit." + std::to_string(i); }
int clicks(harness::Run& run) {
    auto p = run.audio().audiblePlays();
    return int(std::count(p.begin(), p.end(), "click"));
}

// What a player sees after pressing an eye: the sprite of every frame until it rests.
std::vector<std::string> watch(harness::Run& run, int i) {
    run.tap(eye(i));
    std::vector<std::string> seen;
    for (int f = 0; f < 90; ++f) {
        run.frames(1);
        seen.push_back(run.comp<eng::Image>(eye(i)).sprite);
    }
    return seen;
}

// Blinks in a run of frames: each time the eye shuts.
int blinks(const std::vector<std::string>& seen) {
    int n = 0;
    for (size_t f = 0; f < seen.size(); ++f) n += seen[f] == "i/37_7" && (f == 0 || seen[f - 1] != "i/37_7");
    return n;
}

std::vector<int> code(harness::Run& run) {
    std::vector<int> c;
    for (int i = 0; i < 4; ++i) c.push_back(blinks(watch(run, i)));
    return c;
}

void dial(harness::Run& run, int i, int value) {
    while (run.comp<eng::Text>(digit(i) + "/label").text != std::to_string(value)) run.tap(digit(i));
}

}  // namespace

TEST(Gs37, EachEyeBlinksItsDigitOfTheCodeCountably) {
    std::set<int> counts;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness::LevelRun run{levels::gs37, {.seed = seed}};
        for (int i = 0; i < 4; ++i) {
            std::vector<std::string> seen = watch(run, i);
            const int n = blinks(seen);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 4);
            counts.insert(n);
            EXPECT_EQ(seen.back(), "i/37_4") << "rests open";
            // Every shut is held for at least two frames (and blinks() counts the shuts only
            // when the eye opened in between).
            EXPECT_GE(std::count(seen.begin(), seen.end(), "i/37_7"), 2 * n);
            EXPECT_EQ(blinks(watch(run, i)), n) << "a second press repeats the same count";
        }
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4})) << "counts from 1 to 4, both included";
}

TEST(Gs37, APressWhileBlinkingNeitherClicksNorRestarts) {
    // Frames from a press on eye 0 until it rests (no change for 20 frames), with a second
    // press a few frames in or without one.
    auto framesToRest = [](bool pressAgain, int& clicksOfSecond) {
        harness::LevelRun run{levels::gs37, {.seed = 3}};
        run.tap(eye(0));
        int frames = 0, still = 0;
        std::string last = run.comp<eng::Image>(eye(0)).sprite;
        run.frames(4);
        if (pressAgain) {
            const int before = clicks(run);
            run.tap(eye(0));
            clicksOfSecond = clicks(run) - before;
        }
        while (still < 20 && frames < 300) {
            run.frames(1);
            ++frames;
            const std::string& s = run.comp<eng::Image>(eye(0)).sprite;
            still = s == last ? still + 1 : 0;
            last = s;
        }
        return frames;
    };
    int clicksOfSecond = -1, unused = 0;
    const int alone = framesToRest(false, unused);
    EXPECT_EQ(framesToRest(true, clicksOfSecond), alone - 2) << "the second press's two frames, nothing added";
    EXPECT_EQ(clicksOfSecond, 0);
}

TEST(Gs37, TheDoorOpensOnTheLastRightDigitInAnyOrderAndUncoversTheStar) {
    harness::LevelRun run{levels::gs37, {.seed = 5}};
    const std::vector<int> c = code(run);
    EXPECT_EQ(run.topAt(level::kWin), "door");
    run.tapAt(run.screenOf(level::kWin));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the door takes the press";

    for (int k = 0; k < 10; ++k) run.tap(digit(0));   // 9 goes round to 0
    EXPECT_EQ(run.comp<eng::Text>(digit(0) + "/label").text, "0");
    for (int i : {3, 1, 0}) dial(run, i, c[size_t(i)]);
    run.seconds(0.2f);
    EXPECT_NE(run.find("door"), nullptr) << "three of four right: still shut";
    dial(run, 2, c[2]);
    run.seconds(0.5f);
    ASSERT_NE(run.find("door"), nullptr);
    EXPECT_NEAR(run.obj("door").localScale().x, 0.5f, 0.05f) << "narrows over one second";
    run.seconds(0.6f);
    EXPECT_EQ(run.find("door"), nullptr) << "gone a second later";
    run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
