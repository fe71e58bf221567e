// Mesh colliders take the triangles of the primitive a renderer draws.

#include "SceneFixture.hpp"

namespace platform::scene_physics_test {
namespace {

TEST_F(SceneFixture, a_mesh_collider_is_hit_on_its_primitives_surface_offset_by_its_centre) {
    GameObject& ball = object("Ball", {0.0f, 0.0f, 10.0f});
    auto& mesh = ball.add<MeshCollider>();
    mesh.setMesh("sphere");
    mesh.setCenter({0.0f, 0.0f, 1.0f});
    GameObject& box = object("Box", {0.0f, 0.0f, 20.0f});
    box.add<MeshCollider>(); // a cube by default
    world.step(1.0f / 60.0f);

    const auto toBall = physics.raycast(Vec3{0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(toBall.has_value());
    EXPECT_EQ(toBall->collider, &mesh);
    // The sphere of diameter 1 is centred at z = 11; its faceted surface lies within 2 cm of 10.5.
    EXPECT_NEAR(toBall->distance, 10.5f, 0.02f);

    mesh.setMesh("quad");
    world.step(1.0f / 60.0f);
    const auto toQuad = physics.raycast(Vec3{0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(toQuad.has_value());
    EXPECT_NEAR(toQuad->distance, 11.0f, 1e-3f) << "the flat quad at the centre, no longer the sphere";
    const auto aboveBall = physics.raycast(Vec3{0.0f, 0.45f, 30.0f}, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(aboveBall.has_value());
    EXPECT_EQ(aboveBall->collider, box.get<MeshCollider>());
    EXPECT_NEAR(aboveBall->distance, 9.5f, 1e-3f);
}

} // namespace
} // namespace platform::scene_physics_test
