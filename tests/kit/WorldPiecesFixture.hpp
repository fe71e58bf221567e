#pragma once
// A small world for the kit's world pieces (pool, effects, explosives, roster, spawn points):
// physics, sound on the null device with one test clip, and stand-ins for the game's NPC `AI`,
// `WaveManager`, player hub and weapon. Frames are one fixed step long.

#include "kit/Damageable.hpp"
#include "kit/KitWorldTypes.hpp"
#include "kit/NpcLink.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/WaveLink.hpp"
#include "kit/WeaponLink.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit_world_test {

using platform::Vec3;

/// Stands in for the game's AI: counts its spawns and records its move orders. Like the AI, an
/// NPC that was not created by a spawner spawns itself 3 s after it is enabled.
class TestNpc : public kit::NpcLink {
public:
    int spawnCalls = 0;
    std::vector<std::pair<Vec3, bool>> orders;

    void onEnable() override {
        if (!spawned) {
            stopAllRoutines();
            startRoutine("delayspawn", delaySpawn());
        }
    }
    void SpawnNPC() override { ++spawnCalls; }
    void GoToPosition(Vec3 position, bool runToPos) override { orders.emplace_back(position, runToPos); }

    static void reflect(platform::TypeBuilder<TestNpc>& t) { reflectLink(t); }

private:
    platform::Routine delaySpawn() {
        co_await platform::seconds(3.0F);
        SpawnNPC();
    }
};

class TestWave : public kit::WaveLink {
public:
    static void reflect(platform::TypeBuilder<TestWave>& t) { reflectLink(t); }
};

/// A damage receiver that records every hit.
class DamageTarget : public kit::Damageable {
public:
    std::vector<float> hits;
    std::vector<kit::Hit> blows;
    void takeDamage(const kit::Hit& hit) override {
        hits.push_back(hit.amount);
        blows.push_back(hit);
    }
};

/// The player's hub: records the damage it takes.
class PlayerStandIn : public kit::PlayerLink {
public:
    std::vector<float> hits;
    void ApplyDamage(float damage, platform::GameObject*, bool) override { hits.push_back(damage); }
    void HealPlayer(float, bool) override {}
    void UpdateHunger(float) override {}
    void UpdateThirst(float) override {}
    void RestartMap() override {}
    void UpdateHitTime() override {}
    void setCurrentWeapon(platform::Handle<kit::WeaponLink>) override {}
};

class WeaponStandIn : public kit::WeaponLink {
public:
    void InitializeWeapon() override {}
    bool CheckForReload() override { return false; }
};

/// Counts the hooks a pooled copy receives.
class HookCounter : public platform::Behaviour {
public:
    int awakes = 0;
    int enables = 0;
    void awake() override { ++awakes; }
    void onEnable() override { ++enables; }
};

MATCHER_P2(Vec3Near, expected, tolerance, "") {
    const Vec3 d = arg - expected;
    *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance;
}

inline platform::TypeRegistry worldTypes() {
    platform::TypeRegistry types;
    platform::registerPhysicsTypes(types);
    platform::registerRenderTypes(types);
    platform::registerAudioTypes(types);
    kit::registerKitWorldTypes(types);
    platform::registerType<TestNpc>(types, "TestNpc");
    platform::registerType<TestWave>(types, "TestWave");
    return types;
}

class WorldPiecesTest : public ::testing::Test {
protected:
    using GameObject = platform::GameObject;
    static constexpr float kDt = 0.02F;

    WorldPiecesTest() {
        world.clock().setFixedDeltaTime(kDt);
        audio.addClip(platform::AudioClip("boom", std::vector<float>(4410, 0.25F)));
    }

    /// Frames of one fixed step each, for `seconds` of game time.
    void run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }
    GameObject& object(const std::string& name, Vec3 position, int layer = 0) {
        GameObject& go = world.createObject(name);
        go.transform().setPosition(position);
        go.setLayer(layer);
        return go;
    }
    /// A switched-off object: components added to it wake when it is switched on.
    GameObject& inactiveObject(const std::string& name, Vec3 position, int layer = 0) {
        GameObject& go = object(name, position, layer);
        go.setActive(false);
        return go;
    }
    /// An object under the hidden prototype root: never active, only copied.
    GameObject& prototype(const std::string& name) { return world.createObject(name, &world.prototypeRoot()); }
    platform::TemplateRef templateOf(GameObject& proto) {
        return platform::TemplateRef{proto.name(), platform::Handle<GameObject>(&proto)};
    }
    platform::BoxCollider& box(GameObject& go, Vec3 size, bool trigger = false) {
        auto& b = go.add<platform::BoxCollider>();
        b.setSize(size);
        b.setTrigger(trigger);
        return b;
    }

    platform::TypeRegistry types = worldTypes();
    platform::World world{platform::WorldConfig{7, &types, nullptr}};
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::RenderSystem& render = world.addSystem(std::make_unique<platform::RenderSystem>());
    platform::AudioSystem& audio = world.addSystem(
        std::make_unique<platform::AudioSystem>(platform::makeNullAudioDevice(), platform::AudioSystemConfig{false}));
};

} // namespace kit_world_test
