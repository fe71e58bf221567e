/*
 * Runs one crowded physics scene twice, each time in a newly made world, and requires the final
 * poses to match bit for bit. The scene is built from constants and loop indices alone, so a
 * difference between the runs can only come from the simulation itself. The order of creation and
 * of calls must stay fixed, since both runs have to feed the world the same input.
 */
#include "PhysicsTestSupport.hpp"

#include <cstring>

namespace platform::physics::test {
namespace {

// A pile of bodies of every shape falling onto a floor and each other, with a kinematic sweeper,
// a trigger and forces: enough contact to expose any order dependence.
std::vector<Pose> runScene() {
    auto world = makePhysicsWorld();
    ColliderDesc ground;
    ground.shape = BoxShape{{}, {20, 1, 20}};
    ground.pose = at({0, -0.5f, 0});
    (void)world->createCollider(ground);
    ColliderDesc trigger;
    trigger.shape = SphereShape{{}, 2.0f};
    trigger.isTrigger = true;
    (void)world->createCollider(trigger);

    std::vector<BodyId> bodies;
    for (int i = 0; i < 24; ++i) {
        BodyDesc desc;
        // Bodies start 0.7 m apart in height, from 1 m for body 0 up to 17.1 m for body 23, so
        // they land one after another.
        desc.pose = {{static_cast<float>(i % 4) * 0.6f - 1.0f, 1.0f + static_cast<float>(i) * 0.7f,
                      static_cast<float>(i % 3) * 0.4f},
                     angleAxis(static_cast<float>(i) * 17.0f, {1, 1, 0})};
        desc.mass = 1.0f + static_cast<float>(i % 5);
        const BodyId b = world->createBody(desc).id;
        ColliderDesc shape;
        shape.body = b;
        switch (i % 3) {
        case 0:
            shape.shape = BoxShape{{}, {0.5f, 0.4f, 0.6f}};
            break;
        case 1:
            shape.shape = SphereShape{{}, 0.3f};
            break;
        default:
            // This case sees i = 2, 5, 8 and so on, so i % 2 alternates the capsule between axes 0
            // and 1.
            shape.shape = CapsuleShape{{}, 0.2f, 0.8f, i % 2};
            break;
        }
        (void)world->createCollider(shape);
        bodies.push_back(b);
    }
    BodyDesc sweeperDesc;
    sweeperDesc.isKinematic = true;
    sweeperDesc.pose = at({-4, 0.5f, 0});
    const BodyId sweeper = world->createBody(sweeperDesc).id;
    ColliderDesc blade;
    blade.body = sweeper;
    blade.shape = BoxShape{{}, {0.5f, 1.0f, 4.0f}};
    (void)world->createCollider(blade);

    for (int step = 0; step < 200; ++step) {
        if (step == 50) {
            world->addExplosionForce(bodies[3], 40.0f, {0, 0, 0}, 5.0f, 1.0f, ForceMode::impulse);
        }
        // Moves the blade 3 cm per step, from x = -4 to 1.97 at step 199, straight through the
        // pile.
        world->setBodyPose(sweeper, at({-4.0f + 0.03f * static_cast<float>(step), 0.5f, 0}));
        world->step(kDt);
    }
    std::vector<Pose> poses;
    for (const BodyId b : bodies) {
        poses.push_back(world->bodyPose(b));
    }
    return poses;
}

TEST(Determinism, two_identical_worlds_stepped_200_times_end_in_bit_identical_poses) {
    const std::vector<Pose> first = runScene();
    const std::vector<Pose> second = runScene();

    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compares bits rather than values, so even 0.0 against -0.0 counts as a difference.
        // Position and rotation are compared apart, which leaves out any padding between them.
        EXPECT_EQ(std::memcmp(&first[i].position, &second[i].position, sizeof(Vec3)), 0) << "body " << i;
        EXPECT_EQ(std::memcmp(&first[i].rotation, &second[i].rotation, sizeof(Quat)), 0) << "body " << i;
    }
    // The scene did move: the pile fell.
    EXPECT_LT(first[23].position.y, 10.0f);
}

} // namespace
} // namespace platform::physics::test
