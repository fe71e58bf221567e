/*
 * Checks that triangles, indexed meshes and boxes all end up in one vertex list and one index
 * list, with indices that still point at the right corners.
 */
#include "platform/nav/NavGeometry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace platform::nav {
namespace {

// Vertices are not merged between triangles: each brings its own three, so the indices simply
// count up.
TEST(NavGeometry, add_triangle_appends_three_vertices_and_one_triangle) {
    NavGeometry geometry;
    geometry.addTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    geometry.addTriangle({0, 1, 0}, {1, 1, 0}, {0, 1, 1});
    EXPECT_EQ(geometry.vertices.size(), 6u);
    EXPECT_EQ(geometry.triangleCount(), 2u);
    EXPECT_THAT(geometry.indices, ::testing::ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST(NavGeometry, add_mesh_offsets_its_indices_past_existing_vertices) {
    NavGeometry geometry;
    geometry.addTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    const std::vector<Vec3> quad{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    const std::vector<std::uint32_t> quadIndices{0, 1, 2, 0, 2, 3};
    geometry.addMesh(quad, quadIndices);
    // Three vertices are there already, so each quad index moves up by 3: 0, 1, 2, 0, 2, 3 becomes
    // 3, 4, 5, 3, 5, 6.
    EXPECT_THAT(geometry.indices, ::testing::ElementsAre(0, 1, 2, 3, 4, 5, 3, 5, 6));
}

TEST(NavGeometry, box_has_twelve_triangles_whose_corners_span_its_extents) {
    NavGeometry geometry;
    geometry.addBox({1, 2, 3}, {0.5f, 1.0f, 2.0f});
    ASSERT_EQ(geometry.triangleCount(), 12u);
    ASSERT_EQ(geometry.vertices.size(), 8u);
    for (const Vec3& v : geometry.vertices) {
        // The absolute distance from the centre folds all eight corners into a single check per
        // axis.
        EXPECT_FLOAT_EQ(std::abs(v.x - 1.0f), 0.5f);
        EXPECT_FLOAT_EQ(std::abs(v.y - 2.0f), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(v.z - 3.0f), 2.0f);
    }
    // Every face is two triangles sharing a diagonal: each corner is used by several triangles.
    for (std::uint32_t corner = 0; corner < 8; ++corner) {
        // Each corner touches three faces and so appears at least three times among the 36
        // indices.
        EXPECT_GE(std::count(geometry.indices.begin(), geometry.indices.end(), corner), 3) << corner;
    }
}

TEST(NavGeometry, rotated_box_turns_its_corners_about_its_centre) {
    NavGeometry geometry;
    // The box stands away from the origin on purpose: a turn about the origin would carry its
    // centre off x = 5.
    geometry.addBox({5, 0, 0}, {2.0f, 0.5f, 0.5f}, fromEuler(0.0f, 90.0f, 0.0f));
    float maxX = -kInfinity;
    float maxZ = -kInfinity;
    for (const Vec3& v : geometry.vertices) {
        maxX = std::max(maxX, v.x);
        maxZ = std::max(maxZ, v.z);
    }
    // The long side, along x before the turn, lies along z after it.
    EXPECT_NEAR(maxX, 5.5f, 1e-4f);
    // After the quarter turn the half sizes swap, giving 5 + 0.5 along x and 0 + 2 along z.
    EXPECT_NEAR(maxZ, 2.0f, 1e-4f);
}

} // namespace
} // namespace platform::nav
