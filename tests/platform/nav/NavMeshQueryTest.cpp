#include "NavTestScenes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform::nav {
namespace {

using namespace test;

struct WallScene : ::testing::Test {
    NavMesh mesh = buildOrFail(wallSceneGeometry());
};

TEST_F(WallScene, path_goes_around_the_wall_from_start_to_goal) {
    const std::vector<Vec3> path = mesh.findPath(kStart, kGoal);
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(horizontalDistance(path.front(), kStart), 0.0f, 0.05f);
    EXPECT_NEAR(horizontalDistance(path.back(), kGoal), 0.0f, 0.05f);
    // Corners keep about the agent's radius (0.5) from the wall, and no leg cuts through it.
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        const float dx = std::max(0.0f, std::abs(path[i].x - kWallCentre.x) - kWallHalf.x);
        const float dz = std::max(0.0f, std::abs(path[i].z - kWallCentre.z) - kWallHalf.z);
        EXPECT_GE(std::hypot(dx, dz), 0.45f) << i;
    }
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            EXPECT_FALSE(insideWallFootprint(lerp(path[i], path[i + 1], t))) << i << " at " << t;
        }
    }
}

TEST_F(WallScene, path_from_off_the_mesh_is_empty) {
    EXPECT_TRUE(mesh.findPath({0, 5, -5}, kGoal).empty());
    EXPECT_TRUE(mesh.findPath({30, 0, 0}, kGoal).empty());
}

TEST_F(WallScene, sample_position_finds_the_surface_within_the_distance_only) {
    const auto above = mesh.samplePosition({2, 0.8f, -5}, 1.0f);
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(above->x, 2.0f, 1e-3f);
    EXPECT_NEAR(above->y, 0.0f, 0.02f);
    EXPECT_NEAR(above->z, -5.0f, 1e-3f);
    EXPECT_FALSE(mesh.samplePosition({2, 3.0f, -5}, 1.0f).has_value());
    // Beside the ground: the nearest mesh point is its eroded edge, about a metre away.
    const auto beside = mesh.samplePosition({11, 0, 0}, 2.0f);
    ASSERT_TRUE(beside.has_value());
    EXPECT_LT(beside->x, kGroundHalf);
    EXPECT_FALSE(mesh.samplePosition({11, 0, 0}, 0.5f).has_value());
}

TEST_F(WallScene, on_mesh_means_a_polygon_just_below_or_above) {
    EXPECT_TRUE(mesh.isOnMesh({0, 0, -5}));
    EXPECT_TRUE(mesh.isOnMesh({0, 0.8f, -5}));
    EXPECT_FALSE(mesh.isOnMesh({0, 5, -5}));
    EXPECT_FALSE(mesh.isOnMesh({30, 0, 30}));
    // The wall's footprint and the strip the agent's radius keeps clear around it.
    EXPECT_FALSE(mesh.isOnMesh(kWallCentre + Vec3{0, -1, 0}));
}

TEST_F(WallScene, moved_mesh_answers_and_the_moved_from_one_answers_nothing) {
    NavMesh moved = std::move(mesh);
    EXPECT_TRUE(moved.isOnMesh(kStart));
    EXPECT_FALSE(moved.findPath(kStart, kGoal).empty());
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is part of the contract.
    EXPECT_FALSE(mesh.isOnMesh(kStart));
    EXPECT_TRUE(mesh.findPath(kStart, kGoal).empty());
    EXPECT_FALSE(mesh.samplePosition(kStart, 1.0f).has_value());
    EXPECT_EQ(mesh.polygonCount(), 0);
}

} // namespace
} // namespace platform::nav
