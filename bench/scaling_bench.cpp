// How the engine's costs grow with the size of a scene: each benchmark runs at 256, 1024
// and 4096 of its unit (objects, particles, delayed calls) and reports the cost per unit
// ("per_unit", seconds); a linear engine keeps that figure flat. Google Benchmark's fitted
// complexity is printed beside them.
//
//   scale/drawlist/N   the draw list of N UI images in groups of 16 under a camera
//   scale/particles/N  the draw list of one burst of N particles
//   scale/frame/N      one idle frame of N objects, each with a component that updates
//   scale/calls/N      one frame in which N delayed calls fall due (then scheduled again)
//   scale/press/N      a press and release over N buttons
//   scale/remove/N     N objects with a pending call each removed, and the frame that frees them
//   scale/quads/N      N small sprite quads drawn by the software renderer on a 256x256 picture
//                      (what each quad costs the renderer besides its pixels)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl_devices.h"
#include "engine/engine.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kGroup = 16;

class Ticker : public eng::Component {
public:
    int ticks = 0;
    void awake() override { defineOp("tick", [this] { ++ticks; }); }
    void update() override { ++ticks; }
};

// N UI images in groups of kGroup, each group under its own parent; every one a button
// when asked, so presses have N targets to look through.
void fill(eng::Engine& e, int n, bool buttons) {
    e.create("camera").add<eng::Camera>();
    eng::GameObject* group = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % kGroup == 0) group = &e.createUI("group." + std::to_string(i / kGroup), {1920, 1080});
        eng::GameObject& o = e.createUI("o." + std::to_string(i), {20, 20}, group);
        o.setAnchoredPosition({float(i % 90) * 20 - 900, float(i / 90 % 50) * 20 - 500});
        o.add<eng::Image>("", eng::Color::rgb(0x336699));
        if (buttons) o.add<eng::Button>();
        o.add<Ticker>();
    }
}

struct Scene {
    harness::Run run{harness::RunOptions{.longLived = false}};
    Scene(int n, bool buttons) {
        run.engine().registerScene("scale", [n, buttons](eng::Engine& e) { fill(e, n, buttons); });
        run.load("scale");
        run.frames(2);
    }
    eng::Engine& e() { return run.engine(); }
};

// Seconds per unit (object, particle, call), printed with an SI prefix ("52n" is 52 ns).
void perUnit(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    state.counters["per_unit"] = benchmark::Counter(double(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void drawList(benchmark::State& state) {
    Scene s(int(state.range(0)), false);
    for (auto _ : state) benchmark::DoNotOptimize(s.e().buildDrawList());
    perUnit(state);
}

void particles(benchmark::State& state) {
    Scene s(0, false);
    auto* burst = s.e().create("burst").add<eng::ParticleBurst>(
        eng::BurstDef{.count = int(state.range(0)), .duration = 0, .lifetime = {1000, 1000}, .gravity = 0});
    s.run.frames(2);
    for (auto _ : state) benchmark::DoNotOptimize(s.e().buildDrawList());
    if (int(burst->particles().size()) != state.range(0)) state.SkipWithError("the burst is not full");
    perUnit(state);
}

void frame(benchmark::State& state) {
    Scene s(int(state.range(0)), false);
    for (auto _ : state) s.run.frames(1);
    perUnit(state);
}

void calls(benchmark::State& state) {
    Scene s(int(state.range(0)), false);
    auto tickers = s.e().findAll<Ticker>();
    for (auto _ : state) {
        state.PauseTiming();
        for (Ticker* t : tickers) t->invoke("tick", 0);
        state.ResumeTiming();
        s.run.frames(1);
    }
    if (s.e().pendingCalls() != 0) state.SkipWithError("calls left over");
    perUnit(state);
}

void press(benchmark::State& state) {
    Scene s(int(state.range(0)), true);
    eng::Vec2 at = s.e().screenPointOf(*s.e().find("o.0"));
    for (auto _ : state) s.run.tapAt(at);
    perUnit(state);
}

void remove(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene s(n, false);
        for (Ticker* t : s.e().findAll<Ticker>()) t->invoke("tick", 100);
        auto groups = s.e().roots();
        state.ResumeTiming();
        for (eng::GameObject* g : groups)
            if (g->name != "camera") g->destroy();
        s.run.frames(1);
        state.PauseTiming();
        if (s.e().pendingCalls() != 0) state.SkipWithError("calls of removed objects left over");
        state.ResumeTiming();
    }
    perUnit(state);
}

void quads(benchmark::State& state) {
    const int n = int(state.range(0));
    std::unique_ptr<eng::Renderer> r = eng::makeSoftwareRenderer(256, 256);
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::vector<eng::DrawCommand> list(size_t(n), eng::DrawCommand{eng::DrawCommand::Quad, {}, {}});
    const char* sprites[] = {"ui/lock_ic", "ui/play_ic", "ui/page_dot", "ui/page_dot_on"};
    for (int i = 0; i < n; ++i) {
        eng::DrawQuad& q = list[size_t(i)].quad;
        q.sprite = sprites[i % 4];
        q.center = {float(i % 30) * 8 + 8, float(i / 30 % 30) * 8 + 8};
        q.size = {6, 6};
        q.color = eng::Color::white();
    }
    r->draw(list, eng::Color::black());  // rasterised once, here
    for (auto _ : state) r->draw(list, eng::Color::black());
    perUnit(state);
}

}  // namespace

void registerScalingBenchmarks() {
    using benchmark::kMicrosecond;
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> all[] = {{"scale/drawlist", drawList}, {"scale/particles", particles},
                                              {"scale/frame", frame},       {"scale/calls", calls},
                                              {"scale/press", press},       {"scale/remove", remove},
                                              {"scale/quads", quads}};
    for (auto [name, fn] : all)
        benchmark::RegisterBenchmark(name, fn)
            ->RangeMultiplier(4)
            ->Range(256, 4096)
            ->Complexity(benchmark::oN)
            ->Unit(kMicrosecond);
}
