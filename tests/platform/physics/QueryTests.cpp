/*
 * Checks raycasts, sphere casts, line casts and sphere overlaps against colliders at known places,
 * with the expected distances worked out by hand. Most scenes are queried without a step, so they
 * also rely on created, moved, enabled and disabled colliders being visible to queries at once.
 * Single casts return an optional-like result that must be tested before use, while the All
 * variants return a list sorted by distance. Rays start at the origin and run along z unless a
 * test needs another line.
 */
#include "PhysicsTestSupport.hpp"

#include <string>

namespace platform::physics::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Used for raycasts and for sphere casts against boxes; the looser bound below is for sweeps
// against a mesh.
constexpr float kTolerance = 1e-4f;
// Bullet's sweeps converge to within a few millimetres.
constexpr float kSweepTolerance = 5e-3f;

struct Queries : PhysicsFixture {};

TEST_F(Queries, raycast_reports_the_nearest_of_several_colliders_in_line) {
    // The farthest box is created first and the nearest collider second, so returning the first or
    // last one created would fail.
    staticBox({0, 0, 9}, Vec3{1.0f});
    const ColliderId nearest = staticSphere({0, 0, 3}, 0.5f);
    staticBox({0, 0, 6}, Vec3{1.0f});

    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearest);
    // The sphere's surface is at 3 - 0.5 = 2.5.
    EXPECT_THAT(hit->distance, FloatNear(2.5f, kTolerance));
    EXPECT_THAT(hit->point, Vec3Near(Vec3(0, 0, 2.5f), kTolerance));
    EXPECT_THAT(hit->normal, Vec3Near(Vec3(0, 0, -1), kTolerance));
    // A collider without a body reports a default id.
    EXPECT_EQ(hit->body, BodyId{});
}

TEST_F(Queries, raycast_normalises_the_direction_and_measures_metres) {
    staticBox({0, 0, 5}, Vec3{2.0f});

    const auto hit = world->raycast({0, 0, 0}, {0, 0, 10}, 4.5f);
    // The near face is 4 m away, so a limit of 3.9 must miss. If the limit were counted in lengths
    // of the given direction, it would reach 39 m and hit.
    const auto tooShort = world->raycast({0, 0, 0}, {0, 0, 10}, 3.9f);

    ASSERT_TRUE(hit);
    EXPECT_THAT(hit->distance, FloatNear(4.0f, kTolerance));
    EXPECT_FALSE(tooShort);
}

TEST_F(Queries, raycast_reports_the_hit_surface_of_a_rotated_box) {
    ColliderDesc desc;
    desc.shape = BoxShape{{}, {2.0f, 2.0f, 2.0f}};
    desc.pose = {{0, 0, 5}, angleAxis(45.0f, kWorldUp)};
    addCollider(desc);

    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 10.0f);

    ASSERT_TRUE(hit);
    // Turned by 45 degrees, the box points an edge at the ray, half a diagonal or 1.414 m from its
    // centre, which gives 3.586.
    EXPECT_THAT(hit->distance, FloatNear(5.0f - std::sqrt(2.0f), kTolerance));
    // The ray meets the edge shared by two faces, and either face's normal is acceptable, so the
    // sign of x is left open.
    EXPECT_NEAR(std::abs(hit->normal.x), std::sqrt(0.5f), kTolerance);
    EXPECT_THAT(hit->normal.z, FloatNear(-std::sqrt(0.5f), kTolerance));
}

TEST_F(Queries, raycast_from_inside_a_box_does_not_hit_it) {
    staticBox({0, 0, 0}, Vec3{4.0f});
    const ColliderId beyond = staticBox({0, 0, 6}, Vec3{1.0f});

    // The ray leaves the first box through its far side, and that must not count as a hit either.
    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 10.0f);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, beyond);
}

TEST_F(Queries, raycast_hits_a_capsule_on_its_side_and_on_its_cap) {
    ColliderDesc desc;
    // Radius 0.5, height 3, along axis 1, which is y.
    desc.shape = CapsuleShape{{}, 0.5f, 3.0f, 1};
    desc.pose = at({0, 0, 5});
    addCollider(desc);

    const auto side = world->raycast({0, 0.5f, 0}, {0, 0, 1}, 10.0f);
    const auto cap = world->raycast({0, 10, 5}, {0, -1, 0}, 20.0f);

    ASSERT_TRUE(side);
    EXPECT_THAT(side->distance, FloatNear(4.5f, kTolerance));
    ASSERT_TRUE(cap);
    // The top is at half the height, 1.5, so the height includes the caps; were they added on, the
    // top would be at 2.
    EXPECT_THAT(cap->point, Vec3Near(Vec3(0, 1.5f, 5), kTolerance));
    EXPECT_THAT(cap->normal, Vec3Near(Vec3(0, 1, 0), kTolerance));
}

