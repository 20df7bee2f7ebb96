// The game's benchmarks, over every registered scene. Each figure has a baseline measured
// in the same run, because the machines we measure on are shared and noisy; bench/run.sh
// turns the JSON into ratios.
//
//   load/cold/<scene>     a fresh run (fresh statics, settings, backend and textures) and a
//                         fresh sprite catalogue: load the scene, run one frame, draw it with
//                         the software renderer at 1920x1080 (so its sprites are read,
//                         checked and rasterised). Fonts stay open between runs.
//   load/warm/<scene>     the scene loaded again in the same run (the previous copy torn
//                         down), then one frame without drawing.
//   frame/update/<scene>  one idle frame (starts, physics, pointer, updates, delayed calls),
//                         no drawing, after a second of frames to settle (a scene that moves
//                         on sooner by itself: its own frame, each time from a fresh load);
//                         the frames of its next five seconds, then loaded again (counter
//                         reloads), so that the frames measured do not depend on how many.
//   frame/drawn/<scene>   the same frame, then its draw list built and drawn at 1920x1080;
//                         counters rasterised_per_frame and uploads_per_frame (0: nothing is
//                         rasterised or uploaded frame by frame).
//   walkthroughs/all      every level's walkthrough from a fresh run, headless at 1/60 s a
//                         frame: wall time of the whole set; counters frames and sim_seconds.
//   walkthroughs/empty    baseline: as many frames of the empty scene, level by level.
//   solvers/<search>      one grid walkthrough search (levels/grid/solvers.h) on its level's
//                         start as authored, or, for the sliding picture, on 200 shuffles
//                         made by the level itself (seeds 1..200), the slowest one timed;
//                         counter explored: the positions it looked at (the most, over the
//                         shuffles). Baseline solvers/<search>/home: the same search from
//                         the solved position.
// Every group's baseline is the same measurement on "empty": a scene with a camera and
// nothing else (the long-lived objects are there, as in every scene).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/components.h"
#include "engine/backend/backend.h"
#include "engine/backend/sdl2/sdl_renderer.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "levels/game.h"
#include "levels/grid/solvers.h"
#include "levels/level.h"
#include "tests/harness/harness.h"

namespace {

constexpr const char* kEmpty = "empty";
constexpr const char* kEmptyScene = "BenchEmpty";
constexpr int kSettleFrames = 60;
constexpr int kMeasuredFrames = 300;  // a scene's frames measured from one load (seconds 1 to 6)
constexpr double kFrameSeconds = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

harness::RunOptions seeded() {
    harness::RunOptions o;
    o.seed = 7;
    return o;
}

void buildEmpty(eng::Engine& e) { e.create("camera").add<eng::Camera>(); }

// The current level set as the menu would before opening a level scene.
void chooseLevelFor(const std::string& scene) {
    if (scene.rfind("GS", 0) != 0) return;
    int s = std::atoi(scene.c_str() + 2);
    for (size_t i = 0; i < ControlData::arrLevelScene.size(); ++i)
        if (ControlData::arrLevelScene[i] == s) ControlGames::mLevel = int(i) + 1;
}

// A fresh headless run with a software renderer of its own at 1920x1080.
struct Fresh {
    harness::Run run{seeded()};
    std::unique_ptr<eng::HeadlessBackend> screen = eng::makeHeadlessBackend({});
    std::string scene;

