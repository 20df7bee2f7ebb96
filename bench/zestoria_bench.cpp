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
//                         on sooner by itself: its own frame, each time from a fresh load).
//   frame/drawn/<scene>   the same frame, then its draw list built and drawn at 1920x1080;
//                         counters rasterised_per_frame and uploads_per_frame (0: nothing is
//                         rasterised or uploaded frame by frame).
//   walkthroughs/all      every level's walkthrough from a fresh run, headless at 1/60 s a
//                         frame: wall time of the whole set; counters frames and sim_seconds.
//   walkthroughs/empty    baseline: as many frames of the empty scene, level by level.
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
#include "engine/backend/backend.h"
#include "engine/backend/sdl2/sdl_renderer.h"
#include "engine/platform.h"
#include "levels/game.h"
#include "levels/level.h"
#include "tests/harness/harness.h"

namespace {

constexpr const char* kEmpty = "empty";
constexpr const char* kEmptyScene = "BenchEmpty";
constexpr int kSettleFrames = 60;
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
    int reloads = 0;
    const eng::sdl::RasterCounters before = eng::sdl::rasterCounters();
    for (auto _ : state) {
        if (!f.stillThere()) {
            state.PauseTiming();
            settle();
            ++reloads;
            state.ResumeTiming();
        }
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
