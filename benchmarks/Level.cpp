// Frame cost of a level as it ships: the park on day 1 with the player's rig, the overlay and its
// referee, the cash, the exit, the wave and the pause panel, simulation only (every system the
// program installs headless; nothing is drawn).
//
// Target: under 0.3 ms a frame on one core.
//
// Each map as it ships, headless: BM_Map_Load/<scene> loads it (its objects, models and navigation
// mesh; target under 1 s) and BM_Map_Frame/<scene> steps its first story day with every enemy
// option on (the zombie and robot groups and Vorna about).

#include "GameBench.hpp"

#include "app/RegisterTypes.hpp"

#include "level/DinosaurCount.hpp"
#include "player/FPSPlayer.hpp"

#include "platform/data/Content.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr float kDt = 1.0F / 60.0F;

/// The game's world for day `level` on map `map`, with every enemy option on or off.
struct Game : bench::GameWorld {
    Game(int map, int level, bool enemies) : ShippedWorld(5, map, level) {
        for (const char* option : {"Easy", "Robot", "Vorna"}) {
            store->setInt(option, enemies ? 1 : 0);
        }
    }
};

/// Steps `scene` as it is played (past the fade-in and the mission title) and measures a frame.
void measureFrames(benchmark::State& state, const std::string& scene, int map, int level, bool enemies) {
    Game game(map, level, enemies);
    platform::World& world = game.world;
    platform::KeyStore* store = game.store.get();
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

void BM_Level_Frame(benchmark::State& state, const std::string& scene) {
    measureFrames(state, scene, 0, 1, false);
}
BENCHMARK_CAPTURE(BM_Level_Frame, park, std::string("park"))->Unit(benchmark::kMillisecond);

/// The map scenes by map number.
constexpr const char* kMaps[] = {"park", "housefirst", "house1", "super", "gym", "mansion"};

void BM_Map_Load(benchmark::State& state, int map) {
    Game game(map, 10 * map + 1, true);
    for (auto _ : state) {
        if (!game.world.loadSceneNow(kMaps[map])) {
            state.SkipWithError("the map did not load");
            return;
        }
    }
}

void BM_Map_Frame(benchmark::State& state, int map) {
    measureFrames(state, kMaps[map], map, 10 * map + 1, true);
}

const bool kMapsRegistered = [] {
    for (int map = 0; map < static_cast<int>(std::size(kMaps)); ++map) {
        const std::string scene = kMaps[map];
        benchmark::RegisterBenchmark(("BM_Map_Load/" + scene).c_str(), BM_Map_Load, map)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Map_Frame/" + scene).c_str(), BM_Map_Frame, map)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
