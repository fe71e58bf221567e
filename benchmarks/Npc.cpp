// Frame cost of NPCs hunting the player in the park: perception, navigation, animation and
// simulation, nothing drawn. Reported per NPC (per_npc): the cost of one NPC should stay flat
// from 10 to 200 of them.

#include "app/RegisterTypes.hpp"

#include "level/DinosaurCount.hpp"
#include "npc/AI.hpp"
#include "player/FPSPlayer.hpp"

#include "platform/data/Content.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kDt = 1.0F / 60.0F;

platform::TypeRegistry& types() {
    static platform::TypeRegistry t = [] {
        platform::TypeRegistry r;
        escapade::registerAllTypes(r);
        return r;
    }();
    return t;
}

void BM_Npc_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{.seed = 5, .types = &types(), .store = store.get()}};
    escapade::installSystems(world, false);
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", types()};
    world.scenes().setLoader(library.sceneLoader());
    store->setInt("Level", 1);
    store->setInt("Map", 0);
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
    // A ring of hunters around the player's start, 8 to 14 m away.
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853F * static_cast<float>(i) / static_cast<float>(count);
        const float r = 8.0F + 6.0F * static_cast<float>(i % 4) / 3.0F;
        platform::GameObject& made =
            world.instantiate(*zombie, {r * std::sin(a), 0.0F, -16.0F + r * std::cos(a)}, platform::Quat{1, 0, 0, 0});
        if (auto* ai = made.get<game::AI>()) {
            ai->huntPlayer = true;
        }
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
    for (auto _ : state) {
        world.step(kDt);
    }
    state.counters["per_npc"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Npc_Frame)->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
