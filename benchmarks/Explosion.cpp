// The worst frame of a chain of explosions: barrels in a row across the park's south lawn, 2.1 m apart,
// each setting off the next 0.2 s later, among NPCs hunting the player and crates that break.
// Simulation only (nothing drawn); the time reported is the slowest frame of the whole chain, and
// its mean over the runs. Counters: worst_ms (wall clock), worst_cpu_ms (the thread's own time, which
// a busy machine does not inflate) and allocs (heap allocations in the chain's frames, a run's mean:
// NPC deaths and the routines' frames; shards, dust, sounds and the blast's lists make none).

#include "AllocationCounter.hpp"
#include "GameBench.hpp"

#include "app/RegisterTypes.hpp"

#include "destructibles/ExplosiveObject.hpp"
#include "level/DinosaurCount.hpp"
#include "npc/AI.hpp"
#include "player/FPSPlayer.hpp"

#include "platform/data/Content.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1.0e-9;
}

constexpr float kDt = 1.0F / 60.0F;
constexpr int kNpcs = 40;
constexpr int kProps = 100;
// The row: from the west hedge eastwards, clear of the trees, lamps and benches.
constexpr float kRowX = -19.0F;
constexpr float kRowZ = -10.8F;
constexpr float kSpacing = 2.1F;

void BM_Explosion_Chain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::GameWorld game(9, 0, 1);
    platform::World& world = game.world;
    platform::ContentLibrary& library = game.library;
    if (!world.loadSceneNow("park")) {
        state.SkipWithError("the park did not load");
        return;
    }
    platform::ContentError error;
    platform::GameObject* barrel = library.prototype(world, "props/barrel", error);
    platform::GameObject* crate = library.prototype(world, "props/crate", error);
    platform::GameObject* zombie = library.prototype(world, "npc/zombie", error);
    if (barrel == nullptr || crate == nullptr || zombie == nullptr) {
        state.SkipWithError("a template did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) {
        world.step(kDt);
    }
    if (auto* referee = world.findObjectOfType<game::DinosaurCount>()) {
        referee->DinoCount = 1.0e7F;
    }
    if (auto* player = world.findObjectOfType<game::FPSPlayer>()) {
        player->invulnerable = true;
    }
    const platform::Quat none{1.0F, 0.0F, 0.0F, 0.0F};
    std::vector<platform::Handle<platform::GameObject>> placed;
    double worst = 0.0;
    double worstCpu = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        placed.clear();
        std::vector<game::ExplosiveObject*> chain;
        for (int b = 0; b < count; ++b) {
            platform::GameObject& made =
                world.instantiate(*barrel, {kRowX + kSpacing * static_cast<float>(b), 0.45F, kRowZ}, none);
            placed.emplace_back(&made);
            chain.push_back(made.get<game::ExplosiveObject>());
        }
        for (int p = 0; p < kProps; ++p) {
            const float a = 2.3999632F * static_cast<float>(p);
            const float r = 4.0F + 11.0F * std::fmod(0.618034F * static_cast<float>(p), 1.0F);
            placed.emplace_back(
                &world.instantiate(*crate, {1.6F * r * std::sin(a), 0.4F, kRowZ + 0.6F * r * std::cos(a)}, none));
        }
        int npcs = 0;
        for (int i = 0; npcs < kNpcs && i < 40 * kNpcs; ++i) {
            const float a = 1.1F + 2.3999632F * static_cast<float>(i);
            const float r = 5.0F + 9.0F * std::fmod(0.381966F * static_cast<float>(i), 1.0F);
            platform::GameObject& made =
                world.instantiate(*zombie, {1.4F * r * std::sin(a), 0.0F, kRowZ + 0.8F * r * std::cos(a)}, none);
            const auto* agent = made.get<platform::NavMeshAgent>();
            if (agent == nullptr || !agent->isOnNavMesh()) {
                world.destroyNow(made);
                continue;
            }
            placed.emplace_back(&made);
            ++npcs;
        }
        for (int i = 0; i < 30; ++i) {
            world.step(kDt);
        }
        if (chain.empty() || chain.front() == nullptr) {
            state.SkipWithError("the barrel has no explosive");
            return;
        }
        chain.front()->ApplyDamage(1000.0F);
        double slowest = 0.0;
        const long allocationsBefore = platform::test::allocationCount();
        // Until the last barrel has gone off and a second more for its fallout (kills in the chain
        // may slow time down), at most two minutes of frames.
        const game::ExplosiveObject* last = chain.back();
        int after = -1;
        for (int f = 0; f < 7200 && after != 0; ++f) {
            const double cpuStart = threadSeconds();
            const auto start = std::chrono::steady_clock::now();
            world.step(kDt);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            worstCpu = std::max(worstCpu, threadSeconds() - cpuStart);
            if (after < 0 && last->exploded) {
                after = static_cast<int>(1.0F / kDt);
            } else if (after > 0) {
                --after;
            }
        }
        if (after != 0) {
            state.SkipWithError("the chain stopped before its last barrel");
            return;
        }
        allocations += platform::test::allocationCount() - allocationsBefore;
        state.SetIterationTime(slowest);
        worst = std::max(worst, slowest);
        for (auto& h : placed) {
            if (platform::GameObject* go = h.get()) {
                world.destroyNow(*go);
            }
        }
        for (int i = 0; i < 10; ++i) {
            world.step(kDt);
        }
    }
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["worst_cpu_ms"] = worstCpu * 1000.0;
    state.counters["allocs"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_Explosion_Chain)->Arg(20)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace
