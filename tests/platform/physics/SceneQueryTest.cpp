// Queries through the system answer with the scene's colliders, bodies and transforms.

#include "SceneFixture.hpp"

namespace platform::scene_physics_test {
namespace {

constexpr int kWallLayer = 4;
constexpr int kCrateLayer = 6;

// Along +z from the origin: a wall at z = 5 (layer 4), a crate whose collider sits on a child of
// its body at z = 10 (layer 6), a static trigger at z = 15 and a pillar at z = 20.
class SceneQueries : public SceneFixture {
protected:
    // Nothing here steps the world, and tests cast rays right after it, so a new collider can be
    // found without a step. The near faces along the ray are half a depth before each centre: the
    // wall at 5 - 0.5 = 4.5, the lid at 9.5 and the trigger at 14.5.
    SceneQueries() {
        wall = &object("Wall", {0.0f, 0.0f, 5.0f});
        wall->setLayer(kWallLayer);
        addBox(*wall, {4.0f, 4.0f, 1.0f});
        crate = &object("Crate", {0.0f, 0.0f, 10.0f});
        crateBody = &crate->add<Rigidbody>();
        // Kinematic, so that gravity does not pull the crate off the ray in the tests that step
        // the world.
        crateBody->setKinematic(true);
        // The position is in world space even with a parent given: the lid is struck at 9.5, so it
        // stands at z = 10 and not at 10 + 10.
        lid = &object("Lid", {0.0f, 0.0f, 10.0f}, crate);
        lid->setLayer(kCrateLayer);
        lidBox = &addBox(*lid, Vec3{1.0f});
        trigger = &object("Trigger", {0.0f, 0.0f, 15.0f});
        addBox(*trigger, Vec3{1.0f}, true);
        pillar = &object("Pillar", {0.0f, 0.0f, 20.0f});
        pillar->add<SphereCollider>();
    }

    GameObject* wall = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* crateBody = nullptr;
    GameObject* lid = nullptr;
    BoxCollider* lidBox = nullptr;
    GameObject* trigger = nullptr;
    GameObject* pillar = nullptr;
};

constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

TEST_F(SceneQueries, a_raycast_returns_the_nearest_collider_with_its_transform_and_no_body_when_static) {
    const auto hit = physics.raycast(Vec3{0.0f}, kForward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wall->get<BoxCollider>());
    EXPECT_EQ(hit->transform, &wall->transform());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_THAT(hit->point, Vec3Near(Vec3(0.0f, 0.0f, 4.5f), 1e-3f));
    EXPECT_THAT(hit->normal, Vec3Near(Vec3(0.0f, 0.0f, -1.0f), 1e-3f));
}

TEST_F(SceneQueries, a_mask_without_the_walls_layer_finds_the_crate_with_its_body_on_the_parent) {
    LayerMask mask = LayerMask::all();
    // Bit n of the mask stands for layer n, so this clears bit 4 and leaves the others set.
    mask.bits &= ~(1u << kWallLayer);
    // The direction has length 3 on purpose. Counted in multiples of it the lid would be 9.5 / 3,
    // about 3.17, away; the distance must still come out in metres.
    const auto hit = physics.raycast(Vec3{0.0f}, kForward * 3.0f, kInfinity, mask);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, lidBox);
    EXPECT_EQ(hit->transform, &lid->transform()) << "the struck object is the collider's own";
    EXPECT_EQ(hit->rigidbody, crateBody);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f) << "measured along the normalised direction";
}

TEST_F(SceneQueries, raycast_all_lists_every_collider_nearest_first_and_can_leave_out_triggers) {
    std::vector<RaycastHit> hits;
    physics.raycastAll(Vec3{0.0f}, kForward, 100.0f, LayerMask::all(), QueryTriggers::hit, hits);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].transform, &wall->transform());
    EXPECT_EQ(hits[1].transform, &lid->transform());
    EXPECT_EQ(hits[2].transform, &trigger->transform());
    EXPECT_EQ(hits[3].transform, &pillar->transform());

    // The same vector is passed again without being cleared. The size of 3 shows that the call
    // replaces the old contents; appending would give 4 + 3 = 7.
    physics.raycastAll(Vec3{0.0f}, kForward, 100.0f, LayerMask::all(), QueryTriggers::ignore, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].transform, &pillar->transform());
    // With a length of 12 the near faces at 4.5 and 9.5 are in reach, and the trigger's at 14.5 is
    // not.
    EXPECT_EQ(physics.raycastAll(Vec3{0.0f}, kForward, 12.0f).size(), 2u) << "the length limits it";
}

TEST_F(SceneQueries, a_disabled_collider_is_not_hit) {
    // No step follows: disabling takes effect for the very next query, unlike a move of the
    // transform.
    wall->get<BoxCollider>()->setEnabled(false);
    const auto hit = physics.raycast(Vec3{0.0f}, kForward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, lidBox);
}

