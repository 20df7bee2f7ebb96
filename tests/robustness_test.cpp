// Robustness over every registered scene: seeded random play (presses, drags, releases and
// waits anywhere, the header's buttons and panels included), and scene churn (loading and
// leaving every scene many times leaks no objects, bodies or delayed calls).
//
// ZESTORIA_FUZZ_STEPS sets the number of actions per scene (default 300), every one of them
// in that scene; CI's sanitizer run sets its own. A failure prints the seed;
// ZESTORIA_FUZZ_SEED replays it.
//
// Random play is meant for the level's own code: the header's buttons are pressed now and
// then, a panel they open is mostly closed again at once, and a won or lost level is
// mostly started again, so that at least kInLevelShare of the actions in a level scene
// land in the level itself (in play, no panel open, not on the header). Each scene's share
// is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "levels/game.h"
#include "tests/harness/harness.h"

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}


// Makes the current level match a level scene, as the menu would.
void chooseLevelFor(const std::string& scene) {
    if (int lv = game::levelOfScene(scene)) ControlGames::mLevel = lv;
}

// The buttons that take the player out of the scene: random play presses them only now and
// then, and reloads the scene when it has left it.
bool leavesTheScene(const eng::GameObject& o) {
    for (const char* name : {"header.back", "pause.back", "skipQuestion.skip", "gameover.next"})
        if (o.name == name) return true;
    return false;
}

eng::GameObject* topOf(eng::GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}

// The header's bar, its panels and its notices, which sit over the level.
bool ofTheHeader(eng::GameObject* o) {
    eng::GameObject* top = topOf(o);
    return top && (top->name.rfind("header.", 0) == 0 || top->name.rfind("panel.", 0) == 0);
}

// The header's panel now open, if any.
eng::GameObject* openPanel(eng::Engine& e) {
    for (eng::GameObject* o : e.treeOrder())
        if (!o->parent() && !o->removed() && o->activeInHierarchy() && o->name.rfind("panel.", 0) == 0) return o;
    return nullptr;
}

// The close button of the open panel (the level-complete panel and the video's cover have
// none).
eng::GameObject* closeButtonOf(eng::Engine& e, eng::GameObject* panel) {
    for (eng::GameObject* o : e.treeOrder())
        if (topOf(o) == panel && o->activeInHierarchy() && o->name.size() > 6 &&
            o->name.compare(o->name.size() - 6, 6, ".close") == 0)
            return o;
    return nullptr;
}

// What can be pressed, the level's own and the header's apart.
struct Targets {
    std::vector<eng::GameObject*> level, header;
};
Targets hitTargets(eng::Engine& e, bool wayOutsToo) {
    Targets out;
    for (eng::GameObject* o : e.drawOrder()) {
        if (o->removed() || !o->activeInHierarchy() || (!wayOutsToo && leavesTheScene(*o))) continue;
        if (o->get<eng::Button>() || o->get<eng::BoxCollider>()) (ofTheHeader(o) ? out.header : out.level).push_back(o);
    }
    return out;
}

constexpr double kInLevelShare = 0.8;

class RandomInput : public ::testing::TestWithParam<std::string> {};

}  // namespace

