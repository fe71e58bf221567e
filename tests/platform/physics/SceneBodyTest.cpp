// Rigid bodies and colliders as scene components: bodies move their transforms, kinematic bodies
// and static colliders follow theirs, and nothing runs while time stands still.

#include "SceneFixture.hpp"

namespace platform::scene_physics_test {
namespace {

using SceneBodies = SceneFixture;

// The floor's top is at y = 0 and the box is 1 m high, so its centre rests at 0.5 after a drop of
// 2.5 m.
TEST_F(SceneBodies, a_falling_box_comes_to_rest_on_a_static_floor_and_its_transform_follows) {
    floor();
    GameObject& box = fallingBox({0.0f, 3.0f, 0.0f});
    Rigidbody& body = *box.get<Rigidbody>();

    // Ten frames are 0.2 s of simulated time, short enough that the box is still in the air when
    // its speed is checked.
    steps(10);
    EXPECT_LT(box.transform().position().y, 3.0f) << "the transform follows the falling body";
    EXPECT_LT(body.velocity().y, -1.0f);

    steps(300);
    EXPECT_THAT(box.transform().position(), Vec3Near(Vec3(0.0f, 0.5f, 0.0f), 0.03f));
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
    // The tight tolerance shows that the transform holds the pose of the body itself, not merely
    // one that also looks at rest.
    EXPECT_THAT(physics.physicsWorld().bodyPose(body.physicsId()).position,
                Vec3Near(box.transform().position(), 1e-5f));
}

TEST_F(SceneBodies, the_box_lands_with_a_collision_reported_to_both_objects) {
    GameObject& ground = floor();
    GameObject& box = fallingBox({0.0f, 1.5f, 0.0f});
    ContactLog& onBox = box.add<ContactLog>();
    ContactLog& onFloor = ground.add<ContactLog>();

    // In 2.4 s the box drops 1 m, lands and then lies still. A count of exactly one therefore also
    // shows that continued contact is not reported as a new collision.
    steps(120);
    EXPECT_EQ(onBox.collisions, 1);
    EXPECT_EQ(onFloor.collisions, 1);
    EXPECT_EQ(onBox.lastCollision.collider, ground.get<BoxCollider>());
    EXPECT_EQ(onBox.lastCollision.rigidbody, nullptr) << "the floor is static";
    EXPECT_EQ(onFloor.lastCollision.collider, box.get<BoxCollider>());
    EXPECT_EQ(onFloor.lastCollision.rigidbody, box.get<Rigidbody>());
    EXPECT_EQ(onFloor.lastCollision.transform, &box.transform());
    // The normal flips with the receiver: each side gets it pointing from the other object towards
    // itself, so the box sees about +1 in y and the floor about -1.
    EXPECT_GT(onBox.lastCollision.normal.y, 0.9f) << "pointing from the floor towards the box";
    EXPECT_LT(onFloor.lastCollision.normal.y, -0.9f);
    // For the box, the relative velocity is its own motion as seen from the floor, hence negative
    // in y while it falls.
    EXPECT_LT(onBox.lastCollision.relativeVelocity.y, -1.0f) << "the box was falling onto the floor";
    EXPECT_NEAR(onBox.lastCollision.point.y, 0.0f, 0.1f);
}

// The root has no collider of its own, so only the child's box can hold the body up; if it were
// not attached to the body, the crate would fall past the floor.
TEST_F(SceneBodies, a_collider_on_a_child_object_moves_with_the_parent_body) {
    floor();
    GameObject& root = world.createObject("Crate");
    root.transform().setPosition({0.0f, 3.0f, 0.0f});
    Rigidbody& body = root.add<Rigidbody>();
    // The position is in world space, which puts the leg 0.5 m below the root. Its box reaches
    // another 0.5 m down.
    GameObject& leg = object("Leg", {0.0f, 2.5f, 0.0f}, &root);
    BoxCollider& legBox = addBox(leg, {0.5f, 1.0f, 0.5f});

    EXPECT_EQ(legBox.attachedRigidbody(), &body);
    steps(300);
    // The leg's bottom rests on the floor: the body's origin is 1 m above it.
    EXPECT_THAT(root.transform().position(), Vec3Near(Vec3(0.0f, 1.0f, 0.0f), 0.03f));
    EXPECT_THAT(leg.transform().position(), Vec3Near(Vec3(0.0f, 0.5f, 0.0f), 0.03f));
}

// The reverse of creating the body first: both colliders already exist as static ones and have to
// be handed over when the body appears, the one on the same object as well as the one on the
// child.
TEST_F(SceneBodies, a_rigidbody_added_after_its_colliders_takes_them_along) {
    GameObject& root = world.createObject("Crate");
    root.transform().setPosition({0.0f, 5.0f, 0.0f});
    BoxCollider& own = addBox(root, Vec3{1.0f});
    GameObject& child = object("Lid", {0.0f, 5.75f, 0.0f}, &root);
    BoxCollider& lid = addBox(child, {1.0f, 0.5f, 1.0f});
    ASSERT_EQ(own.attachedRigidbody(), nullptr);

    Rigidbody& body = root.add<Rigidbody>();
    EXPECT_EQ(own.attachedRigidbody(), &body);
    EXPECT_EQ(lid.attachedRigidbody(), &body);
    // The component's pointer and the physics world's own record could disagree, so both are
    // checked.
    EXPECT_EQ(physics.physicsWorld().colliderBody(lid.physicsId()), body.physicsId());

    // Disabling the body must release its colliders. In the physics world a default BodyId stands
    // for a collider without a body.
    body.setEnabled(false);
    EXPECT_EQ(own.attachedRigidbody(), nullptr) << "without the body they are static again";
    EXPECT_EQ(physics.physicsWorld().colliderBody(own.physicsId()), physics::BodyId{});
}

TEST_F(SceneBodies, a_kinematic_body_follows_its_transform_and_pushes_a_dynamic_box) {
    floor();
    GameObject& pusher = world.createObject("Pusher");
    pusher.transform().setPosition({-3.0f, 0.5f, 0.0f});
    addBox(pusher, Vec3{1.0f});
    Rigidbody& kinematic = pusher.add<Rigidbody>();
    kinematic.setKinematic(true);
    GameObject& box = fallingBox({0.0f, 0.5f, 0.0f});
    steps(20);

    // The pusher covers 100 * 0.04 = 4 m, from x = -3 to x = 1, at 2 m/s. It reaches the box about
    // halfway, when its centre is at -1. The move comes before the step because the step reads the
    // transform, so the body ends at the last pose set.
    for (int i = 0; i < 100; ++i) {
        pusher.transform().translate({0.04f, 0.0f, 0.0f}, Space::world);
        steps(1);
    }
    EXPECT_THAT(physics.physicsWorld().bodyPose(kinematic.physicsId()).position,
                Vec3Near(Vec3(1.0f, 0.5f, 0.0f), 1e-4f));
    EXPECT_THAT(pusher.transform().position(), Vec3Near(Vec3(1.0f, 0.5f, 0.0f), 1e-4f))
        << "physics does not move a kinematic body's transform";
    EXPECT_GT(box.transform().position().x, 1.5f) << "the box was pushed ahead of it";
}

// The five steps first let physics write the transform itself. The later change from outside must
// win over the next write-back, which would otherwise return the box to x = 0 and a height near
// 10.
TEST_F(SceneBodies, moving_a_dynamic_bodys_transform_teleports_it) {
    GameObject& box = fallingBox({0.0f, 10.0f, 0.0f});
    steps(5);
    box.transform().setPosition({4.0f, 20.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(box.transform().position().x, 4.0f, 1e-4f);
    // The box still falls during that one step, so y is only bounded from below.
    EXPECT_GT(box.transform().position().y, 19.5f);
}

TEST_F(SceneBodies, nothing_moves_at_time_scale_zero) {
    floor();
    GameObject& box = fallingBox({0.0f, 3.0f, 0.0f});
    ContactLog& log = box.add<ContactLog>();
    world.clock().setTimeScale(0.0f);

    steps(200);
    // A tolerance of zero demands the exact start position: frames pass, but not one fixed step
    // may run.
    EXPECT_THAT(box.transform().position(), Vec3Near(Vec3(0.0f, 3.0f, 0.0f), 0.0f));
    EXPECT_EQ(log.collisions, 0);

    world.clock().setTimeScale(1.0f);
    steps(200);
    EXPECT_LT(box.transform().position().y, 1.0f) << "it falls once time runs again";
    EXPECT_EQ(log.collisions, 1);
}

TEST_F(SceneBodies, forces_and_settings_reach_the_body) {
    GameObject& box = fallingBox({0.0f, 10.0f, 0.0f});
    Rigidbody& body = *box.get<Rigidbody>();
    body.setUseGravity(false);
    body.setMass(2.0f);
    body.addForce({4.0f, 0.0f, 0.0f}, ForceMode::impulse);
    steps(1);
    // Gravity is off, so the impulse alone decides the velocity: 4 / 2 = 2 m/s.
    EXPECT_THAT(body.velocity(), Vec3Near(Vec3(2.0f, 0.0f, 0.0f), 1e-3f)) << "an impulse of 4 on 2 kg";
    body.addForce({0.0f, 0.0f, 3.0f}, ForceMode::velocityChange);
    steps(1);
    // A velocity change ignores the mass. The 2 kg body gains the full 3 m/s in z, not 1.5, and
    // keeps its 2 m/s in x.
    EXPECT_THAT(body.velocity(), Vec3Near(Vec3(2.0f, 0.0f, 3.0f), 1e-3f));

    body.setConstraints(kFreezePosition);
    steps(5);
    EXPECT_THAT(body.velocity(), Vec3Near(Vec3(0.0f), 1e-4f));
    EXPECT_EQ(physics.physicsWorld().constraints(body.physicsId()), kFreezePosition);
}

TEST_F(SceneBodies, a_body_set_kinematic_stops_and_made_dynamic_again_falls_from_where_it_is) {
    GameObject& box = fallingBox({0.0f, 10.0f, 0.0f});
    Rigidbody& body = *box.get<Rigidbody>();
    steps(10);
    body.setKinematic(true);
    // Read after the switch, so that any later movement of the held body shows up as a difference.
    const float heldAt = box.transform().position().y;
    steps(20);
    EXPECT_FLOAT_EQ(box.transform().position().y, heldAt);
    body.setKinematic(false);
    steps(10);
    EXPECT_LT(box.transform().position().y, heldAt - 0.1f);
}

TEST_F(SceneBodies, nested_bodies_each_end_where_physics_put_them_whatever_order_they_came_in) {
    GameObject& parent = object("Pelvis", {0.0f, 10.0f, 0.0f});
    addBox(parent, Vec3{0.5f});
    GameObject& child = object("Leg", {2.0f, 10.0f, 0.0f}, &parent);
    addBox(child, Vec3{0.5f});
    // The child's body is added before the parent's on purpose. Writing the parent's pose also
    // carries the child's transform along, so the child must still end at its own body's pose
    // whichever body was created first.
    Rigidbody& legBody = child.add<Rigidbody>();
    legBody.setVelocity({3.0f, 5.0f, 0.0f});
    Rigidbody& pelvisBody = parent.add<Rigidbody>();
    EXPECT_EQ(child.get<BoxCollider>()->attachedRigidbody(), &legBody) << "the nearest body keeps its collider";

    steps(30);
    const physics::PhysicsWorld& w = physics.physicsWorld();
    EXPECT_THAT(parent.transform().position(), Vec3Near(w.bodyPose(pelvisBody.physicsId()).position, 1e-4f));
    EXPECT_THAT(child.transform().position(), Vec3Near(w.bodyPose(legBody.physicsId()).position, 1e-4f));
    // At 3 m/s for 30 steps (0.6 s) the leg moves 1.8 m, from x = 2 to about 3.8.
    EXPECT_GT(child.transform().position().x, 3.5f);
}

TEST_F(SceneBodies, a_collider_enabled_at_a_non_finite_position_waits_for_a_usable_one) {
    GameObject& lost = object("Lost", Vec3{0.0f});
    lost.transform().setPosition({kInfinity, 0.0f, 0.0f});
    BoxCollider& box = lost.add<BoxCollider>();
    EXPECT_EQ(box.physicsId(), physics::ColliderId{}) << "refused, with an error in the log";
    EXPECT_THAT(box.validate(), ::testing::HasSubstr("position must be finite"));

    lost.transform().setPosition({0.0f, 0.0f, 5.0f});
    // Switching the collider off and on makes it try again to enter the physics world, now from a
    // finite position.
    box.setEnabled(false);
    box.setEnabled(true);
    ASSERT_NE(box.physicsId(), physics::ColliderId{});
    EXPECT_EQ(physics.raycast(Vec3{0.0f}, {0.0f, 0.0f, 1.0f})->collider, &box);
}

TEST_F(SceneBodies, a_kinematic_body_with_a_follow_interval_catches_up_with_its_transform_every_few_steps) {
    GameObject& part = world.createObject("Part");
    part.transform().setPosition({0.0f, 1.0f, 0.0f});
    addBox(part, Vec3{0.2f});
    Rigidbody& body = part.add<Rigidbody>();
    body.setKinematic(true);
    body.setFollowInterval(4);
    steps(4);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        part.transform().translate({0.1f, 0.0f, 0.0f}, Space::world);
        steps(1);
        seen.push_back(physics.physicsWorld().bodyPose(body.physicsId()).position.x);
    }
    // The body stands still for three steps and then takes the pose of the fourth.
    int moves = 0;
    // Eight samples give seven neighbouring pairs, and an interval of 4 gives two jumps among them
    // as long as neither falls on the first sample, which has no predecessor. The number of steps
    // run before the loop therefore matters to the count.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        moves += seen[i] != seen[i - 1] ? 1 : 0;
    }
    EXPECT_EQ(moves, 2);
    // Between two catch-ups the transform gets at most three moves ahead, 3 * 0.1 = 0.3 m.
    EXPECT_LE(part.transform().position().x - seen.back(), 0.3f + 1e-4f);
    // Back at an interval of 1, a single step must close whatever gap is left.
    body.setFollowInterval(1);
    steps(1);
    EXPECT_THAT(physics.physicsWorld().bodyPose(body.physicsId()).position,
                Vec3Near(part.transform().position(), 1e-5f));
}

} // namespace
} // namespace platform::scene_physics_test