TEST_F(Queries, collider_scale_multiplies_size_centre_and_radius) {
    ColliderDesc box;
    box.shape = BoxShape{{0, 0, 1}, Vec3{1.0f}};
    box.pose = at({0, 0, 5});
    box.scale = {1, 1, 2};
    addCollider(box);
    ColliderDesc sphere;
    sphere.shape = SphereShape{{}, 0.5f};
    sphere.pose = at({5, 0, 0});
    // A sphere stays round under uneven scale and takes the largest factor: the radius becomes 0.5
    // * 3 = 1.5. The ray runs along x, where the scale is 1, and still hits at 5 - 1.5 = 3.5.
    sphere.scale = {1, 3, 1};
    addCollider(sphere);

    const auto boxHit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    const auto sphereHit = world->raycast({0, 0, 0}, {1, 0, 0}, 20.0f);

    // Centre at z = 5 + 1 * 2, size 2 along z.
    ASSERT_TRUE(boxHit);
    EXPECT_THAT(boxHit->distance, FloatNear(6.0f, kTolerance));
    ASSERT_TRUE(sphereHit);
    EXPECT_THAT(sphereHit->distance, FloatNear(3.5f, kTolerance));
}

TEST_F(Queries, raycast_hits_a_triangle_mesh_from_either_side) {
    ColliderDesc desc;
    desc.shape = MeshShape{{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2}};
    desc.pose = at({0, 0, 5});
    const ColliderId mesh = addCollider(desc);

    const auto front = world->raycast({0, 0, 0}, {0, 0, 1}, 10.0f);
    const auto back = world->raycast({0, 0, 10}, {0, 0, -1}, 10.0f);

    ASSERT_TRUE(front);
    EXPECT_EQ(front->collider, mesh);
    EXPECT_THAT(front->distance, FloatNear(5.0f, kTolerance));
    // The normal faces the side the ray came from. The winding of the triangle gives +z, so for
    // this ray it has to be turned round.
    EXPECT_THAT(front->normal, Vec3Near(Vec3(0, 0, -1), kTolerance));
    ASSERT_TRUE(back);
    EXPECT_THAT(back->normal, Vec3Near(Vec3(0, 0, 1), kTolerance));
}

TEST_F(Queries, a_hit_on_a_body_names_the_collider_its_body_and_its_user_data) {
    const BodyId b = body({0, 0, 5}, 1.0f, true);
    ColliderDesc desc;
    desc.shape = SphereShape{{}, 0.5f};
    desc.body = b;
    // Relative to the body, so the sphere is at z = 3 and its surface at 2.5, in front of the box
    // whose face is at 4.5.
    desc.pose = at({0, 0, -2});
    desc.userData = 42;
    const ColliderId front = addCollider(desc);
    attach(b, BoxShape{{}, Vec3{1.0f}});

    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, front);
    EXPECT_EQ(hit->body, b);
    // User data belongs to the collider that was hit, so the second part of the same body must not
    // supply it.
    EXPECT_EQ(hit->userData, 42u);
    EXPECT_THAT(hit->distance, FloatNear(2.5f, kTolerance));
}

TEST_F(Queries, a_mask_excludes_colliders_of_other_layers) {
    staticBox({0, 0, 3}, Vec3{1.0f}, 5);
    const ColliderId far = staticBox({0, 0, 6}, Vec3{1.0f}, 2);

    // The nearer box is on layer 5 and is passed over, so the hit comes from the one behind it.
    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask{1u << 2});
    const auto none = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask{1u << 7});

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_FALSE(none);
}

TEST_F(Queries, disabled_colliders_are_not_hit_and_enabled_again_they_are) {
    const ColliderId box = staticBox({0, 0, 3}, Vec3{1.0f});

    world->setEnabled(box, false);
    const auto whileDisabled = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    const auto overlapWhileDisabled = world->overlapSphere({0, 0, 3}, 1.0f);
    // The same id works again after enabling; the collider does not have to be created anew.
    world->setEnabled(box, true);
    const auto afterwards = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);

    EXPECT_FALSE(whileDisabled);
    EXPECT_THAT(overlapWhileDisabled, IsEmpty());
    ASSERT_TRUE(afterwards);
    EXPECT_EQ(afterwards->collider, box);
}

