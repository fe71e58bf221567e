/*
 * Gives NPC tests a small world that they fill through a callback and advance by hand. A test
 * stores its keys with setKeys, calls loadScene with a builder that uses addNpc, and then moves
 * time on with run. The Npc handles returned by addNpc let it read and change components directly,
 * while log lines gather in the background for countLogs. The roster pointer is null until
 * loadScene has run its loader.
 */
#pragma once
// A small park for the NPC tests: a 40 m walkable ground with a navigation mesh, physics, the
// roster on "NPC Manager", and NPCs built in code with the game's AI, CharacterDamage,
// NPCAttack and (optionally) ragdoll body parts. Frames are one fixed step long; the world's
// generator has a fixed seed.

#include "npc/AI.hpp"
#include "npc/CharacterDamage.hpp"
#include "npc/LocationDamage.hpp"
#include "npc/NPCAttack.hpp"
#include "npc/NpcTypes.hpp"
#include "state/ProgressKeys.hpp"

#include "kit/FactionRoster.hpp"
#include "kit/KitWorldTypes.hpp"
#include "kit/PatrolRoute.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavObstacleBox.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace npc_test {

using platform::GameObject;
using platform::Vec3;

// Plain pointers to objects that the world owns, so copies are cheap and refer to the same NPC,
// but none may be used after the fixture is gone.
struct Npc {
    GameObject* object = nullptr;
    game::AI* ai = nullptr;
    game::CharacterDamage* damage = nullptr;
    game::NPCAttack* attack = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    /// Ragdoll body parts (layer 13), when asked for.
    std::vector<GameObject*> parts;
};

// The world is configured with this registry, so a component type from another module needs its
// registration added here.
inline platform::TypeRegistry npcTypes() {
    platform::TypeRegistry types;
    platform::registerPhysicsTypes(types);
    platform::registerNavTypes(types);
    platform::registerAnimTypes(types);
    kit::registerKitWorldTypes(types);
    game::registerNpcTypes(types);
    return types;
}

class NpcTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02F;
    using Builder = std::function<void(std::vector<GameObject*>& roots)>;

    // Matches the time run() passes to each step, so one call to step advances one fixed step.
    NpcTest() { world.clock().setFixedDeltaTime(kDt); }

    // Call it before loadScene, so that components already find the keys when the scene wakes.
    void setKeys(int level, bool freeMode, bool survival = false) {
        game::storeKey(world.store(), game::keys::Level, level);
        game::storeKey(world.store(), game::keys::FreeMode, freeMode ? 1 : 0);
        game::storeKey(world.store(), game::keys::SurvivalMode, survival ? 1 : 0);
    }

    /// Loads a scene of the ground, the roster and what `build` adds.
    void loadScene(const Builder& build) {
        // The builder is copied into the loader, but what it captured by reference still belongs
        // to the test and must outlive the load.
        world.scenes().setLoader(
            [this, build](platform::World& w, const std::string&, std::vector<GameObject*>& roots, std::string&) {
                GameObject& ground = w.createDormant("Ground", nullptr);
                // The box is 1 m high and centred at -0.5, which puts the walkable surface at y =
                // 0, where the NPCs are placed.
                ground.transform().setLocalPosition({0.0F, -0.5F, 0.0F});
                auto& box = w.add<platform::NavObstacleBox>(ground);
                box.size = {40.0F, 1.0F, 40.0F};
                box.walkable = true;
                roots.push_back(&ground);
                GameObject& manager = w.createDormant("NPC Manager", nullptr);
                roster = &w.add<kit::FactionRoster>(manager);
                roots.push_back(&manager);
                build(roots);
                return true;
            });
        // ASSERT_TRUE returns from the enclosing function on failure, so loadScene has to return
        // void.
        ASSERT_TRUE(world.loadSceneNow("test"));
    }

    /// An NPC at `position` (dormant until the scene wakes); `parts` ragdoll bodies below it.
    Npc addNpc(std::vector<GameObject*>& roots, const std::string& name, Vec3 position, int parts = 0,
               const std::function<void(Npc&)>& configure = {}) {
        Npc n;
        n.object = &world.createDormant(name, nullptr);
        n.object->transform().setLocalPosition(position);
        n.agent = &world.add<platform::NavMeshAgent>(*n.object);
        n.ai = &world.add<game::AI>(*n.object);
        n.damage = &world.add<game::CharacterDamage>(*n.object);
        n.attack = &world.add<game::NPCAttack>(*n.object);
        // Parts are children of the NPC and are not added to roots themselves. Their centres rise
        // by 0.6 m from 0.5 m: part 0 at 0.5, part 1 at 1.1, part 2 at 1.7.
        for (int i = 0; i < parts; ++i) {
            GameObject& part = world.createDormant(name + " part " + std::to_string(i), &n.object->transform());
            part.setLayer(13);
            part.transform().setLocalPosition({0.0F, 0.5F + 0.6F * static_cast<float>(i), 0.0F});
            auto& collider = world.add<platform::BoxCollider>(part);
            collider.setSize({0.4F, 0.5F, 0.4F});
            world.add<platform::Rigidbody>(part);
            auto& location = world.add<game::LocationDamage>(part);
            // This link carries a blow on the part to the NPC's AI.
            location.AIComponent = platform::Handle<game::AI>(n.ai);
            n.parts.push_back(&part);
        }
        // Runs last, when the components and parts exist but the NPC is still dormant, so settings
        // such as initialHitPoints are in place before it wakes.
        if (configure) {
            configure(n);
        }
        roots.push_back(n.object);
        return n;
    }

    void run(float seconds) {
        // Rounds instead of truncating, because 0.02 has no exact float form and a quotient just
        // under a whole number would lose a frame: 0.1 s gives 5 frames, 1.1 s gives 55.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }

    int countLogs(const std::string& needle) const {
        int n = 0;
        for (const std::string& line : logs) {
            // A line counts once, however often it contains the text.
            n += line.find(needle) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Members are built in this order: the world takes the address of types, and the systems are
    // added to a finished world.
    platform::TypeRegistry types = npcTypes();
    platform::World world{platform::WorldConfig{11, &types, nullptr}};
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::NavSystem& nav = world.addSystem(std::make_unique<platform::NavSystem>());
    kit::FactionRoster* roster = nullptr;
    std::vector<std::string> logs;
    // Declared after logs so that it is destroyed first and its callback cannot write to a vector
    // that no longer exists.
    platform::log::Subscription logSubscription{
        [this](platform::log::Level, std::string_view text) { logs.emplace_back(text); }};
};

} // namespace npc_test
