// Frame cost of NPCs hunting the player in the park: perception, navigation, animation (the
// models' skeletons posed) and simulation (hit parts riding the bones), nothing drawn. Reported
// per NPC (per_npc): the cost of one NPC should stay flat from 10 to 200.

#include "GameBench.hpp"

#include "app/RegisterTypes.hpp"

#include "level/DinosaurCount.hpp"
#include "npc/AI.hpp"
#include "player/FPSPlayer.hpp"

#include "platform/data/Content.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kDt = 1.0F / 60.0F;

void BM_Npc_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::GameWorld game(5, 0, 1);
    platform::World& world = game.world;
    platform::ContentLibrary& library = game.library;
    if (!world.loadSceneNow("park")) {
        state.SkipWithError("the park did not load");
        return;
    }
    platform::ContentError error;
    platform::GameObject* zombie = library.prototype(world, "npc/zombie", error);
    if (zombie == nullptr) {
        state.SkipWithError("the zombie template did not load");
        return;
    }
    // Hunters on a spiral inside the park's walls; spots off the navigation mesh (props, the
    // sandpit's edge) are skipped.
    int placed = 0;
    for (int i = 0; placed < count && i < 40 * count; ++i) {
        const float a = 2.3999632F * static_cast<float>(i);
        const float r = 4.0F + 10.0F * std::fmod(0.618034F * static_cast<float>(i), 1.0F);
        platform::GameObject& made =
            world.instantiate(*zombie, {r * std::sin(a), 0.0F, -2.0F + r * std::cos(a)}, platform::Quat{1, 0, 0, 0});
        const auto* agent = made.get<platform::NavMeshAgent>();
        if (agent == nullptr || !agent->isOnNavMesh()) {
            world.destroyNow(made);
            continue;
        }
        if (auto* ai = made.get<game::AI>()) {
            ai->huntPlayer = true;
        }
        ++placed;
    }
    for (int i = 0; i < 300; ++i) {
        world.step(kDt);
    }
    if (auto* referee = world.findObjectOfType<game::DinosaurCount>()) {
        referee->DinoCount = 1.0e7F;
    }
    if (auto* player = world.findObjectOfType<game::FPSPlayer>()) {
        player->invulnerable = true;
    }
    int hunting = 0;
    for (const platform::GameObject* go : world.allObjects()) {
        const auto* ai = go->get<game::AI>();
        hunting += ai != nullptr && ai->hasSpawned() && ai->huntPlayer ? 1 : 0;
    }
    if (hunting < count) {
        state.SkipWithError("some NPCs are not on the park's navigation mesh");
        return;
    }
    for (auto _ : state) {
        world.step(kDt);
    }
    state.counters["per_npc"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Npc_Frame)->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
