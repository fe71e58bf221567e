#pragma once
// Worlds of the NPC templates as the game places them: the program's types and systems, the
// game's models and a floor, and frames of one fixed step with a fixed seed.

#include "app/RegisterTypes.hpp"

#include "platform/data/Content.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include "GameModels.hpp"
#include "ShippedGame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace npc_model_test {

using platform::GameObject;
using platform::Vec3;

inline constexpr float kDt = 0.02F;
inline constexpr const char* kHand = "Armature/Hips/Spine/Chest/Shoulder.R/UpperArm.R/LowerArm.R/Hand.R";

inline platform::TypeRegistry& allTypes() {
    return game_test::allGameTypes();
}

/// The park as it ships, at level 1; set the enemy options in `store` before `load()`.
struct ParkWorld : game_test::ShippedWorld {
    ParkWorld() : ShippedWorld(5, 0, 1) {}
    bool load() { return world.loadSceneNow("park"); }
};

/// A floor, the roster and the NPCs of `templates` side by side, 3 m apart along x.
class NpcModelTest : public ::testing::Test {
protected:
    NpcModelTest() {
        escapade::installSystems(world, false);
        platform::test::placeGameModels(library);
        world.clock().setFixedDeltaTime(kDt);
    }

    std::vector<GameObject*> load(const std::vector<std::string>& templates) {
        std::vector<GameObject*> npcs;
        world.scenes().setLoader(
            [&](platform::World& w, const std::string&, std::vector<GameObject*>& roots, std::string& error) {
                GameObject& floor = w.createDormant("Floor", nullptr);
                floor.transform().setLocalPosition({0.0F, -0.5F, 0.0F});
                w.add<platform::BoxCollider>(floor).setSize({60.0F, 1.0F, 60.0F});
                roots.push_back(&floor);
                for (std::size_t i = 0; i < templates.size(); ++i) {
                    platform::ContentError e;
                    GameObject* proto = library.prototype(w, templates[i], e);
                    if (proto == nullptr) {
                        error = e.text();
                        return false;
                    }
                    GameObject& npc = w.instantiateDormant(*proto, nullptr);
                    npc.transform().setLocalPosition({3.0F * static_cast<float>(i), 0.0F, 0.0F});
                    roots.push_back(&npc);
                    npcs.push_back(&npc);
                }
                return true;
            });
        EXPECT_TRUE(world.loadSceneNow("npcs"));
        return npcs;
    }

    void step(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            world.step(kDt);
        }
    }

    /// The body part whose collider a ray from 3 m in front of `npc` towards `point` strikes first.
    const GameObject* struckPart(const GameObject& npc, Vec3 point) {
        const Vec3 from = point + npc.transform().forward() * 3.0F;
        const auto hit =
            platform::PhysicsSystem::of(world)->raycast(from, point - from, 6.0F, platform::LayerMask{1U << 13U});
        return hit && hit->transform != nullptr ? &hit->transform->gameObject() : nullptr;
    }

    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{.seed = 11, .types = &allTypes(), .store = store.get()}};
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", allTypes()};
};

} // namespace npc_model_test
