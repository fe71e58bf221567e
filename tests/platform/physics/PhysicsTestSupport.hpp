/*
 * Gives the physics tests a fixture with its own world, short creation helpers and a matcher for
 * vectors. The collider helpers fill a description and pass it to addCollider, which turns a
 * refused creation into a test failure at once.
 */
#pragma once
// Small worlds for the physics tests: a fixed step of 0.02 s and helpers that build one collider
// or body per line.

#include "platform/physics/PhysicsWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace platform::physics {

// Lets GoogleTest print ids in failure messages. It looks these functions up through the
// argument's type, so they must stay in the namespace of the ids.
inline void PrintTo(const ColliderId& id, std::ostream* os) {
    *os << "collider " << id.index << '#' << id.generation;
}
inline void PrintTo(const BodyId& id, std::ostream* os) {
    *os << "body " << id.index << '#' << id.generation;
}

} // namespace platform::physics

namespace platform::physics::test {

// Fifty steps make one simulated second.
inline constexpr float kDt = 0.02f;

MATCHER_P2(Vec3Near, expected, tolerance, "") {
    const Vec3 d = arg - expected;
    // Each component is compared on its own and the bound is inclusive, so a tolerance of 0 asks
    // for equality. A NaN fails.
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance) {
        return true;
    }
    *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return false;
}

inline Pose at(Vec3 position) {
    return {position, Quat{1.0f, 0.0f, 0.0f, 0.0f}};
}

struct PhysicsFixture : ::testing::Test {
    std::unique_ptr<PhysicsWorld> world = makePhysicsWorld();

    ColliderId addCollider(ColliderDesc desc) {
        const Created<ColliderId> created = world->createCollider(desc);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value; the test goes on with whatever id came back.
        EXPECT_TRUE(created.ok()) << created.error;
        return created.id;
    }
    ColliderId staticBox(Vec3 position, Vec3 size, int layer = 0, bool isTrigger = false) {
        ColliderDesc desc;
        desc.shape = BoxShape{{}, size};
        desc.pose = at(position);
        desc.layer = layer;
        desc.isTrigger = isTrigger;
        return addCollider(desc);
    }
    ColliderId staticSphere(Vec3 position, float radius, int layer = 0, bool isTrigger = false) {
        ColliderDesc desc;
        desc.shape = SphereShape{{}, radius};
        desc.pose = at(position);
        desc.layer = layer;
        desc.isTrigger = isTrigger;
        return addCollider(desc);
    }
    BodyId body(Vec3 position, float mass = 1.0f, bool isKinematic = false) {
        BodyDesc desc;
        desc.pose = at(position);
        desc.mass = mass;
        desc.isKinematic = isKinematic;
        desc.angularDrag = 0.0f;
        const Created<BodyId> created = world->createBody(desc);
        EXPECT_TRUE(created.ok()) << created.error;
        return created.id;
    }
    // The pose is relative to the body, so a part at z = -2 on a body at z = 5 sits at z = 3.
    ColliderId attach(BodyId bodyId, ColliderShape shape, int layer = 0, bool isTrigger = false, Pose pose = {}) {
        ColliderDesc desc;
        desc.shape = std::move(shape);
        desc.body = bodyId;
        desc.pose = pose;
        desc.layer = layer;
        desc.isTrigger = isTrigger;
        return addCollider(desc);
    }
    // A 1 m dynamic box at `position`, and its collider.
    std::pair<BodyId, ColliderId> dynamicBox(Vec3 position, int layer = 0, float mass = 1.0f) {
        const BodyId b = body(position, mass);
        return {b, attach(b, BoxShape{{}, Vec3{1.0f}}, layer)};
    }
    // The top face is at y = 0, so a 1 m box rests with its centre at 0.5.
    ColliderId floor(int layer = 0) { return staticBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, layer); }
    // Afterwards the world holds just the last step's events.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world->step(kDt);
        }
    }
};

} // namespace platform::physics::test
