/*
 * Exercises rigid bodies through the physics world: set up a body, apply a force, pose or flag,
 * step the world, then compare the pose and velocity with values worked out by hand. Velocity
 * changes and impulses can be read back at once, while forces and accelerations need a step
 * because they act over its duration. The floating 2 kg box used by the force and explosion tests
 * has gravity off, so the applied push is the only thing that moves it. Later tests add a floor to
 * cover sleeping, constraints, kinematic bodies, continuous collision and compound or mesh shapes.
 */
#include "PhysicsTestSupport.hpp"

#include <string>

namespace platform::physics::test {
namespace {

using ::testing::FloatNear;
using ::testing::Gt;
using ::testing::Lt;

// Absolute slack for single-precision results. Tests that depend on contacts or many steps use
// wider limits of their own.
constexpr float kTolerance = 1e-4f;

struct Bodies : PhysicsFixture {
    // A 2 kg box floating without gravity.
    BodyId floatingBox(Vec3 position = Vec3{0.0f}) {
        // The mass of 2 makes a mode that divides by mass give a different result from one that
        // doesn't. With 1 kg they would look the same.
        const auto [b, box] = dynamicBox(position, 0, 2.0f);
        world->setUseGravity(b, false);
        return b;
    }
};

// One row of the force table. The name becomes part of the test name, so it may only hold letters,
// digits and underscores.
struct ForceCase {
    std::string name;
    ForceMode mode;
    Vec3 input;
    Vec3 expectedVelocity; // after one step, for a 2 kg body
};

struct ForceModes : Bodies, ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, give_the_velocity_change_their_mode_promises) {
    const BodyId b = floatingBox();

    world->addForce(b, GetParam().input, GetParam().mode);
    world->step(kDt);

    EXPECT_THAT(world->velocity(b), Vec3Near(GetParam().expectedVelocity, kTolerance));
}

// Force and impulse are divided by the mass, acceleration and velocity change are not. Force and
// acceleration are multiplied by the step, the other two are not. An impulse of 3 on 2 kg gives
// 1.5 m/s, and a velocity change of 3 gives 3 m/s.
INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(ForceCase{"force", ForceMode::force, {0, 0, 100}, {0, 0, 100 * kDt / 2}},
                      ForceCase{"acceleration", ForceMode::acceleration, {0, 0, 100}, {0, 0, 100 * kDt}},
                      ForceCase{"impulse", ForceMode::impulse, {0, 0, 3}, {0, 0, 1.5f}},
                      ForceCase{"velocity_change", ForceMode::velocityChange, {0, 0, 3}, {0, 0, 3}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Bodies, a_force_lasts_for_one_step_only) {
    const BodyId b = floatingBox();

    // No mode is passed, so this also relies on force being the default. If it carried over, three
    // steps would give three times the expected velocity.
    world->addForce(b, {0, 0, 100});
    steps(3);

    EXPECT_THAT(world->velocity(b), Vec3Near(Vec3(0, 0, 100 * kDt / 2), kTolerance));
}

TEST_F(Bodies, a_relative_force_acts_along_the_bodys_own_axes) {
    const BodyId b = floatingBox();
    // A quarter turn about the up axis carries the body's z axis onto world x, so a push along
    // local z shows up as velocity along x.
    world->setBodyPose(b, {Vec3{0.0f}, angleAxis(90.0f, kWorldUp)});

    world->addRelativeForce(b, {0, 0, 2}, ForceMode::velocityChange);

    EXPECT_THAT(world->velocity(b), Vec3Near(Vec3(2, 0, 0), kTolerance));
}

TEST_F(Bodies, a_force_at_a_point_off_centre_also_spins_the_body) {
    const BodyId b = floatingBox();

    // The impulse of 2 gives the 2 kg body 1 m/s wherever it is applied. The point 1 m out along x
    // only adds the spin.
    world->addForceAtPosition(b, {0, 0, 2}, {1, 0, 0}, ForceMode::impulse);

    EXPECT_THAT(world->velocity(b), Vec3Near(Vec3(0, 0, 1), kTolerance));
    // r x J = (1, 0, 0) x (0, 0, 2) = (0, -2, 0).
    EXPECT_THAT(world->angularVelocity(b).y, Lt(-0.1f));
    // Only the sign and axis of the spin are checked, because its size depends on the inertia of
    // the box.
    EXPECT_THAT(world->angularVelocity(b).x, FloatNear(0.0f, kTolerance));
}

TEST_F(Bodies, torque_in_velocity_change_and_acceleration_modes_ignores_inertia) {
    const BodyId a = floatingBox();
    // Placed 5 m away so that the two spinning boxes can't touch.
    const BodyId b = floatingBox({5, 0, 0});

    world->addTorque(a, {0, 2, 0}, ForceMode::velocityChange);
    world->addTorque(b, {0, 50, 0}, ForceMode::acceleration);
    // The velocity change on a needs no step, but the acceleration on b only builds up spin over
    // one: 50 * kDt.
    world->step(kDt);

    EXPECT_THAT(world->angularVelocity(a), Vec3Near(Vec3(0, 2, 0), kTolerance));
    EXPECT_THAT(world->angularVelocity(b), Vec3Near(Vec3(0, 50 * kDt, 0), kTolerance));
}

TEST_F(Bodies, a_relative_torque_turns_about_the_bodys_own_axes) {
    const BodyId b = floatingBox();
    world->setBodyPose(b, {Vec3{0.0f}, angleAxis(90.0f, kWorldRight)});

    world->addRelativeTorque(b, {0, 1, 0}, ForceMode::velocityChange);

    // Local up is world forward after a quarter turn about x.
    EXPECT_THAT(world->angularVelocity(b), Vec3Near(Vec3(0, 0, 1), kTolerance));
}

TEST_F(Bodies, spin_never_exceeds_the_maximum_angular_velocity) {
    const BodyId b = floatingBox();
    // The limit is set first, then the body is given five times as much spin. After a step the
    // speed must be cut to 10.
    world->setMaxAngularVelocity(b, 10.0f);

    world->setAngularVelocity(b, {0, 50, 0});
    world->step(kDt);

    EXPECT_THAT(magnitude(world->angularVelocity(b)), FloatNear(10.0f, 1e-3f));
}

TEST_F(Bodies, drag_slows_the_body_by_one_over_one_plus_drag_times_dt_each_step) {
    const BodyId b = floatingBox();
    world->setDrag(b, 5.0f);
    world->setVelocity(b, {0, 0, 10});

    world->step(kDt);

    // Dividing by 1 + drag * dt keeps the velocity from changing sign however large the drag is,
    // which multiplying by 1 - drag * dt would not.
    EXPECT_THAT(world->velocity(b).z, FloatNear(10.0f / (1.0f + 5.0f * kDt), kTolerance));
}

// One row of the explosion table. The explosion is at the origin, so the body's position gives
// both the distance and the direction of the push.
struct ExplosionCase {
    std::string name;
    Vec3 bodyPosition;
    float expectedSpeed; // for a 2 kg body, force 10, radius 4, impulse
};

struct Explosions : Bodies, ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosions, push_with_a_force_falling_linearly_to_zero_at_the_radius) {
    const BodyId b = floatingBox(GetParam().bodyPosition);

