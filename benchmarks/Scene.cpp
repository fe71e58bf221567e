// Frame costs of the scene and time core: update dispatch and routine resumes.
//
// Targets: dispatching update to 10,000 behaviours under 0.1 ms a frame; resuming a routine
// that waits on seconds under 100 ns.

#include "platform/scene/World.hpp"
#include "platform/time/Routine.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// A behaviour with a trivial update, as most per-frame game code is.
class Spinner : public platform::Behaviour {
public:
    float angle = 0.0f;
    void update() override { angle += 1.0f; }
};

/// A component with no per-frame hooks.
class Prop : public platform::Component {};

/// `n` behaviours on objects of their own, after their starts have run. With `scattered`, an
/// object with a plain component is made between any two, so that the behaviours lie apart in
/// memory as they do in a loaded scene.
void makeSpinners(platform::World& world, int n, bool scattered) {
    for (int i = 0; i < n; ++i) {
        world.createObject("Spinner").add<Spinner>();
        if (scattered) {
            world.createObject("Prop").add<Prop>();
        }
    }
    world.step(kDt);
}

void runFrames(benchmark::State& state, platform::World& world, int n) {
    for (auto _ : state) {
        world.beginFrame(kDt);
        world.endFrame();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Scene_UpdateDispatch(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    platform::World world;
    makeSpinners(world, n, false);
    runFrames(state, world, n);
}
BENCHMARK(BM_Scene_UpdateDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Scene_UpdateDispatchScattered(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    platform::World world;
    makeSpinners(world, n, true);
    runFrames(state, world, n);
}
BENCHMARK(BM_Scene_UpdateDispatchScattered)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct BenchTime final : platform::RoutineScheduler::TimeSource {
    double seconds = 0.0;
    std::int64_t frames = 0;
    double now() const override { return seconds; }
    std::int64_t frame() const override { return frames; }
};

platform::Routine waitZeroForever() {
    for (;;) {
        co_await platform::seconds(0.0f);
    }
}

void BM_Time_RoutineResume(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    BenchTime time;
    platform::RoutineScheduler scheduler(time);
    int owners[4] = {};
    for (int i = 0; i < n; ++i) {
        scheduler.start(&owners[i % 4], "Wait", waitZeroForever());
    }

    // Each pass is one frame: every routine is due and resumes once.
    for (auto _ : state) {
        ++time.frames;
        time.seconds += kDt;
        scheduler.resumeDue();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Time_RoutineResume)->Arg(1000);

} // namespace
