/*
 * Checks the two ways to stop colliders from touching: by a pair of layers and by a pair of
 * colliders. Most tests put a 1 m box on or above a floor, set or lift an ignore, and then let one
 * second of simulation show whether the floor holds the box. Others count trigger events, which
 * the same ignores must silence. The remaining ones check that queries take no notice of ignores
 * and that parts of one body are treated correctly.
 */
#include "PhysicsTestSupport.hpp"

namespace platform::physics::test {
namespace {

using ::testing::Gt;
using ::testing::Lt;

struct Filtering : PhysicsFixture {
    // Steps one second and tells whether the box came to rest on the floor.
    bool restsOnFloor(BodyId box) {
        steps(50);
        // A resting 1 m box has its centre at y = 0.5. One that falls through from 1 m drops
        // nearly 5 m in the second, so zero separates the two cases clearly.
        return world->bodyPose(box).position.y > 0.0f;
    }
    int triggerEvents() {
        int count = 0;
        for (int i = 0; i < 50; ++i) {
            world->step(kDt);
            // Adds up all phases, so a zero means no enter, stay or exit in any of the 50 steps.
            count += static_cast<int>(world->events().triggers.size());
        }
        return count;
    }
};

TEST_F(Filtering, a_box_rests_on_a_floor_of_a_layer_it_collides_with) {
    floor(3);
    const auto [box, collider] = dynamicBox({0, 1, 0}, 4);

    EXPECT_TRUE(restsOnFloor(box));
}

TEST_F(Filtering, a_box_falls_through_a_floor_whose_layer_pair_is_ignored) {
    floor(3);
    world->ignoreLayerCollision(4, 3);
    const auto [box, collider] = dynamicBox({0, 1, 0}, 4);

    EXPECT_FALSE(restsOnFloor(box));
}

TEST_F(Filtering, the_layer_matrix_is_symmetric_and_setting_it_twice_does_no_harm) {
    world->ignoreLayerCollision(8, 2);
    world->ignoreLayerCollision(2, 8);

    EXPECT_TRUE(world->isLayerCollisionIgnored(2, 8));
    EXPECT_TRUE(world->isLayerCollisionIgnored(8, 2));
    EXPECT_FALSE(world->isLayerCollisionIgnored(8, 8));
    // One call lifts the ignore although it was set twice, so calls are not counted and the order
    // of the layers does not matter.
    world->ignoreLayerCollision(8, 2, false);
    EXPECT_FALSE(world->isLayerCollisionIgnored(2, 8));
}

TEST_F(Filtering, ignoring_a_layer_pair_at_run_time_drops_a_resting_box) {
    floor(3);
    const auto [box, collider] = dynamicBox({0, 0.5f, 0}, 4);
    ASSERT_TRUE(restsOnFloor(box));

    // The contact already exists at this point, so the change must act on touching pairs and not
    // just on new ones.
    world->ignoreLayerCollision(3, 4);

    EXPECT_FALSE(restsOnFloor(box));
}

TEST_F(Filtering, a_layer_ignored_against_itself_applies_to_pairs_within_it) {
    floor(12);
    // Both colliders are on layer 12, which tests a layer paired with itself.
    world->ignoreLayerCollision(12, 12);
    const auto [box, collider] = dynamicBox({0, 1, 0}, 12);

    EXPECT_FALSE(restsOnFloor(box));
}

TEST_F(Filtering, a_box_falls_through_a_floor_it_ignores_by_pair) {
    const ColliderId ground = floor();
    const auto [box, collider] = dynamicBox({0, 1, 0});
    world->ignoreCollision(collider, ground);

    // Asks with the arguments swapped, since an ignored pair has no order.
    EXPECT_TRUE(world->isCollisionIgnored(ground, collider));
    EXPECT_FALSE(restsOnFloor(box));
}

TEST_F(Filtering, an_ignored_pair_lasts_through_disabling_and_enabling_either_collider) {
    const ColliderId ground = floor();
    const auto [box, collider] = dynamicBox({0, 1, 0});
    world->ignoreCollision(collider, ground);

    // Both colliders are off at the same time before either returns, so the ignore can't depend on
    // one of them staying enabled.
    world->setEnabled(ground, false);
    world->setEnabled(collider, false);
    world->setEnabled(ground, true);
    world->setEnabled(collider, true);

    EXPECT_TRUE(world->isCollisionIgnored(collider, ground));
    EXPECT_FALSE(restsOnFloor(box));
}

TEST_F(Filtering, an_ignored_pair_ends_when_one_collider_is_destroyed) {
    const ColliderId ground = floor();
    const auto [box, collider] = dynamicBox({0, 1, 0});
    world->ignoreCollision(collider, ground);

    world->destroyCollider(ground);
    // The new floor takes the old one's place and must not inherit its ignore, even if it were to
    // reuse the old index.
    const ColliderId newGround = floor();

    EXPECT_FALSE(world->isCollisionIgnored(collider, ground));
    EXPECT_FALSE(world->isCollisionIgnored(collider, newGround));
    EXPECT_TRUE(restsOnFloor(box));
}

TEST_F(Filtering, restoring_an_ignored_pair_brings_contacts_back) {
    const ColliderId ground = floor();
    const auto [box, collider] = dynamicBox({0, 0.5f, 0});
    world->ignoreCollision(collider, ground);
    // In two steps the box sinks about a centimetre into the floor, so the restored contact has to
    // start from a slight overlap and still hold it.
    steps(2);

    world->ignoreCollision(collider, ground, false);

    EXPECT_TRUE(restsOnFloor(box));
}

TEST_F(Filtering, a_trigger_of_an_ignored_layer_pair_does_not_fire) {
    staticBox({0, 0, 0}, Vec3{2.0f}, 6, true);
    world->ignoreLayerCollision(6, 7);
    dynamicBox({0, 0, 0}, 7);

    EXPECT_EQ(triggerEvents(), 0);
}

TEST_F(Filtering, a_trigger_of_an_ignored_collider_pair_does_not_fire) {
    const ColliderId trigger = staticBox({0, 0, 0}, Vec3{2.0f}, 0, true);
    const auto [box, collider] = dynamicBox({0, 0, 0});
    world->ignoreCollision(trigger, collider);

    EXPECT_EQ(triggerEvents(), 0);
}

// The control for the two tests above: with the same trigger and box but no ignore, events do
// arrive, so their zeros mean something.
TEST_F(Filtering, the_same_trigger_fires_when_nothing_is_ignored) {
    staticBox({0, 0, 0}, Vec3{2.0f}, 6, true);
    dynamicBox({0, 0, 0}, 7);

    EXPECT_THAT(triggerEvents(), Gt(0));
}

TEST_F(Filtering, ignored_pairs_do_not_affect_queries) {
    const ColliderId ground = floor(3);
    const BodyId b = body({0, 5, 0}, 1.0f, true);
    const ColliderId probe = attach(b, SphereShape{{}, 0.5f}, 4);
    world->ignoreLayerCollision(3, 4);
    world->ignoreCollision(ground, probe);

    const auto hit = world->raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
    // At x = 2 this ray passes the probe, whose radius is 0.5 m, and reaches the floor, so both
    // colliders of the ignored pair are queried.
    const auto floorHit = world->raycast({2, 10, 0}, {0, -1, 0}, 20.0f);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, probe);
    ASSERT_TRUE(floorHit);
    EXPECT_EQ(floorHit->collider, ground);
}

TEST_F(Filtering, the_colliders_of_one_body_never_collide_with_each_other) {
    floor();
    const BodyId b = body({0, 1, 0});
    const ColliderId box = attach(b, BoxShape{{}, Vec3{1.0f}});
    const ColliderId trigger = attach(b, SphereShape{{}, 0.8f}, 0, true);
    attach(b, SphereShape{{}, 0.3f}, 0, false, at({0, 0.2f, 0}));

    steps(50);

    // The sphere of 0.8 m radius reaches into the floor while the body rests at 0.5 m, so there
    // are events to check; without them the loop would pass unseen.
    ASSERT_FALSE(world->events().triggers.empty());
    for (const TriggerEvent& e : world->events().triggers) {
        EXPECT_FALSE((e.a == box && e.b == trigger) || (e.a == trigger && e.b == box));
    }
    // The small sphere lies inside the box. If the two pushed each other, the body would not be
    // expected to settle at 0.5 m.
    EXPECT_THAT(world->bodyPose(b).position.y, Gt(0.4f));
    EXPECT_THAT(world->bodyPose(b).position.y, Lt(0.6f));
}

TEST_F(Filtering, an_ignored_pair_within_compound_bodies_is_honoured_per_collider) {
    // Two parts on one body: only the part that ignores the floor passes through it.
    const ColliderId ground = floor();
    const BodyId b = body({0, 2, 0});
    const ColliderId low = attach(b, BoxShape{{}, Vec3{0.5f}}, 0, false, at({0, -1, 0}));
    const ColliderId high = attach(b, BoxShape{{}, Vec3{0.5f}}, 0, false, at({0, 1, 0}));
    world->ignoreCollision(low, ground);

    steps(100);

    // The upper part rests on the floor, the lower one hangs through it.
    EXPECT_THAT(world->bodyPose(b).position.y, Gt(-1.0f));
    // The upper part has its centre 1 m above the body and is 0.25 m deep below that, so it lands
    // with the body at y = -0.75. If the lower part were stopped instead, the body would stay at
    // about 1.25.
    EXPECT_THAT(world->bodyPose(b).position.y, Lt(0.0f));
    ASSERT_FALSE(world->events().collisions.empty());
    for (const CollisionEvent& e : world->events().collisions) {
        EXPECT_EQ(e.b, high);
        EXPECT_EQ(e.a, ground);
    }
}

} // namespace
} // namespace platform::physics::test
