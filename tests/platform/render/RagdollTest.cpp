// A ragdoll on the project's own zombie model: the humanoid description over the shared skeleton.

#include "platform/physics/Ragdoll.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/ModelLibrary.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

// Fifty steps a second; the counts of steps below are based on it.
constexpr float kDt = 0.02f;

class RagdollTest : public ::testing::Test {
protected:
    // All three systems run in one world, so the tests move between animated and simulated bones
    // the way a scene would. The floor is a 1 m thick box centred half a metre down, which puts
    // its top at 0.
    RagdollTest() {
        registerRenderTypes(types);
        registerAnimTypes(types);
        registerPhysicsTypes(types);
        physics = &world.addSystem(std::make_unique<PhysicsSystem>());
        world.addSystem(std::make_unique<AnimationSystem>());
        world.addSystem(std::make_unique<RenderSystem>());
        // A floor at y = 0.
        physics::ColliderDesc floor;
        floor.shape = physics::BoxShape{Vec3{0.0f, -0.5f, 0.0f}, Vec3{40.0f, 1.0f, 40.0f}};
        EXPECT_TRUE(physics->physicsWorld().createCollider(floor).ok());
    }

    /// A zombie standing `height` above the floor, playing "walk".
    Ragdoll& zombie(float height) {
        // The object stays dormant until the model and the Ragdoll are both on it, so the
        // component wakes with its skeleton already there. The clip is started after waking.
        GameObject& npc = world.createDormant("Npc", nullptr);
        npc.transform().setPosition({0.0f, height, 0.0f});
        std::string error;
        EXPECT_TRUE(models.place(world, npc, "zombie", error)) << error;
        auto& ragdoll = world.add<Ragdoll>(npc);
        world.wake(npc);
        npc.get<Animation>()->play("walk");
        return ragdoll;
    }

    void step(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            world.step(kDt);
        }
    }

    // Declared before the world, which keeps its address until it is destroyed.
    TypeRegistry types;
    World world{WorldConfig{7, &types, nullptr}};
    PhysicsSystem* physics = nullptr;
    ModelLibrary models{ESCAPADE_SOURCE_DIR "/content/models"};
};

TEST_F(RagdollTest, a_falling_ragdoll_comes_to_rest_on_the_floor_within_three_seconds_without_nan_or_broken_joints) {
    Ragdoll& ragdoll = zombie(1.0f);
    // Ten frames of walking first, so the ragdoll takes over from a moving pose rather than the
    // rest pose.
    step(0.2f);
    ASSERT_TRUE(ragdoll.enableRagdoll());
    ASSERT_EQ(ragdoll.bodies().size(), Ragdoll::humanoid().size());
    // The animation has to be off while limp, or it and the bodies would both pose the same bones.
    EXPECT_FALSE(world.find("Npc")->get<Animation>()->isActiveAndEnabled());
    const physics::PhysicsWorld& w = physics->physicsWorld();
    const auto& d = ragdoll.description();
    // How far past its limits any joint went: while landing (the solver's limits give a little
    // under a hard knock), and at rest.
    float worstAngle = 0.0f;
    float restAngle = 0.0f;
    // 150 steps of 0.02 s are the three seconds allowed.
    for (int i = 0; i < 150; ++i) {
        world.step(kDt);
        for (const physics::BodyId b : ragdoll.bodies()) {
            const Vec3 p = w.bodyPose(b).position;
            // One test covers all three axes, since a NaN or infinity in any of them makes the sum
            // non-finite.
            ASSERT_TRUE(std::isfinite(p.x + p.y + p.z)) << "frame " << i;
            ASSERT_GT(p.y, -0.3f) << "a body fell through the floor";
            ASSERT_LT(glm::length(w.velocity(b)), 30.0f) << "the ragdoll exploded";
        }
        // Each joint within its limits (Bullet's soft limits allow a few degrees).
        for (std::size_t j = 0; j < ragdoll.joints().size(); ++j) {
            // The first bone is the root and has no joint to a parent, so joint j belongs to entry
            // j + 1.
            const RagdollBone& bone = d[j + 1];
            const Vec3 a = w.jointAngles(ragdoll.joints()[j]);
            // Positive when a limit is passed and negative inside it. A hinge has one signed angle
            // between min and max; the other joints have a symmetric limit on each of three axes.
            // A twist of 25 against a limit of 20 gives 5.
            const float over =
                bone.joint == physics::JointKind::hinge
                    ? std::max(bone.min - a.x, a.x - bone.max)
                    : std::max({std::abs(a.x) - bone.twist, std::abs(a.y) - bone.swingY, std::abs(a.z) - bone.swingZ});
            worstAngle = std::max(worstAngle, over);
            // Samples the last step alone, when the body should have settled.
            if (i == 149) {
                restAngle = std::max(restAngle, over);
            }
        }
    }
    EXPECT_LT(worstAngle, 30.0f);
    EXPECT_LT(restAngle, 8.0f);
    EXPECT_LT(ragdoll.largestSpeed(), 0.05f);
    // The bones lie where the bodies are: the hips near the floor.
    const Transform* hips = world.find("Npc")->transform().find("Armature/Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_LT(hips->position().y, 0.45f);
    EXPECT_GT(hips->position().y, 0.0f);
}

TEST_F(RagdollTest, going_limp_keeps_each_bones_velocity) {
    Ragdoll& ragdoll = zombie(0.0f);
    Transform& root = world.find("Npc")->transform();
    // Carried along at 4 m/s (a run), then limp.
    for (int i = 0; i < 10; ++i) {
        // Each step moves the root 0.08 m, which is 4 m/s.
        root.setPosition(root.position() + Vec3{4.0f * kDt, 0.0f, 0.0f});
        world.step(kDt);
    }
    ASSERT_TRUE(ragdoll.enableRagdoll());
    // Nothing has pushed the body, so its speed can come only from how the bone moved before the
    // switch. The wide margin leaves room for the walk clip's own motion.
    const Vec3 v = physics->physicsWorld().velocity(ragdoll.bodies()[0]);
    EXPECT_NEAR(v.x, 4.0f, 1.0f);
}

TEST_F(RagdollTest, an_explosion_throws_the_bodies_away_and_switching_back_restores_the_animation) {
    Ragdoll& ragdoll = zombie(0.0f);
    step(0.1f);
    ASSERT_TRUE(ragdoll.enableRagdoll());
    // The blast is centred on the -X side, so the hips must move towards +X.
    ragdoll.addExplosionForce(60.0f, Vec3{-1.0f, 0.5f, 0.0f}, 5.0f);
    step(0.1f);
    EXPECT_GT(physics->physicsWorld().bodyPose(ragdoll.bodies()[0]).position.x, 0.05f);
    ragdoll.disableRagdoll();
    EXPECT_FALSE(ragdoll.isRagdoll());
    EXPECT_TRUE(world.find("Npc")->get<Animation>()->isActiveAndEnabled());
}

} // namespace
} // namespace platform