    world->addExplosionForce(b, 10.0f, Vec3{0.0f}, 4.0f, 0.0f, ForceMode::impulse);

    const Vec3 v = world->velocity(b);
    EXPECT_THAT(magnitude(v), FloatNear(GetParam().expectedSpeed, kTolerance));
    // Skipped where there is no direction to compare: a body that wasn't pushed has no velocity to
    // normalize, and one at the centre has no direction away from it.
    if (GetParam().expectedSpeed > 0.0f && GetParam().bodyPosition != Vec3{0.0f}) {
        EXPECT_THAT(normalizeSafe(v), Vec3Near(normalizeSafe(GetParam().bodyPosition), kTolerance));
    }
}

// The impulse is 10 * (1 - distance / 4), divided by 2 kg. At a distance of 1 that is 7.5 / 2 =
// 3.75 m/s. At 4 it reaches zero, and at 6 it must stay zero and not turn into a pull.
INSTANTIATE_TEST_SUITE_P(Physics, Explosions,
                         ::testing::Values(ExplosionCase{"at_the_centre", {0, 0, 0}, 10.0f / 2},
                                           ExplosionCase{"at_half_the_radius", {2, 0, 0}, 5.0f / 2},
                                           ExplosionCase{"at_a_quarter_of_the_radius", {0, 0, -1}, 7.5f / 2},
                                           ExplosionCase{"at_the_radius", {4, 0, 0}, 0.0f},
                                           ExplosionCase{"beyond_the_radius", {0, 6, 0}, 0.0f}),
                         [](const auto& info) { return info.param.name; });

// The case whose direction the table leaves out. With no way to point outwards the push goes up,
// at full strength: 10 / 2 = 5.
TEST_F(Bodies, an_explosion_at_the_centre_of_a_body_pushes_it_up) {
    const BodyId b = floatingBox();

    world->addExplosionForce(b, 10.0f, Vec3{0.0f}, 4.0f, 0.0f, ForceMode::impulse);

    EXPECT_THAT(world->velocity(b), Vec3Near(Vec3(0, 5, 0), kTolerance));
}

TEST_F(Bodies, the_upwards_modifier_lifts_without_changing_the_strength) {
    const BodyId b = floatingBox({2, 0, 0});

    // The modifier of 2 lowers the origin used for the direction but not the one used for the
    // distance. Measuring from the lowered point would give a distance of 2.83 and a speed of
    // about 1.46 instead of 2.5.
    world->addExplosionForce(b, 10.0f, Vec3{0.0f}, 4.0f, 2.0f, ForceMode::impulse);

    // From (0, -2, 0) to (2, 0, 0), strength still 10 * (1 - 2 / 4).
    const Vec3 v = world->velocity(b);
    EXPECT_THAT(magnitude(v), FloatNear(2.5f, kTolerance));
    EXPECT_THAT(normalizeSafe(v), Vec3Near(normalizeSafe(Vec3(2, 2, 0)), kTolerance));
}

// A radius of zero means no falloff, not no reach: at 50 m the body still gets 10 / 2 = 5 m/s. It
// also must not lead to a division by zero.
TEST_F(Bodies, a_zero_radius_explosion_pushes_with_full_force_at_any_distance) {
    const BodyId b = floatingBox({0, 0, 50});

    world->addExplosionForce(b, 10.0f, Vec3{0.0f}, 0.0f, 0.0f, ForceMode::impulse);

    EXPECT_THAT(world->velocity(b), Vec3Near(Vec3(0, 0, 5), kTolerance));
}

TEST_F(Bodies, a_falling_box_comes_to_rest_on_the_floor_and_sleeps) {
    floor();
    const auto [b, box] = dynamicBox({0, 3, 0});

    // Long enough for the fall, the settling and the time a body must lie still before it is put
    // to sleep.
    steps(250);

    EXPECT_THAT(world->bodyPose(b).position.y, FloatNear(0.5f, 0.02f));
    EXPECT_THAT(magnitude(world->velocity(b)), Lt(0.05f));
    EXPECT_TRUE(world->isSleeping(b));
    world->wakeUp(b);
    // Waking takes effect at once, without a step.
    EXPECT_FALSE(world->isSleeping(b));
}

TEST_F(Bodies, a_force_wakes_a_sleeping_body) {
    floor();
    const auto [b, box] = dynamicBox({0, 0.5f, 0});
    steps(150);
    // Without this check the test could pass on a body that had never gone to sleep.
    ASSERT_TRUE(world->isSleeping(b));

    world->addForce(b, {0, 10, 0}, ForceMode::velocityChange);
    steps(5);

    // If the push didn't wake the body it would still be lying at y = 0.5.
    EXPECT_THAT(world->bodyPose(b).position.y, Gt(0.8f));
}

TEST_F(Bodies, disabling_the_floor_under_a_sleeping_box_lets_it_fall) {
    const ColliderId ground = floor();
    const auto [b, box] = dynamicBox({0, 0.5f, 0});
    steps(150);
    ASSERT_TRUE(world->isSleeping(b));

    // A sleeping body isn't simulated, so it only falls if the change to the floor wakes it.
    // Otherwise it would hang in the air at 0.5.
    world->setEnabled(ground, false);
    steps(25);

    EXPECT_THAT(world->bodyPose(b).position.y, Lt(0.0f));
}

TEST_F(Bodies, frozen_position_axes_do_not_move) {
    const auto [b, box] = dynamicBox({0, 5, 0});
    // The first set of flags freezes position axes, the second rotation axes. Only y is frozen
    // here, and it has to hold against both gravity and the upward velocity of 3.
    world->setConstraints(b, {{false, true, false}, {}});

    world->setVelocity(b, {1, 3, 0});
    steps(10);

    EXPECT_THAT(world->bodyPose(b).position.y, FloatNear(5.0f, kTolerance));
    // The axes left free must be unaffected: 1 m/s over ten steps.
    EXPECT_THAT(world->bodyPose(b).position.x, FloatNear(10 * kDt, kTolerance));
}

TEST_F(Bodies, frozen_rotation_keeps_a_body_upright_when_pushed_off_centre) {
    floor();
    const auto [b, box] = dynamicBox({0, 0.5f, 0});
    // An unconstrained twin as the control. It shows that the same push really does tip a box
    // over.
    const auto [free, freeBox] = dynamicBox({3, 0.5f, 0});
    world->setConstraints(b, {{}, AxisFlags::all()});

    for (const BodyId id : {b, free}) {
        // Pushing at the top, 0.5 above the centre, gives the impulse a lever arm that tips the
        // box as well as moving it.
        world->addForceAtPosition(id, {5, 0, 0}, world->bodyPose(id).position + Vec3{0, 0.5f, 0}, ForceMode::impulse);
    }
    steps(10);

    EXPECT_THAT(angle(world->bodyPose(b).rotation, Quat{1, 0, 0, 0}), Lt(1e-3f));
    EXPECT_THAT(angle(world->bodyPose(free).rotation, Quat{1, 0, 0, 0}), Gt(5.0f));
    // Freezing the rotation must not hold the body in place, so it still slides.
    EXPECT_THAT(world->bodyPose(b).position.x, Gt(0.5f));
}

TEST_F(Bodies, a_kinematic_body_pushes_a_dynamic_one_and_is_not_pushed_back) {
    floor();
    const BodyId pusher = body({-2, 0.5f, 0}, 1.0f, true);
    attach(pusher, BoxShape{{}, Vec3{1.0f}});
    const auto [b, box] = dynamicBox({0, 0.5f, 0});

    for (int i = 1; i <= 50; ++i) {
        // Moves the pusher 0.06 a step, from x = -2 to x = 1 after fifty steps. The small moves
        // let contacts form, where one big jump could pass the box.
        world->setBodyPose(pusher, at({-2.0f + 0.06f * static_cast<float>(i), 0.5f, 0}));
        world->step(kDt);
    }

    EXPECT_THAT(world->bodyPose(pusher).position.x, FloatNear(1.0f, kTolerance));
    // With the pusher at 1 and half a metre of each box between the centres, the pushed box must
    // be near 2 or beyond. The limit of 1.9 allows for slight overlap.
    EXPECT_THAT(world->bodyPose(b).position.x, Gt(1.9f));
    // No velocity was ever set on the pusher. It follows from the change of pose: 0.06 per step is
    // 3 m/s at a step of 0.02 s.
    EXPECT_THAT(world->velocity(pusher).x, FloatNear(3.0f, 1e-3f));
}

TEST_F(Bodies, a_kinematic_body_ignores_gravity_forces_and_velocity) {
    // The last argument makes the body kinematic, so it moves only when its pose is set.
    const BodyId b = body({0, 5, 0}, 1.0f, true);
    attach(b, BoxShape{{}, Vec3{1.0f}});

    world->addForce(b, {0, 10, 0}, ForceMode::velocityChange);
    world->setVelocity(b, {3, 0, 0});
    steps(10);

    EXPECT_THAT(world->bodyPose(b).position, Vec3Near(Vec3(0, 5, 0), kTolerance));
}

TEST_F(Bodies, made_dynamic_again_a_kinematic_body_continues_from_its_current_pose) {
    const BodyId b = body({0, 5, 0}, 1.0f, true);
    attach(b, BoxShape{{}, Vec3{1.0f}});
    world->setBodyPose(b, at({3, 6, 0}));
    // This step carries out the move while the body is still kinematic, so the release starts from
    // the new pose.
    world->step(kDt);

    world->setKinematic(b, false);
    world->step(kDt);

    EXPECT_FALSE(world->isKinematic(b));
    // The jump of 3 m in one step must not live on as velocity, or the body would fly off along x
    // when released.
    EXPECT_THAT(world->bodyPose(b).position.x, FloatNear(3.0f, kTolerance));
    // Velocity is updated before position, so the first step already falls by g * dt * dt, about
    // 0.004 m. The tolerance of 0.001 tells that from half as much.
    EXPECT_THAT(world->bodyPose(b).position.y, FloatNear(6.0f - 9.81f * kDt * kDt, 1e-3f));
}

TEST_F(Bodies, made_kinematic_a_dynamic_body_stops_where_it_is) {
    const auto [b, box] = dynamicBox({0, 5, 0});
    steps(10);
    // Taken while the body is falling, so the test also shows that the speed it had doesn't carry
    // it on.
    const Vec3 where = world->bodyPose(b).position;

    world->setKinematic(b, true);
    steps(10);

    EXPECT_THAT(world->bodyPose(b).position, Vec3Near(where, kTolerance));
}

TEST_F(Bodies, gravity_can_be_changed_for_the_world_and_switched_off_per_body) {
    const auto [falls, a] = dynamicBox({0, 0, 0});
    const auto [floats, c] = dynamicBox({5, 0, 0});
    world->setUseGravity(floats, false);

    world->setGravity({0, -20, 0});
    world->step(kDt);

    EXPECT_THAT(world->velocity(falls), Vec3Near(Vec3(0, -20 * kDt, 0), kTolerance));
    // Switching gravity off for a body must hold for a world gravity set afterwards too.
    EXPECT_THAT(world->velocity(floats), Vec3Near(Vec3(0.0f), kTolerance));
}

TEST_F(Bodies, continuous_collision_stops_a_fast_projectile_at_a_thin_wall) {
    staticBox({0, 0, 5}, {4.0f, 4.0f, 0.1f});
    const BodyId bullet = body({0, 0, 0});
    attach(bullet, SphereShape{{}, 0.05f});
    world->setUseGravity(bullet, false);
    world->setContinuousCollision(bullet, true);

    // At 400 m/s the bullet covers 8 m in a step of 0.02 s. Without continuous collision it would
    // go from z = 0 to z = 8 without ever touching the wall at z = 5.
    world->setVelocity(bullet, {0, 0, 400});
    steps(5);

    EXPECT_THAT(world->bodyPose(bullet).position.z, Lt(5.0f));
}

TEST_F(Bodies, destroying_a_body_leaves_its_colliders_static_where_they_were) {
    const BodyId b = body({0, 0, 5}, 1.0f, true);
    // The collider sits 1 m ahead of the body, so its world position is z = 5 + 1 = 6. That offset
    // must be kept when the body goes.
    const ColliderId part = attach(b, BoxShape{{}, Vec3{1.0f}}, 0, false, at({0, 0, 1}));

    world->destroyBody(b);

    EXPECT_FALSE(world->isValid(b));
    // A default BodyId stands for no body, which is how a static collider reports itself.
    EXPECT_EQ(world->colliderBody(part), BodyId{});
    EXPECT_THAT(world->colliderPose(part).position, Vec3Near(Vec3(0, 0, 6), kTolerance));
    // The collider also has to stay in the queries, and a hit on it must name no body instead of
    // the destroyed one.
    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, part);
    EXPECT_EQ(hit->body, BodyId{});
}