    explicit Fresh(const std::string& benchScene) : scene(benchScene == kEmpty ? kEmptyScene : benchScene) {
        run.engine().registerScene(kEmptyScene, buildEmpty);
        screen->requestPicture(true);
        screen->renderer();  // the surface and the software renderer, made up front
    }
    void load() {
        chooseLevelFor(scene);
        run.load(scene);
    }
    bool draw() {
        eng::Renderer* r = screen->renderer();
        if (!r) return false;
        run.engine().setViewport(r->outputSize());
        r->draw(run.engine().buildDrawList(), run.engine().letterboxColor);
        return true;
    }
    // Loads the scene again when it has moved on by itself (a timer, a replay).
    bool stillThere() { return run.engine().sceneName() == scene; }
};

// Sprite asset roots that differ by name only, so that the sprite catalogue (keyed by
// root and path) reads and checks every file again, as in a fresh process.
class FreshAssetRoots {
public:
    FreshAssetRoots() : mReal(eng::platform::assetRoot()), mDir(harness::makeTempDir()) {}
    ~FreshAssetRoots() {
        eng::platform::setAssetRoot("");
        harness::removeTree(mDir);
    }
    void next() {
        std::string link = mDir + "/a" + std::to_string(mCount++);
        std::error_code ec;
        std::filesystem::create_directory_symlink(std::filesystem::absolute(mReal), link, ec);
        eng::platform::setAssetRoot(ec ? mReal : link);
    }

private:
    std::string mReal, mDir;
    int mCount = 0;
};

void loadCold(benchmark::State& state, std::string scene) {
    FreshAssetRoots roots;
    for (auto _ : state) {
        roots.next();
        auto f = std::make_unique<Fresh>(scene);
        auto t0 = Clock::now();
        f->load();
        f->run.frames(1);
        bool drawn = f->draw();
        state.SetIterationTime(secondsSince(t0));
        if (!drawn) {
            state.SkipWithError("no software renderer");
            break;
        }
        f.reset();
    }
}

void loadWarm(benchmark::State& state, std::string scene) {
    Fresh f(scene);
    f.load();
    f.run.frames(1);
    f.draw();
    for (auto _ : state) {
        f.load();
        f.run.frames(1);
    }
    benchmark::DoNotOptimize(f.run.engine().objectCount());
}

void frameCost(benchmark::State& state, std::string scene, bool drawn) {
    Fresh f(scene);
    // A scene that moves on by itself within the settling second (the start scene goes on
    // to the menu at its first frame) is loaded again, so that the frame measured is its own.
    auto settle = [&] {
        eng::random().seed(seeded().seed);  // each load plays the same frames
        f.load();
        for (int i = 0; i < kSettleFrames; ++i) {
            f.run.frames(1);
            if (drawn) f.draw();
            if (!f.stillThere()) {
                f.load();
                break;
            }
        }
    };
    settle();
    // The same frames of a scene however many are measured: a level that goes on by itself
    // (level 7 is lost when the first car comes down its lane) is loaded again after
    // kMeasuredFrames, so that a faster frame is not measured over later, other frames.
    int reloads = 0, measured = 0;
    const eng::sdl::RasterCounters before = eng::sdl::rasterCounters();
    for (auto _ : state) {
        if (!f.stillThere() || measured == kMeasuredFrames) {
            state.PauseTiming();
            settle();
            ++reloads;
            measured = 0;
            state.ResumeTiming();
        }
        ++measured;
        f.run.frames(1);
        if (drawn) f.draw();
    }
    state.counters["objects"] = double(f.run.engine().objectCount());
    state.counters["reloads"] = reloads;
    // Per measured frame (settling included when a scene had to be loaded again): none once
    // a scene has settled.
    const eng::sdl::RasterCounters& now = eng::sdl::rasterCounters();
    double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["rasterised_per_frame"] = double(now.rasterised - before.rasterised) / n;
    state.counters["uploads_per_frame"] = double(now.uploads - before.uploads) / n;
}

int levelOfScene(int scene) {
    for (size_t i = 0; i < ControlData::arrLevelScene.size(); ++i)
        if (ControlData::arrLevelScene[i] == scene) return int(i) + 1;
    return 0;
}

// Frames each level's walkthrough took in the last full pass (the baseline replays them).
std::vector<uint64_t>& walkthroughFrames() {
    static std::vector<uint64_t> frames;
    return frames;
}

void walkthroughs(benchmark::State& state) {
    uint64_t frames = 0;
    for (auto _ : state) {
        std::vector<uint64_t> perLevel;
        double wall = 0;
        for (const level::Definition* d : level::all()) {
            if (!d->solve) continue;
            harness::Run run{seeded()};
            auto t0 = Clock::now();
            ControlGames::mLevel = levelOfScene(d->scene);
            run.load(d->sceneName());
            run.frames(2);
            d->solve(run);
            wall += secondsSince(t0);
            if (ControlGames::inStatus != ControlGames::GAMES_WIN) {
                state.SkipWithError((d->sceneName() + ": the walkthrough did not win").c_str());
                return;
            }
            perLevel.push_back(run.engine().time().frame);
        }
        state.SetIterationTime(wall);
        frames = 0;
        for (uint64_t n : perLevel) frames += n;
        walkthroughFrames() = perLevel;
    }
    state.counters["levels"] = double(walkthroughFrames().size());
    state.counters["frames"] = double(frames);
    state.counters["sim_seconds"] = double(frames) * kFrameSeconds;
}

void walkthroughBaseline(benchmark::State& state) {
    if (walkthroughFrames().empty()) {
        state.SkipWithError("run walkthroughs/all first (same filter)");
        for (auto _ : state) {}
        return;
    }
    uint64_t frames = 0;
    for (auto _ : state) {
        double wall = 0;
        frames = 0;
        for (uint64_t n : walkthroughFrames()) {
            Fresh f(kEmpty);
            auto t0 = Clock::now();
            f.load();
            f.run.frames(int(n));
            wall += secondsSince(t0);
            frames += n;
        }
        state.SetIterationTime(wall);
    }
    state.counters["frames"] = double(frames);
    state.counters["sim_seconds"] = double(frames) * kFrameSeconds;
}

// ---- the grid walkthroughs' searches

// The sliding picture as level 28 shuffles it with each seed, read off its tiles.
std::vector<std::array<int, 16>> shuffledPictures(int count) {
    std::vector<std::array<int, 16>> out;
    for (int seed = 1; seed <= count; ++seed) {
        harness::RunOptions o;
        o.seed = uint64_t(seed);
        harness::Run run{o};
        chooseLevelFor("GS30");
        run.load("GS30");
        run.frames(2);
        std::array<int, 16> b{};
        for (int tag = 0; tag < 16; ++tag) {
            const eng::Image& img = run.comp<eng::Image>("tile." + std::to_string(tag));
            b[size_t(tag)] = img.color.a == 0 ? 0 : std::stoi(img.sprite.substr(5));
        }
        out.push_back(b);
    }
    return out;
}

// Runs search() once per input per iteration; the iteration's time is the slowest input's.
template <class Input, class Search>
void searchCost(benchmark::State& state, const std::vector<Input>& inputs, Search search) {
    size_t most = 0;
    for (auto _ : state) {
        double slowest = 0;
        for (const Input& in : inputs) {
            size_t explored = 0;
            auto t0 = Clock::now();
            benchmark::DoNotOptimize(search(in, &explored));
            slowest = std::max(slowest, secondsSince(t0));
            most = std::max(most, explored);
        }
        state.SetIterationTime(slowest);
    }
    state.counters["explored"] = double(most);
}

void registerSolvers() {
    using benchmark::kMicrosecond;
    auto add = [](const std::string& name, auto run) {
        benchmark::RegisterBenchmark(("solvers/" + name).c_str(), [run](benchmark::State& s) { run(s, false); })
            ->UseManualTime()->Unit(kMicrosecond);
        benchmark::RegisterBenchmark(("solvers/" + name + "/home").c_str(), [run](benchmark::State& s) { run(s, true); })
            ->UseManualTime()->Unit(kMicrosecond);
    };
    add("sliding-picture", [](benchmark::State& s, bool home) {
        std::array<int, 16> solved{};
        for (int k = 0; k < 16; ++k) solved[size_t(k)] = k;
        static const std::vector<std::array<int, 16>> shuffles = shuffledPictures(200);
        searchCost(s, home ? std::vector<std::array<int, 16>>{solved} : shuffles,
                   [](const std::array<int, 16>& b, size_t* n) { return solvers::slidingPicture(b, n); });
    });
    add("turning-tiles", [](benchmark::State& s, bool home) {
        std::vector<int> start = home ? std::vector<int>(9, 0) : std::vector<int>{2, 0, 2, 0, 2, 0, 2, 0, 2};
        searchCost(s, std::vector<std::vector<int>>{start}, [](const std::vector<int>& t, size_t* n) {
            return solvers::turningTiles(t, 3, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}, 3, n);
        });
    });
    add("shifting-rows", [](benchmark::State& s, bool home) {
        std::vector<int> start = home ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                      : std::vector<int>{7, 10, 5, 8, 9, 2, 11, 0, 1, 4, 3, 6};
        std::vector<std::vector<int>> cycles;
        for (int r = 0; r < 3; ++r) {
            cycles.push_back({4 * r, 4 * r + 1, 4 * r + 2, 4 * r + 3});
            cycles.push_back({4 * r + 3, 4 * r + 2, 4 * r + 1, 4 * r});
        }
        for (int c = 0; c < 4; ++c) {
            cycles.push_back({c, c + 4, c + 8});
            cycles.push_back({c + 8, c + 4, c});
        }
        searchCost(s, std::vector<std::vector<int>>{start},
                   [cycles](const std::vector<int>& v, size_t* n) { return solvers::shifts(v, cycles, 4, n); });
    });
    add("arrow-chain", [](benchmark::State& s, bool home) {
        // The arrows of level 34 as authored (tag 3 is the flag); home: a chain that runs
        // along the rows, found first.
        const std::vector<eng::Vec2> dirs{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        const std::vector<int> authored{2, 1, 4, 0, 0, 6, 1, 2, 7, 3, 2, 6, 6, 6, 4, 6};
        const std::vector<int> rows{0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 0, 0, 0, 6};
        std::vector<eng::Vec2> arrows;
        for (int d : home ? rows : authored) arrows.push_back(dirs[size_t(d)]);
        searchCost(s, std::vector<std::vector<eng::Vec2>>{arrows},
                   [](const std::vector<eng::Vec2>& a, size_t* n) { return solvers::arrowChain(a, 4, 4, 3, n); });
    });
    add("sliding-bricks", [](benchmark::State& s, bool home) {
        // Level 52's tray as authored; home: the red brick alone, one tap from the exit.
        struct At { int anchor, length; bool across; };
        const std::vector<At> tray{{12, 2, true}, {11, 2, false}, {26, 3, true}, {3, 3, true}, {10, 2, false},
                                   {2, 3, false}, {24, 2, true}, {29, 2, false}, {21, 2, true}, {1, 2, false}};
        std::vector<solvers::Brick> bricks;
        std::vector<int> anchors;
        for (size_t i = 0; i < (home ? 1 : tray.size()); ++i) {
            solvers::Brick b{{}, tray[i].across ? 1 : 6};
            for (int k = 0; k < tray[i].length; ++k) b.offsets.push_back(k * b.dir);
            bricks.push_back(b);
            anchors.push_back(tray[i].anchor);
        }
        searchCost(s, std::vector<std::vector<int>>{anchors}, [bricks](const std::vector<int>& a, size_t* n) {
            return solvers::slidingBricks(bricks, a, 6, 16, n);
        });
    });
}

}  // namespace

void registerScalingBenchmarks();  // bench/scaling_bench.cpp

namespace {

void registerAll() {
    registerScalingBenchmarks();
    std::vector<std::string> scenes{kEmpty};
    for (auto& s : game::sceneNames()) scenes.push_back(s);
    using benchmark::kMicrosecond;
    for (auto& s : scenes)
        benchmark::RegisterBenchmark(("load/cold/" + s).c_str(), loadCold, s)->UseManualTime()->Unit(kMicrosecond);
    for (auto& s : scenes)
        benchmark::RegisterBenchmark(("load/warm/" + s).c_str(), loadWarm, s)->UseRealTime()->Unit(kMicrosecond);
    for (auto& s : scenes)
        benchmark::RegisterBenchmark(("frame/update/" + s).c_str(), frameCost, s, false)
            ->UseRealTime()
            ->Unit(kMicrosecond);
    for (auto& s : scenes)
        benchmark::RegisterBenchmark(("frame/drawn/" + s).c_str(), frameCost, s, true)
            ->UseRealTime()
            ->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("walkthroughs/all", walkthroughs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("walkthroughs/empty", walkthroughBaseline)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    registerSolvers();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
