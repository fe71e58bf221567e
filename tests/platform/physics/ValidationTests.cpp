/*
 * Checks that the physics world refuses bad input with a readable reason and stays usable
 * afterwards. Small helpers build a default descriptor with one part changed, so that a refusal
 * can be put down to that part. Two parameterised suites feed such descriptors to createCollider
 * and createBody and look for a fragment of the error text. The plain tests then cover changes to
 * colliders and bodies that already exist, and ids whose object is gone. Failure is reported by
 * return value: Created holds an id and an error, Status an error.
 */
#include "PhysicsTestSupport.hpp"

#include <cmath>
#include <string>

namespace platform::physics::test {
namespace {

using ::testing::HasSubstr;

// NaN compares false with every number, so a check such as size <= 0 lets it through. The NaN
// cases make sure the limits are written to catch it.
const float kNan = std::nanf("");

struct ColliderCase {
    std::string name;
    ColliderDesc desc;
    // A fragment the error must contain, not the whole message, so the wording around it may
    // change.
    std::string mentions;
};

// Taken by value and moved, since a mesh shape brings its lists of vertices and indices along.
ColliderDesc with(ColliderShape shape) {
    ColliderDesc desc;
    desc.shape = std::move(shape);
    return desc;
}

ColliderDesc withPose(Pose pose) {
    ColliderDesc desc;
    desc.pose = pose;
    return desc;
}

ColliderDesc withScale(Vec3 scale) {
    ColliderDesc desc;
    desc.scale = scale;
    return desc;
}

ColliderDesc withLayer(int layer) {
    ColliderDesc desc;
    desc.layer = layer;
    return desc;
}

struct RejectedColliders : PhysicsFixture, ::testing::WithParamInterface<ColliderCase> {};

TEST_P(RejectedColliders, are_refused_with_a_reason_naming_what_is_wrong) {
    const Created<ColliderId> created = world->createCollider(GetParam().desc);

    EXPECT_FALSE(created.ok());
    EXPECT_FALSE(world->isValid(created.id));
    EXPECT_THAT(created.error, HasSubstr(GetParam().mentions));
    // Runs through the origin, where a default pose would put the collider: a refusal must leave
    // nothing behind for queries to find.
    EXPECT_FALSE(world->raycast({0, 0, -10}, {0, 0, 1}, 20.0f));
}

// Several cases sit right at a limit. The bad index is 3 with vertices 0 to 2, the capsule's
// direction is 3 where the axes are 0 to 2, and layer 32 is the first that 1u << layer cannot
// express. A rotation of four zeros has no length and so cannot be normalised.
INSTANTIATE_TEST_SUITE_P(
    Physics, RejectedColliders,
    ::testing::Values(ColliderCase{"box_of_zero_size", with(BoxShape{{}, {1, 0, 1}}), "box size"},
                      ColliderCase{"box_of_negative_size", with(BoxShape{{}, {1, 1, -1}}), "box size"},
                      ColliderCase{"box_of_nan_size", with(BoxShape{{}, {kNan, 1, 1}}), "box size"},
                      ColliderCase{"box_with_nan_centre", with(BoxShape{{0, kNan, 0}, Vec3{1.0f}}), "box centre"},
                      ColliderCase{"sphere_of_zero_radius", with(SphereShape{{}, 0.0f}), "sphere radius"},
                      ColliderCase{"sphere_of_nan_radius", with(SphereShape{{}, kNan}), "sphere radius"},
                      ColliderCase{"capsule_of_negative_radius", with(CapsuleShape{{}, -1.0f, 2.0f, 1}),
                                   "capsule radius"},
                      ColliderCase{"capsule_of_zero_height", with(CapsuleShape{{}, 0.5f, 0.0f, 1}), "capsule height"},
                      ColliderCase{"capsule_along_no_axis", with(CapsuleShape{{}, 0.5f, 2.0f, 3}), "capsule direction"},
                      ColliderCase{"mesh_without_triangles", with(MeshShape{{{0, 0, 0}}, {}}), "at least one triangle"},
                      ColliderCase{"mesh_with_a_bad_index",
                                   with(MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}}), "out of range"},
                      ColliderCase{"mesh_with_a_nan_vertex",
                                   with(MeshShape{{{0, 0, 0}, {1, kNan, 0}, {0, 1, 0}}, {0, 1, 2}}), "vertex 1"},
                      ColliderCase{"nan_position", withPose({{0, 0, kNan}, {1, 0, 0, 0}}), "position"},
                      ColliderCase{"zero_rotation", withPose({{0, 0, 0}, {0, 0, 0, 0}}), "rotation"},
                      ColliderCase{"zero_scale", withScale({1, 0, 1}), "scale"},
                      ColliderCase{"layer_out_of_range", withLayer(32), "layer"}),
    [](const auto& info) { return info.param.name; });

struct BodyCase {
    std::string name;
    BodyDesc desc;
    std::string mentions;
};

BodyDesc withMass(float mass) {
    BodyDesc desc;
    desc.mass = mass;
    return desc;
}

struct RejectedBodies : PhysicsFixture, ::testing::WithParamInterface<BodyCase> {};

