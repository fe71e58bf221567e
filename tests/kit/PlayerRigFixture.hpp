#pragma once
// A small world for the player rig's tests: physics, input, a floor, and the player (motor,
// input, camera parent with the mouse look, camera with the rig) built from scene text. Frames
// are one fixed step long, so every frame runs exactly one physics step.

#include "kit/InputMapper.hpp"
#include "kit/KitPlayerTypes.hpp"
#include "kit/MouseLook.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/PlayerMotor.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"

#include "SceneData.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kit_test {

using platform::Vec3;

/// Stands in for the player's hub: records the damage the kit deals.
class DamageLog : public kit::PlayerLink {
public:
    std::vector<float> damage;

    void ApplyDamage(float amount, platform::GameObject* attacker, bool isMelee) override {
        EXPECT_EQ(attacker, nullptr);
        EXPECT_FALSE(isMelee);
        damage.push_back(amount);
    }
    void HealPlayer(float, bool) override {}
    void UpdateHunger(float) override {}
    void UpdateThirst(float) override {}
    void RestartMap() override {}
    void UpdateHitTime() override {}
    void setCurrentWeapon(platform::Handle<kit::WeaponLink>) override {}
};

inline platform::TypeRegistry playerTypes() {
    platform::TypeRegistry types;
    platform::registerPhysicsTypes(types);
    platform::registerRenderTypes(types);
    platform::registerAudioTypes(types);
    kit::registerKitPlayerTypes(types);
    return types;
}

/// The player, standing with its feet at `feet`, and a 60 m floor whose top is at y = 0.
inline std::string playerScene(Vec3 feet) {
    return fmt::format(R"({{"objects": [
      {{"id": "floor", "name": "Floor", "transform": {{"position": [0, -0.5, 0]}},
        "components": [{{"type": "BoxCollider", "size": [60, 1, 60]}}]}},
      {{"id": "player", "name": "Player", "tag": "Player", "layer": 11,
        "transform": {{"position": [{}, {}, {}]}},
        "components": [
          {{"type": "InputMapper"}},
          {{"type": "PlayerMotor", "cameraParent": "#eyes", "leanPoint": "#lean"}},
          {{"type": "CapsuleCollider"}},
          {{"type": "Rigidbody", "mass": 70}}]}},
      {{"id": "eyes", "name": "CameraParent", "parent": "player", "transform": {{"position": [0, 0.75, 0]}},
        "components": [{{"type": "MouseLook"}}]}},
      {{"id": "camera", "name": "Main Camera", "parent": "eyes", "tag": "MainCamera",
        "components": [{{"type": "Camera"}}, {{"type": "PlayerCameraRig", "playerObj": "#player"}}]}},
      {{"id": "lean", "name": "LeanPoint", "parent": "player", "transform": {{"position": [0, 0.75, 0]}}}}
    ]}})",
                       feet.x, feet.y + 0.9f, feet.z);
}

class PlayerRigFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    PlayerRigFixture() { world.clock().setFixedDeltaTime(kDt); }

    /// Loads the player with its feet at `feet`; the hub stand-in is added unless told not to.
    void makePlayer(Vec3 feet = {0.0f, 0.0f, 0.0f}, bool withHub = true) {
        std::string error;
        ASSERT_TRUE(platform::test::loadSceneText(world, types, playerScene(feet), &error)) << error;
        player = world.find("Player");
        ASSERT_NE(player, nullptr);
        if (withHub) {
            hub = &player->add<DamageLog>();
        }
        motor = player->get<kit::PlayerMotor>();
        mapper = player->get<kit::InputMapper>();
        body = player->get<platform::Rigidbody>();
        look = world.find("Player/CameraParent")->get<kit::MouseLook>();
        camera = world.find("Player/CameraParent/Main Camera");
        rig = camera->get<kit::PlayerCameraRig>();
    }

    /// A static box with its lower corner at `min` and its upper corner at `max`.
    platform::GameObject& box(Vec3 min, Vec3 max, const std::string& name = "Box") {
        platform::GameObject& go = world.createObject(name);
        go.transform().setPosition((min + max) * 0.5f);
        go.add<platform::BoxCollider>().setSize(max - min);
        return go;
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.step(kDt);
        }
    }
    void seconds(float s) { steps(static_cast<int>(s / kDt + 0.5f)); }

    platform::ScriptInputDevice& input() { return world.system<platform::InputSystem>()->script(); }
    float feetY() const { return player->transform().position().y - 0.9f; }
    float flatSpeed() const {
        const Vec3 v = body->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    platform::TypeRegistry types = playerTypes();
    platform::World world{platform::WorldConfig{7, &types, nullptr}};
    platform::InputSystem& inputSystem = world.addSystem(std::make_unique<platform::InputSystem>());
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());

    platform::GameObject* player = nullptr;
    platform::GameObject* camera = nullptr;
    DamageLog* hub = nullptr;
    kit::PlayerMotor* motor = nullptr;
    kit::InputMapper* mapper = nullptr;
    kit::MouseLook* look = nullptr;
    kit::PlayerCameraRig* rig = nullptr;
    platform::Rigidbody* body = nullptr;
};

} // namespace kit_test