// Builds a cube of side 1 as a triangle mesh. The bits of the index choose the signs: bit 0 is x,
// bit 1 is y, bit 2 is z, so vertex 5 is (0.5, -0.5, 0.5).
MeshShape unitCube() {
    MeshShape cube;
    for (int i = 0; i < 8; ++i) {
        cube.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    }
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. The numbers depend on the bit
    // layout above, so the two must change together.
    cube.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return cube;
}

TEST_F(Bodies, a_mesh_on_a_dynamic_body_collides_as_its_convex_hull) {
    floor();
    const BodyId b = body({0, 2, 0});
    attach(b, unitCube());

    steps(100);

    // The hull of the cube is the cube itself, so it comes to rest with its centre half a side
    // above the floor.
    EXPECT_THAT(world->bodyPose(b).position.y, FloatNear(0.5f, 0.03f));
}

TEST_F(Bodies, a_mesh_on_a_kinematic_body_released_becomes_solid_and_falls_onto_the_floor) {
    floor();
    const BodyId b = body({0, 2, 0}, 1.0f, true);
    attach(b, unitCube());
    steps(5);
    // As a kinematic body the mesh ignores gravity and stays at its height.
    EXPECT_THAT(world->bodyPose(b).position.y, FloatNear(2.0f, kTolerance));

    // The mesh was attached while the body was kinematic, so its collision has to be made fit for
    // a dynamic body here. Otherwise it would fall through the floor.
    world->setKinematic(b, false);
    steps(100);

    EXPECT_THAT(world->bodyPose(b).position.y, FloatNear(0.5f, 0.03f));
}

TEST_F(Bodies, colliders_on_child_poses_form_one_compound_body) {
    floor();
    const BodyId b = body({0, 2, 0});
    // Two cubes of side 0.5, placed evenly at 1 m on either side, so the centre of mass is at the
    // body's origin.
    attach(b, BoxShape{{}, Vec3{0.5f}}, 0, false, at({-1, 0, 0}));
    attach(b, BoxShape{{}, Vec3{0.5f}}, 0, false, at({1, 0, 0}));

    steps(100);

    // The body rests half a cube above the floor. With only one of the two cubes colliding it
    // would tip over, which the check on the angle catches.
    EXPECT_THAT(world->bodyPose(b).position.y, FloatNear(0.25f, 0.02f));
    EXPECT_THAT(angle(world->bodyPose(b).rotation, Quat{1, 0, 0, 0}), Lt(1.0f));
}

} // namespace
} // namespace platform::physics::test
