// The cues that tell a player what a press did, where the level itself shows nothing: a
// wrong first press flickers the element pressed (levels 10 and 33), the finish beckons
// once it takes a press (level 34), and a solved board glows (level 51). None changes what
// the level does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// The object must exist and carry an Image. A value of 1 is fully opaque.
float alpha(harness::Run& run, const std::string& name) { return run.obj(name).get<eng::Image>()->color.a; }

// The lowest alpha the object shows over the next frames.
float dimmest(harness::Run& run, const std::string& name, int frames) {
    float low = alpha(run, name);
    for (int i = 0; i < frames; ++i) {
        run.frames(1);
        low = std::min(low, alpha(run, name));
    }
    return low;
}

// Whether the object's scale changes over the next second.
bool pulses(harness::Run& run, const std::string& name) {
    float first = run.obj(name).localScale().x, most = 0;
    for (int i = 0; i < 60; ++i) {
        run.frames(1);
        most = std::max(most, std::abs(run.obj(name).localScale().x - first));
    }
    return most > 0.02f;
}

}  // namespace

TEST(LevelCues, AWrongFirstPressFlickersWhatWasPressedAndARightOneDoesNot) {
    struct Case {
        const level::Definition* level;
        std::string element;                              // element.<i>, i = 0 … count - 1
        int count;
        std::function<bool(harness::Run&)> movedOn;       // the press was right
    };
    const Case cases[] = {
        {&levels::gs10, "musician.", 4, [](harness::Run& r) { return r.obj("note.0").activeSelf(); }},
        {&levels::gs34, "bulb.", 6, [](harness::Run& r) {
             for (int i = 0; i < 6; ++i)
                 if (r.obj("bulb." + std::to_string(i)).get<eng::Image>()->sprite == "i/34_bulb_on") return true;
             return false;
         }},
    };
    for (const Case& c : cases) {
        int right = 0, wrong = 0;
        for (int i = 0; i < c.count; ++i) {
            // A new run for each element, because only the first press on an untouched level is
            // judged here.
            harness::LevelRun run{*c.level};
            const std::string name = c.element + std::to_string(i);
            run.tap(name);
            float low = dimmest(run, name, 12);
            // Asks the level itself whether the press was right, so the test does not have to name
            // the correct element.
            bool ok = c.movedOn(run);
            (ok ? right : wrong) += 1;
            if (ok) {
                EXPECT_EQ(low, 1.f) << name << ": a right press does not flicker";
            } else {
                EXPECT_LT(low, 0.5f) << name << ": a wrong first press flickers";
                run.seconds(0.5f);
                EXPECT_EQ(alpha(run, name), 1.f) << name << ": and is whole again after it";
            }
        }
        // Guards the loop above: exactly one element may be right, leaving 3 wrong of the 4
        // musicians and 5 of the 6 bulbs. If the presses did nothing at all, right would be 0.
        EXPECT_EQ(right, 1) << c.element;
        EXPECT_EQ(wrong, c.count - 1) << c.element;
    }
}

TEST(LevelCues, TheFlagOfTheArrowLightsBeckonsOnceItTakesAPressAndAgainForTheSecond) {
    harness::LevelRun run{levels::gs35};
    EXPECT_FALSE(pulses(run, "top.3"));
    // Every lamp from 0 to 15 except 3, which is kept for the end: its first press brings up the
    // ring, and only its second wins.
    for (int tag : {10, 14, 13, 9, 12, 8, 2, 0, 4, 5, 1, 6, 11, 7, 15}) run.tap("lamp." + std::to_string(tag));
    ASSERT_FALSE(run.obj("lock").activeSelf());
    EXPECT_TRUE(pulses(run, "top.3")) << "the padlock has gone: the flag beckons";
    run.tap("lamp.3");
    ASSERT_TRUE(run.obj("win").activeSelf());
    EXPECT_TRUE(pulses(run, "win")) << "the ring invites the second press";
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    run.tap("lamp.3");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(LevelCues, TheTurningSixthsGlowOnlyOnceEveryPieceStandsUprightAndStill) {
    harness::LevelRun run{levels::gs51};
    auto glowing = [&] { return run.obj("glow.0").activeSelf(); };
    run.seconds(6);
    EXPECT_FALSE(glowing());
    // How often each of the four buttons is pressed, by index: button.0 four times, button.1 once,
    // and so on.
    const int presses[4] = {4, 1, 5, 2};
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < presses[b]; ++k) run.tap("button." + std::to_string(b));
    // Half a second after the last press the turning is not over, so the glow must wait for the
    // pieces to come to rest and not just for the right number of presses.
    run.frames(30);
    EXPECT_FALSE(glowing()) << "the pieces are still turning";
    ASSERT_TRUE(run.until(glowing, 20));
    EXPECT_TRUE(pulses(run, "button.0"));
    // The glow is an invitation and not the win: the status stays at play until one more press,
    // here on button.2.
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    run.tap("button.2");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}
