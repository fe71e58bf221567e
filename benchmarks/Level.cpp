// Frame cost of a level as it ships: the park on day 1 with the player's rig, the overlay and its
// referee, the cash, the exit, the wave and the pause panel, simulation only (every system the
// program installs headless; nothing is drawn).
//
// Target: under 0.3 ms a frame on one core.

#include "app/RegisterTypes.hpp"

#include "level/DinosaurCount.hpp"
#include "player/FPSPlayer.hpp"

#include "platform/data/Content.hpp"
#include "platform/render/ModelLibrary.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

/// The game's models, placed as the program places them (one library for the whole run).
void placeGameModels(platform::ContentLibrary& library) {
    static platform::ModelLibrary models(ESCAPADE_SOURCE_DIR "/content/models");
    library.setModelPlacer([](platform::World& world, platform::GameObject& holder, const std::string& name,
                              std::string& error) { return models.place(world, holder, name, error); });
}

constexpr float kDt = 1.0F / 60.0F;

platform::TypeRegistry& types() {
    static platform::TypeRegistry t = [] {
        platform::TypeRegistry r;
        escapade::registerAllTypes(r);
        return r;
    }();
    return t;
}

void BM_Level_Frame(benchmark::State& state, const std::string& scene) {
    auto store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{.seed = 5, .types = &types(), .store = store.get()}};
    escapade::installSystems(world, false);
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", types()};
    placeGameModels(library);
    world.scenes().setLoader(library.sceneLoader());
    store->setInt("Level", 1);
    store->setInt("Map", 0);
    if (!world.loadSceneNow(scene)) {
        state.SkipWithError(("the scene " + scene + " did not load").c_str());
        return;
    }
    // Past the fade-in and the mission title: the level as it is played.
    for (int i = 0; i < 300; ++i) {
        world.step(kDt);
    }
    // Neither the clock nor hunger may end the level however many frames the measure takes.
    if (auto* referee = world.findObjectOfType<game::DinosaurCount>()) {
        referee->DinoCount = 1.0e7F;
    }
    if (auto* player = world.findObjectOfType<game::FPSPlayer>()) {
        player->invulnerable = true;
    }
    for (auto _ : state) {
        world.step(kDt);
    }
    if (store->getInt("EndLevel") != 0) {
        state.SkipWithError("the level ended while it was measured");
    }
}
BENCHMARK_CAPTURE(BM_Level_Frame, park, std::string("park"))->Unit(benchmark::kMillisecond);

} // namespace