// Every action starts in the named scene (or, for the start-up scene, where it goes on to by
// itself): when one takes the game elsewhere (a way-out button, a press anywhere that lands
// on one, a win's next level), the scene is loaded again. A picture is drawn every
// kPictureEvery actions.
TEST_P(RandomInput, SurvivesRandomPlay) {
    const std::string scene = GetParam();
    uint64_t seed = uint64_t(envInt("ZESTORIA_FUZZ_SEED", 0));
    if (seed == 0) seed = std::hash<std::string>{}(scene) % 1000003 + 1;
    SCOPED_TRACE("scene " + scene + ", seed " + std::to_string(seed) + " (ZESTORIA_FUZZ_SEED=" + std::to_string(seed) + ")");
    const int steps = envInt("ZESTORIA_FUZZ_STEPS", 300);
    constexpr int kPictureEvery = 100;

    harness::Run run{harness::RunOptions{.seed = seed}};
    // Where play stays: the scene itself, or where a start-up scene goes on to by itself.
    std::string home;
    auto enter = [&] {
        chooseLevelFor(scene);
        run.load(scene);
        run.frames(2);
        home = run.engine().sceneName();
    };
    enter();
    if (game::levelOfScene(scene)) {
        ASSERT_EQ(home, scene);
    }
    eng::Random dice(seed * 7919);
    eng::Vec2 out = run.engine().viewport().output;
    auto anywhere = [&] {
        eng::Vec2 at{dice.range(0.f, out.x), dice.range(0.f, out.y)};
        if (ofTheHeader(run.engine().hitTest(at))) at = {dice.range(0.f, out.x), dice.range(0.f, out.y)};  // mostly below it
        return at;
    };
    const bool isLevel = run.find("GameHeader") != nullptr;  // a level, or the template level
    int reloads = 0, pictures = 0, inLevel = 0;
    for (int i = 0; i < steps; ++i) {
        ASSERT_EQ(run.engine().sceneName(), home) << "action " << i;
        int kind = dice.range(0, 10);
        Targets targets = hitTargets(run.engine(), dice.range(0, 50) == 0);
        // One target in ten is the header's (when the level has targets of its own).
        auto& pick = targets.level.empty() || (!targets.header.empty() && dice.range(0, 10) == 0) ? targets.header : targets.level;
        eng::Vec2 at = anywhere();
        if (!pick.empty() && kind < 6) at = run.engine().screenPointOf(*pick[size_t(dice.range(0, int(pick.size())))]);
        inLevel += ControlGames::inStatus == ControlGames::GAMES_PLAY && !openPanel(run.engine()) &&
                   (kind >= 7 || !ofTheHeader(run.engine().hitTest(at)));
        if (kind < 4) {
            run.tapAt(at);
        } else if (kind < 7) {
            run.pointerDown(at);
            int moves = dice.range(1, 12);
            for (int m = 0; m < moves; ++m) run.pointerMove(at + eng::Vec2{dice.range(-300.f, 300.f), dice.range(-300.f, 300.f)});
            run.pointerUp();
        } else if (kind < 9) {
            run.frames(dice.range(1, 30));
        } else {
            run.seconds(dice.range(0.5f, 3.5f));
        }
        ASSERT_FALSE(run.engine().sceneName().empty());
        // Every object's numbers stay finite.
        for (eng::GameObject* o : run.engine().treeOrder()) {
            eng::Vec3 p = o->position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << o->name << " in " << run.engine().sceneName();
        }
        if (i % kPictureEvery == kPictureEvery - 1) {
            ASSERT_TRUE(run.render()) << "action " << i;
            ++pictures;
        }
        if (run.engine().sceneName() != home) {
            // Whatever the other scene is, it had a frame or more of play; then back.
            ++reloads;
            enter();
        } else if (isLevel && dice.range(0, 16) != 0) {
            // Mostly back to the level at once: a panel closed (and the moment after it, when
            // the header keeps presses off the level, waited out), the cover of a way out
            // waited out, a won or lost level started again.
            auto shielded = [&] {
                eng::GameObject* shield = run.find("header.shield");
                return shield && shield->activeInHierarchy();
            };
            if (eng::GameObject* panel = openPanel(run.engine())) {
                if (eng::GameObject* close = closeButtonOf(run.engine(), panel)) {
                    run.tapAt(run.engine().screenPointOf(*close));
                    run.until([&] { return !shielded(); }, 2);
                } else if (ControlGames::inStatus == ControlGames::GAMES_WIN) {
                    ++reloads;
                    enter();
                } else {
                    run.until([&] { return !openPanel(run.engine()) || run.engine().sceneName() != home; }, 5);
                }
            } else if (ControlGames::inStatus == ControlGames::GAMES_WIN || ControlGames::inStatus == ControlGames::GAMES_LOSE) {
                ++reloads;
                enter();
            }
            if (run.engine().sceneName() != home) {
                ++reloads;
                enter();
            }
        }
    }
    const double share = double(inLevel) / std::max(steps, 1);
    std::printf("%s: %d actions in %s, %.1f%% of them in the level, %d reloads after leaving it, %d pictures\n",
                scene.c_str(), steps, home.c_str(), 100 * share, reloads, pictures);
    if (isLevel) {
        EXPECT_GE(share, kInLevelShare) << "random play spent its actions on the header";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RandomInput, ::testing::ValuesIn(game::sceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Resident memory of this process in KiB (Linux), 0 where unknown.
long residentKiB() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return n == 2 ? resident * 4 : 0;
}
}  // namespace

TEST(SceneChurn, LoadingEveryScenesManyTimesLeaksNothing) {
    harness::Run run;
    auto scenes = run.engine().sceneNames();
    struct Counts { size_t objects, bodies, calls; };
    auto counts = [&] { return Counts{run.engine().objectCount(), run.engine().physics().bodyCount(), run.engine().pendingCalls()}; };
    // Memory: a second long churn over every scene must not grow the process.
    // The recording audio device keeps every sound asked of it; it is emptied after each
    // scene so that only the game's own memory is measured.
    auto churn = [&](int rounds) {
        for (int r = 0; r < rounds; ++r)
            for (const std::string& scene : scenes) {
                chooseLevelFor(scene);
                run.load(scene);
                run.frames(2);
                run.audio().clear();
            }
    };
    churn(5);
    long before = residentKiB();
    churn(20);
    long after = residentKiB();
    // (AddressSanitizer keeps freed memory in quarantine, so there LeakSanitizer's report at
    // exit stands in for this check.)
    if (before > 0 && !kSanitized) {
        EXPECT_LT(after - before, 4096) << "KiB grown over 20 rounds of every scene";
    }
    for (const std::string& scene : scenes) {
        chooseLevelFor(scene);
        std::vector<Counts> seen;
        for (int round = 0; round < 12; ++round) {
            run.load(scene);
            run.frames(3);
            seen.push_back(counts());
        }
        // After the first couple of rounds (long-lived objects settle), nothing grows.
        for (size_t r = 3; r < seen.size(); ++r) {
            EXPECT_EQ(seen[r].objects, seen[2].objects) << scene << " round " << r;
            EXPECT_EQ(seen[r].bodies, seen[2].bodies) << scene << " round " << r;
            EXPECT_LE(seen[r].calls, seen[2].calls + 1) << scene << " round " << r;
        }
    }
}
