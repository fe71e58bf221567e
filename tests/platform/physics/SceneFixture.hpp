#pragma once
// Small scenes for the physics component tests: a World with a PhysicsSystem, objects made in
// code, a behaviour that counts the contacts it receives, and frames of exactly one fixed step.

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::scene_physics_test {

/// Counts every contact hook and records them as "enter Other", "stay Other", "exit Other",
/// "collision Other".
class ContactLog : public Behaviour {
public:
    int enters = 0;
    int stays = 0;
    int exits = 0;
    int collisions = 0;
    std::vector<std::string> events;
    Collision lastCollision;
    /// Runs inside onTriggerEnter, after the call is counted.
    std::function<void(Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        ++enters;
        events.push_back("enter " + other.gameObject().name());
        if (onEnter) {
            onEnter(other);
        }
    }
    void onTriggerStay(Collider& other) override {
        ++stays;
        events.push_back("stay " + other.gameObject().name());
    }
    void onTriggerExit(Collider& other) override {
        ++exits;
        events.push_back("exit " + other.gameObject().name());
    }
    void onCollisionEnter(const Collision& collision) override {
        ++collisions;
        lastCollision = collision;
        events.push_back("collision " + collision.gameObject->name());
    }
};

MATCHER_P2(Vec3Near, expected, tolerance, "") {
    const Vec3 d = arg - expected;
    *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance;
}

class SceneFixture : public ::testing::Test {
protected:
    // Frames as long as the fixed step, so that each frame runs one step.
    static constexpr float kFixedDt = 1.0f / 50.0f;

    SceneFixture() { world.clock().setFixedDeltaTime(kFixedDt); }

    GameObject& object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject& go = world.createObject(name, parent != nullptr ? &parent->transform() : nullptr);
        go.transform().setPosition(position);
        return go;
    }
    BoxCollider& addBox(GameObject& go, Vec3 size, bool isTrigger = false) {
        BoxCollider& box = go.add<BoxCollider>();
        box.setSize(size);
        box.setTrigger(isTrigger);
        return box;
    }
    /// A static 20 x 1 x 20 m floor whose top is at y = 0.
    GameObject& floor(int layer = 0) {
        GameObject& go = object("Floor", {0.0f, -0.5f, 0.0f});
        go.setLayer(layer);
        addBox(go, {20.0f, 1.0f, 20.0f});
        return go;
    }
    /// A 1 m box with a Rigidbody.
    GameObject& fallingBox(Vec3 position, int layer = 0) {
        GameObject& go = world.createObject("Box");
        go.transform().setPosition(position);
        go.setLayer(layer);
        addBox(go, Vec3{1.0f});
        go.add<Rigidbody>();
        return go;
    }
    /// Frames of one fixed step each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.step(kFixedDt);
        }
    }

    World world;
    PhysicsSystem& physics = world.addSystem(std::make_unique<PhysicsSystem>());
};

} // namespace platform::scene_physics_test