TEST_F(Queries, a_disabled_collider_on_a_body_is_not_hit) {
    const BodyId b = body({0, 0, 5}, 1.0f, true);
    const ColliderId part = attach(b, BoxShape{{}, Vec3{1.0f}});

    // No step follows, so the change must reach queries at once for a part of a body too.
    world->setEnabled(part, false);

    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
}

enum class Kind { ray, sphere };

struct TriggerCase {
    // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits
    // and underscores.
    std::string name;
    Kind kind;
    QueryTriggers triggers;
    bool hitsTrigger;
};

struct TriggersInQueries : Queries, ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggersInQueries, triggers_are_hit_unless_the_query_ignores_them) {
    const ColliderId trigger = staticBox({0, 0, 3}, Vec3{1.0f}, 0, true);
    // The solid box stands behind the trigger, so every case hits something and the collider
    // returned shows whether the trigger was skipped.
    const ColliderId solid = staticBox({0, 0, 6}, Vec3{1.0f});
    const TriggerCase& c = GetParam();

    const auto hit = c.kind == Kind::ray
                         ? world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::all(), c.triggers)
                         : world->sphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 20.0f, LayerMask::all(), c.triggers);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c.hitsTrigger ? trigger : solid);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggersInQueries,
                         ::testing::Values(TriggerCase{"ray_by_default", Kind::ray, QueryTriggers::hit, true},
                                           TriggerCase{"ray_ignoring", Kind::ray, QueryTriggers::ignore, false},
                                           TriggerCase{"sphere_by_default", Kind::sphere, QueryTriggers::hit, true},
                                           TriggerCase{"sphere_ignoring", Kind::sphere, QueryTriggers::ignore, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Queries, raycastAll_reports_every_collider_on_the_line_once_nearest_first) {
    const ColliderId third = staticBox({0, 0, 9}, Vec3{1.0f});
    const ColliderId first = staticSphere({0, 0, 3}, 0.5f);
    ColliderDesc meshDesc;
    // Two parallel squares 0.2 m apart, each made of two triangles. The ray crosses both squares,
    // and on the diagonal where their triangles meet, so the mesh could easily be reported more
    // than once.
    meshDesc.shape = MeshShape{
        {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0.2f}, {1, -1, 0.2f}, {1, 1, 0.2f}, {-1, 1, 0.2f}},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}};
    meshDesc.pose = at({0, 0, 6});
    const ColliderId second = addCollider(meshDesc);
    // Off to the side at x = 5, so it must not appear in the list.
    staticBox({5, 0, 5}, Vec3{1.0f});

    const std::vector<Hit> hits = world->raycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);

    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, first);
    EXPECT_EQ(hits[1].collider, second);
    EXPECT_EQ(hits[2].collider, third);
    EXPECT_THAT(hits[0].distance, FloatNear(2.5f, kTolerance));
    // Of the crossings with the mesh, the nearest one is kept: the first square at z = 6.
    EXPECT_THAT(hits[1].distance, FloatNear(6.0f, kTolerance));
    EXPECT_THAT(hits[2].distance, FloatNear(8.5f, kTolerance));
}