TEST_F(SceneQueries, linecast_sphere_cast_and_overlap_sphere_answer_with_components) {
    // The line starts behind the lid, whose far face is at 10.5, and passes the ignored trigger,
    // so the pillar is the first thing left to hit.
    const auto line =
        physics.linecast({0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 30.0f}, LayerMask::all(), QueryTriggers::ignore);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->collider, pillar->get<SphereCollider>());
    // Ends half a metre before the trigger's near face at 14.5.
    EXPECT_FALSE(physics.linecast({0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 14.0f}).has_value());

    // A sphere of radius 1 at x = 2.5 clips the wall's edge at x = 2, which a ray there misses.
    const auto swept = physics.sphereCast({2.5f, 0.0f, 0.0f}, 1.0f, kForward);
    ASSERT_TRUE(swept.has_value());
    EXPECT_EQ(swept->collider, wall->get<BoxCollider>());
    std::vector<RaycastHit> sweeps;
    physics.sphereCastAll({0.0f, 0.0f, 0.0f}, 0.2f, kForward, 100.0f, LayerMask::all(), QueryTriggers::hit, sweeps);
    EXPECT_EQ(sweeps.size(), 4u);

    std::vector<Collider*> near;
    // The sphere reaches from z = 9.4 to 14.6 on the axis, which takes in the lid (9.5 to 10.5)
    // and just 0.1 m of the trigger (from 14.5). The wall ends at 5.5, well short of it.
    physics.overlapSphere({0.0f, 0.0f, 12.0f}, 2.6f, LayerMask::all(), QueryTriggers::hit, near);
    EXPECT_THAT(near, ::testing::UnorderedElementsAre(lidBox, trigger->get<BoxCollider>()));
}

TEST_F(SceneQueries, a_moved_static_collider_is_found_at_its_new_place_after_the_next_step) {
    wall->transform().setPosition({30.0f, 0.0f, 5.0f});
    EXPECT_EQ(physics.raycast(Vec3{0.0f}, kForward)->collider, wall->get<BoxCollider>())
        << "until the step, queries see the world as the last step left it";
    steps(1);
    EXPECT_EQ(physics.raycast(Vec3{0.0f}, kForward)->collider, lidBox);
    const auto moved = physics.raycast({30.0f, 0.0f, 0.0f}, kForward);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->collider, wall->get<BoxCollider>());
}

TEST_F(SceneQueries, a_collider_follows_a_change_of_size_center_scale_and_layer) {
    BoxCollider& wallBox = *wall->get<BoxCollider>();
    // Centred at z = 5 with depth 3, the near face is at 5 - 1.5 = 3.5.
    wallBox.setSize({4.0f, 4.0f, 3.0f});
    EXPECT_NEAR(physics.raycast(Vec3{0.0f}, kForward)->distance, 3.5f, 1e-3f) << "size applies at once";
    // The centre moves to 5 + 1 = 6 and the near face to 6 - 1.5 = 4.5, again without a step.
    wallBox.setCenter({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(physics.raycast(Vec3{0.0f}, kForward)->distance, 4.5f, 1e-3f);
    // Scale acts on the collider's centre offset as well as its size: the box is centred at 5 + 1
    // * 2 = 7 with depth 3 * 2 = 6, so its near face is at 7 - 3 = 4.
    wall->transform().setLocalScale({1.0f, 1.0f, 2.0f});
    steps(1);
    EXPECT_NEAR(physics.raycast(Vec3{0.0f}, kForward)->distance, 4.0f, 1e-3f) << "centre 2, depth 6";
    wall->setLayer(kCrateLayer);
    steps(1);
    // The wall was the one object given this layer, so after its change the mask has nothing left
    // to find.
    LayerMask wallsOnly{1u << kWallLayer};
    EXPECT_FALSE(physics.raycast(Vec3{0.0f}, kForward, kInfinity, wallsOnly).has_value());
}

TEST_F(SceneQueries, a_trigger_flag_set_at_run_time_changes_what_ignoring_triggers_finds) {
    wall->get<BoxCollider>()->setTrigger(true);
    const auto hit = physics.raycast(Vec3{0.0f}, kForward, kInfinity, LayerMask::all(), QueryTriggers::ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, lidBox);
}

TEST_F(SceneQueries, a_collider_on_a_child_follows_its_local_pose_and_its_bodys_moves) {
    // Keeps the wall, which stands nearer on the same ray, out of the answers. The layer that
    // counts is the lid's own; the crate is never given one here.
    LayerMask cratesOnly{1u << kCrateLayer};
    // Local to the crate at z = 10: the lid's centre goes to 12 and its near face to 11.5.
    lid->transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    steps(1);
    EXPECT_NEAR(physics.raycast(Vec3{0.0f}, kForward, kInfinity, cratesOnly)->distance, 11.5f, 1e-3f);
    // Only the parent moves. The lid keeps its local offset of 2, which puts its near face at 20 +
    // 2 - 0.5 = 21.5.
    crate->transform().setPosition({0.0f, 0.0f, 20.0f});
    steps(1);
    const auto hit = physics.raycast(Vec3{0.0f}, kForward, kInfinity, cratesOnly);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 21.5f, 1e-3f) << "the kinematic body took its child's collider along";
    EXPECT_EQ(hit->rigidbody, crateBody);
}

} // namespace
} // namespace platform::scene_physics_test
