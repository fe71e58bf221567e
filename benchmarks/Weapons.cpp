// Frame cost of the player's weapons: an automatic weapon firing into a crowd, simulation only
// (physics, the weapon's whole per-frame step, hits through the damage contract, shells from the
// pool; no rendering).
//
// Target: a shot under 50 µs, flat from 10 to 200 targets (the rays and casts do not look at
// targets they do not reach).

#include "GameBench.hpp"

#include "app/RegisterTypes.hpp"

#include "kit/Damageable.hpp"
#include "kit/WeaponInventory.hpp"
#include "weapons/WeaponBehavior.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/ScriptInputDevice.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "platform/ui/UiSystem.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

constexpr float kDt = 1.0F / 60.0F;

/// An NPC's stand-in: takes every blow.
class Dummy final : public kit::Damageable {
public:
    float taken = 0.0F;
    void takeDamage(const kit::Hit& hit) override { taken += hit.amount; }
    static void reflect(platform::TypeBuilder<Dummy>& /*t*/) {}
};

platform::TypeRegistry& types() {
    static platform::TypeRegistry t = [] {
        platform::TypeRegistry r;
        escapade::registerAllTypes(r);
        platform::registerType<Dummy>(r, "Dummy");
        return r;
    }();
    return t;
}

/// `n` bodies standing in rows 6 to 30 m in front of the player, across the line of fire.
std::string crowd(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i % 10) * 1.2F - 5.4F;
        const float z = 6.0F + static_cast<float>(i / 10) * 1.2F;
        out += R"(, {"name": "Npc", "layer": 13, "tag": "Flesh", "transform": {"position": [)" + std::to_string(x) +
               ", 1.2, " + std::to_string(z) +
               R"(]}, "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Dummy"}]})";
    }
    return out;
}

void BM_Weapons_FireFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    platform::World world{platform::WorldConfig{.seed = 3, .types = &types()}};
    auto& input = world.addSystem(std::make_unique<platform::InputSystem>());
    world.addSystem(std::make_unique<platform::PhysicsSystem>());
    world.addSystem(std::make_unique<platform::UiSystem>(world));
    world.addSystem(std::make_unique<platform::AudioSystem>());
    // Every shot leaves the magazine full, so the weapon fires on every frame of the run.
    world.store().setInt("touch", 1);
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", types()};
    platform::test::placeGameModels(library);
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
      {"id": "player", "template": "player", "transform": {"position": [0, 0.9, 0]}},
      {"id": "pool", "template": "weapons/pool"})" +
                                             crowd(n) + "]}");
    platform::ContentError error;
    std::vector<platform::GameObject*> made;
    if (!library.loadScene(world, scene, "bench", made, error)) {
        state.SkipWithError(error.text().c_str());
        return;
    }
    for (platform::GameObject* root : made) {
        world.wake(*root);
    }
    world.step(kDt);
    auto* inventory = world.findObjectOfType<kit::WeaponInventory>();
    inventory->weapon(4)->haveWeapon = true; // the MP5, as a level would hand it out
    inventory->selectWeapon(4);
    for (int i = 0; i < 150; ++i) {
        world.step(kDt);
    }
    auto* weapon = dynamic_cast<game::WeaponBehavior*>(inventory->currentWeapon());
    if (weapon == nullptr) {
        state.SkipWithError("no weapon in hand");
        return;
    }
    weapon->fireRate = 0.001F; // a shot every frame
    weapon->InitializeWeapon();
    input.script().press(platform::InputButton::fire);
    world.step(kDt);
    const int reserveBefore = weapon->ammo;
    for (auto _ : state) {
        world.step(kDt);
    }
    const int shots = weapon->ammo - reserveBefore;
    if (shots < static_cast<int>(state.iterations()) / 2) {
        state.SkipWithError("the weapon stopped firing");
        return;
    }
    state.SetItemsProcessed(shots);
    state.counters["per_shot"] =
        benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Weapons_FireFrame)->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