TEST_F(Queries, raycastAll_fills_a_callers_vector_and_clears_it_first) {
    staticBox({0, 0, 3}, Vec3{1.0f});
    // Five stale entries go in and one must come out; appending would leave six.
    std::vector<Hit> hits(5);

    world->raycastAll({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::all(), QueryTriggers::hit, hits);

    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(Queries, sphereCast_stops_where_the_sphere_first_touches) {
    staticBox({0, 0, 5}, Vec3{2.0f});

    const auto hit = world->sphereCast({0, 0, 0}, 0.5f, {0, 0, 2}, 20.0f);

    ASSERT_TRUE(hit);
    // The distance is how far the centre travels: the face is at 4, less the radius of 0.5. The
    // point is where the surfaces touch, not the centre.
    EXPECT_THAT(hit->distance, FloatNear(3.5f, kTolerance));
    EXPECT_THAT(hit->point, Vec3Near(Vec3(0, 0, 4), kTolerance));
    EXPECT_THAT(hit->normal, Vec3Near(Vec3(0, 0, -1), kTolerance));
}

TEST_F(Queries, sphereCast_against_a_mesh_touches_its_triangles) {
    ColliderDesc desc;
    desc.shape = MeshShape{{{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}}, {0, 1, 2}};
    desc.pose = at({0, 0, 5});
    const ColliderId mesh = addCollider(desc);

    const auto hit = world->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20.0f);
    // The centre is 0.2 m before the triangle and the radius is 0.5, so the sphere already touches
    // it and the distance is 0.
    const auto started = world->sphereCast({0, 0, 4.8f}, 0.5f, {0, 0, 1}, 20.0f);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_THAT(hit->distance, FloatNear(4.5f, kSweepTolerance));
    EXPECT_THAT(hit->normal, Vec3Near(Vec3(0, 0, -1), kSweepTolerance));
    ASSERT_TRUE(started);
    EXPECT_FLOAT_EQ(started->distance, 0.0f);
}

TEST_F(Queries, sphereCast_rounds_the_corners_of_a_box) {
    const ColliderId box = staticBox({0, 0, 0}, Vec3{2.0f});

    // The centre passes the box's edge at (1, 1) by 0.3 in x and in y, a squared distance of 0.18,
    // less than the squared radius of 0.25. The contact comes sqrt(0.25 - 0.18) = sqrt(0.07)
    // before the centre reaches the face 4 m ahead.
    const auto corner = world->sphereCast({1.3f, 1.3f, -5}, 0.5f, {0, 0, 1}, 20.0f);
    // Here the squared distance is 0.32, more than 0.25, so the sphere misses. A box merely
    // enlarged by 0.5 on each side would reach to 1.5 and be hit wrongly.
    const auto pastTheCorner = world->sphereCast({1.4f, 1.4f, -5}, 0.5f, {0, 0, 1}, 20.0f);

    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->collider, box);
    EXPECT_THAT(corner->distance, FloatNear(4.0f - std::sqrt(0.07f), kTolerance));
    EXPECT_THAT(corner->point, Vec3Near(Vec3(1, 1, -1), kTolerance));
    EXPECT_FALSE(pastTheCorner);
}

TEST_F(Queries, sphereCast_grazes_what_a_ray_would_miss) {
    // The box starts at x = 0.4, out of reach for a ray at x = 0 but within a radius of 0.5.
    const ColliderId box = staticBox({0.9f, 0, 5}, Vec3{1.0f});

    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
    const auto hit = world->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
}

TEST_F(Queries, sphereCast_reports_a_collider_it_starts_in_at_distance_zero) {
    const ColliderId around = staticBox({0, 0, 0}, Vec3{1.0f});
    staticBox({0, 0, 5}, Vec3{1.0f});

    const auto hit = world->sphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 20.0f);

    ASSERT_TRUE(hit);
    // Unlike a ray, which ignores a box it starts in, a sphere cast reports it.
    EXPECT_EQ(hit->collider, around);
    EXPECT_FLOAT_EQ(hit->distance, 0.0f);
    // A sphere that starts inside has no surface it ran into, so the normal expected is the
    // reverse of the direction.
    EXPECT_THAT(hit->normal, Vec3Near(Vec3(0, 0, -1), kTolerance));
}

TEST_F(Queries, sphereCastAll_reports_every_collider_along_the_sweep_nearest_first) {
    const ColliderId far = staticBox({0.6f, 0, 8}, Vec3{1.0f});
    // The near sphere ends at x = -0.1, the capsule's underside is at y = 0.25 and the far box
    // starts at x = 0.1. A plain ray would miss all three, while a radius of 0.3 touches each.
    const ColliderId near = staticSphere({-0.6f, 0, 4}, 0.5f);
    ColliderDesc capsule;
    capsule.shape = CapsuleShape{{}, 0.25f, 2.0f, 0};
    capsule.pose = at({0, 0.5f, 6});
    const ColliderId middle = addCollider(capsule);
    staticBox({3, 0, 5}, Vec3{1.0f});

    const std::vector<Hit> hits = world->sphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 20.0f);

    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, middle);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
}

TEST_F(Queries, linecast_finds_the_first_collider_between_two_points_only) {
    const ColliderId wall = staticBox({0, 0, 5}, Vec3{1.0f});

    const auto through = world->linecast({0, 0, 0}, {0, 0, 10});
    // The near face is at z = 4.5, so a line that ends at 4 stops short of it.
    const auto shortOfIt = world->linecast({0, 0, 0}, {0, 0, 4});

    ASSERT_TRUE(through);
    EXPECT_EQ(through->collider, wall);
    EXPECT_FALSE(shortOfIt);
}