// No ray is cast as for the colliders, because a body by itself has no surface to hit.
TEST_P(RejectedBodies, are_refused_with_a_reason_naming_what_is_wrong) {
    const Created<BodyId> created = world->createBody(GetParam().desc);

    EXPECT_FALSE(created.ok());
    EXPECT_FALSE(world->isValid(created.id));
    EXPECT_THAT(created.error, HasSubstr(GetParam().mentions));
}

BodyDesc withDrag(float drag) {
    BodyDesc desc;
    desc.drag = drag;
    return desc;
}

BodyDesc withBodyPose(Pose pose) {
    BodyDesc desc;
    desc.pose = pose;
    return desc;
}

// The NaN pose keeps a valid rotation, the identity with w first, so that only its position can be
// at fault.
INSTANTIATE_TEST_SUITE_P(
    Physics, RejectedBodies,
    ::testing::Values(BodyCase{"zero_mass", withMass(0.0f), "mass"}, BodyCase{"negative_mass", withMass(-1.0f), "mass"},
                      BodyCase{"nan_mass", withMass(kNan), "mass"}, BodyCase{"negative_drag", withDrag(-1.0f), "drag"},
                      BodyCase{"nan_position", withBodyPose({{kNan, 0, 0}, {1, 0, 0, 0}}), "position"}),
    [](const auto& info) { return info.param.name; });

struct Validation : PhysicsFixture {};

TEST_F(Validation, a_collider_for_a_body_that_is_gone_is_refused) {
    const BodyId b = body({0, 0, 0});
    // The id stays well formed but now names nothing. The collider must be refused, not quietly
    // created without a body.
    world->destroyBody(b);
    ColliderDesc desc;
    desc.body = b;

    const Created<ColliderId> created = world->createCollider(desc);

    EXPECT_THAT(created.error, HasSubstr("body"));
}

TEST_F(Validation, changing_a_collider_to_a_degenerate_shape_is_refused_and_keeps_the_old_one) {
    const ColliderId box = staticBox({0, 0, 5}, Vec3{1.0f});

    const Status status = world->setShape(box, BoxShape{{}, {0, 0, 0}});

    EXPECT_FALSE(status.ok());
    EXPECT_THAT(status.error, HasSubstr("box size"));
    // The old unit box still answers, so the shape is checked before anything is replaced.
    EXPECT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
    // A live body has the same limit on its mass as a new one.
    EXPECT_FALSE(world->setMass(body({5, 0, 0}), 0.0f).ok());
}

TEST_F(Validation, stale_ids_are_harmless) {
    const ColliderId box = staticBox({0, 0, 5}, Vec3{1.0f});
    const BodyId b = body({0, 0, 0});
    world->destroyCollider(box);
    world->destroyBody(b);
    // Takes over the slot just freed: the index is the same but the id is not equal. This is what
    // makes the old id risky, as a lookup by index alone would reach the new box.
    const ColliderId reused = staticBox({0, 0, 5}, Vec3{1.0f});

    // Each of these calls gets an id whose object is gone and must do nothing. Acting on the index
    // alone, the first would disable the new box and the second destroy it.
    world->setEnabled(box, false);
    world->destroyCollider(box);
    world->addForce(b, {1, 0, 0});
    world->setBodyPose(b, at({1, 1, 1}));
    // One stale id is enough for the pair not to be recorded.
    world->ignoreCollision(box, reused);

    EXPECT_EQ(reused.index, box.index);
    EXPECT_NE(reused, box);
    EXPECT_FALSE(world->isValid(box));
    // Ids that were never assigned are invalid as well, not taken for the first slot.
    EXPECT_FALSE(world->isValid(ColliderId{}));
    EXPECT_FALSE(world->isValid(BodyId{}));
    EXPECT_FALSE(world->isValid(b));
    EXPECT_FALSE(world->setShape(box, SphereShape{}).ok());
    EXPECT_EQ(world->shape(box), nullptr);
    EXPECT_TRUE(world->isEnabled(reused));
    EXPECT_FALSE(world->isCollisionIgnored(box, reused));
    // The new box is still there and enabled after all the calls made through the old id.
    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, reused);
}

TEST_F(Validation, a_collider_changes_size_centre_trigger_flag_and_layer_at_run_time) {
    const ColliderId box = staticBox({0, 0, 5}, Vec3{1.0f});

    // The centre is relative to the collider's pose: the box is centred at 5 - 1 = 4 and, being 2
    // deep, has its near face at z = 3.
    ASSERT_TRUE(world->setShape(box, BoxShape{{0, 0, -1}, Vec3{2.0f}}).ok());
    world->setTrigger(box, true);
    ASSERT_TRUE(world->setLayer(box, 9).ok());

    // The mask holds layer 9 alone, so a hit proves that the new layer has reached the query, with
    // no step in between.
    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask{1u << 9});
    ASSERT_TRUE(hit);
    EXPECT_THAT(hit->distance, ::testing::FloatNear(3.0f, 1e-4f));
    EXPECT_TRUE(world->isTrigger(box));
    EXPECT_EQ(world->layer(box), 9);
    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::all(), QueryTriggers::ignore));
}

} // namespace
} // namespace platform::physics::test
