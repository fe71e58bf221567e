// Frame cost of the player's rig as the game ships it, simulation only (physics, the motor, the
// hub's whole per-frame and late step, the body, the weapon in hand; no rendering): the player
// walks in circles with hunger and thirst on, looking at nothing (/0) or holding use and aim while
// a usable first-aid kit is under the reticle (/1: the use ray hits, the pick-up texture is
// chosen every frame).
//
// Target: a frame under 0.1 ms on one core, and no cost from the use ray beyond its one cast.

#include "GameBench.hpp"

#include "app/RegisterTypes.hpp"

#include "player/FPSPlayer.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/ScriptInputDevice.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

constexpr float kDt = 1.0F / 60.0F;

void BM_Player_Frame(benchmark::State& state) {
    const bool using_ = state.range(0) == 1;
    platform::World world{platform::WorldConfig{.seed = 3, .types = &bench::gameTypes()}};
    auto& input = world.addSystem(std::make_unique<platform::InputSystem>());
    world.addSystem(std::make_unique<platform::PhysicsSystem>());
    world.addSystem(std::make_unique<platform::UiSystem>(world));
    world.addSystem(std::make_unique<platform::AudioSystem>());
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", bench::gameTypes()};
    platform::test::placeGameModels(library);
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [4000, 1, 4000]}]},
      {"id": "kit", "name": "FirstAid", "transform": {"position": [0, 1.65, 1.6]},
       "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
                      {"type": "HealthPickup", "healAmount": 0, "removeOnUse": false}]},
      {"id": "player", "template": "player", "transform": {"position": [0, 0.9, 0]},
       "overrides": {":FPSPlayer": {"usePlayerHunger": true, "usePlayerThirst": true,
                                   "maxHungerPoints": 1000000, "maxThirstPoints": 1000000}}}
    ]})");
    platform::ContentError error;
    std::vector<platform::GameObject*> made;
    if (!library.loadScene(world, scene, "bench", made, error)) {
        state.SkipWithError(error.text().c_str());
        return;
    }
    for (platform::GameObject* root : made) {
        world.wake(*root);
    }
    for (int i = 0; i < 120; ++i) {
        world.step(kDt);
    }
    if (using_) {
        input.script().press(platform::InputButton::use);
        input.script().press(platform::InputButton::aim);
    } else {
        world.destroy(*world.find("FirstAid"));
        // Round and round on a circle of about 3 m, however long the run.
        input.script().setMove({0.0F, 1.0F});
        input.script().setLookStick({0.5F, 0.0F});
    }
    for (int i = 0; i < 10; ++i) {
        world.step(kDt);
    }
    for (auto _ : state) {
        world.step(kDt);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Player_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