TEST_F(Queries, degenerate_queries_find_nothing) {
    // The box reaches from -50 to 50, so a valid cast from z = -60 over 20 m would hit it. That
    // leaves the bad argument as the reason for finding nothing: zero direction, negative
    // distance, negative radius or zero length.
    staticBox({0, 0, 0}, Vec3{100.0f});

    EXPECT_FALSE(world->raycast({0, 0, -60}, {0, 0, 0}, 20.0f));
    EXPECT_FALSE(world->raycast({0, 0, -60}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(world->sphereCast({0, 0, -60}, -1.0f, {0, 0, 1}, 20.0f));
    EXPECT_FALSE(world->linecast({0, 0, -60}, {0, 0, -60}));
    // The centre is deep inside the box, so a NaN radius has to be refused rather than merely fail
    // to reach anything.
    EXPECT_THAT(world->overlapSphere({0, 0, 0}, std::nanf("")), IsEmpty());
}

TEST_F(Queries, overlapSphere_lists_each_touching_collider_once) {
    const ColliderId box = staticBox({1.2f, 0, 0}, Vec3{1.0f});
    const ColliderId sphere = staticSphere({0, 1.4f, 0}, 0.5f);
    staticBox({3, 0, 0}, Vec3{1.0f});
    const BodyId b = body({0, 0, -1.4f}, 1.0f, true);
    const ColliderId partA = attach(b, SphereShape{{}, 0.5f});
    const ColliderId partB = attach(b, BoxShape{{}, Vec3{0.5f}}, 0, false, at({0, 0, 0.4f}));
    // Its nearest point is 2.2 m from the centre, so it is left out although two other parts of
    // the same body are found. Results are per collider, not per body.
    attach(b, SphereShape{{}, 0.2f}, 0, false, at({0, 0, -1.0f}));

    const std::vector<ColliderId> found = world->overlapSphere({0, 0, 0}, 1.0f);

    // Nearest distances are 0.7 for the box, 0.9 for the sphere, 0.9 for partA and 0.75 for partB,
    // all under the radius of 1.
    EXPECT_THAT(found, UnorderedElementsAre(box, sphere, partA, partB));
    // The list is in order of id, not of distance.
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
}

TEST_F(Queries, overlapSphere_tests_meshes_by_their_triangles) {
    ColliderDesc desc;
    desc.shape = MeshShape{{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2}};
    const ColliderId mesh = addCollider(desc);

    // The triangle lies in the plane y = 0, so a radius of 0.5 reaches it from 0.4 above but not
    // from 0.6.
    EXPECT_THAT(world->overlapSphere({0, 0.4f, 0}, 0.5f), ElementsAre(mesh));
    EXPECT_THAT(world->overlapSphere({0, 0.6f, 0}, 0.5f), IsEmpty());
}

TEST_F(Queries, queries_see_a_dynamic_body_where_the_last_step_left_it) {
    const auto [b, box] = dynamicBox({0, 5, 0});
    steps(25);
    const float y = world->bodyPose(b).position.y;

    const auto hit = world->raycast({0, 20, 0}, {0, -1, 0}, 40.0f);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    // There is no floor, so the box is still falling after half a second. The ray must meet its
    // top face exactly half a metre above the pose the world reports.
    EXPECT_THAT(hit->point.y, FloatNear(y + 0.5f, kTolerance));
}

TEST_F(Queries, queries_see_a_kinematic_body_at_the_pose_given_to_it) {
    const BodyId b = body({0, 0, 0}, 1.0f, true);
    const ColliderId box = attach(b, BoxShape{{}, Vec3{1.0f}});

    // No step follows, so the new pose must count for queries at once: the face is at 8 - 0.5 =
    // 7.5.
    world->setBodyPose(b, at({0, 0, 8}));

    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_THAT(hit->distance, FloatNear(7.5f, kTolerance));
}

TEST_F(Queries, a_trigger_on_a_body_moves_with_it) {
    const BodyId b = body({0, 0, 0}, 1.0f, true);
    const ColliderId trigger = attach(b, SphereShape{{}, 0.5f}, 0, true, at({0, 0, 1}));

    world->setBodyPose(b, at({0, 0, 5}));

    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, trigger);
    // The trigger keeps its offset of 1 from the body, so its centre is at z = 6 and its surface
    // at 5.5.
    EXPECT_THAT(hit->distance, FloatNear(5.5f, kTolerance));
}

} // namespace
} // namespace platform::physics::test
