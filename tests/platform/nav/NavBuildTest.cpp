/*
 * Builds navigation meshes from triangle geometry and checks both the meshes and the reasons given
 * when there is none. The refusal tests feed buildNavMesh bad geometry or settings and compare
 * error() with the expected text, in most cases a part of it. The others build a mesh, often
 * through buildOrFail, and probe it with isOnMesh, samplePosition and findPath. Lengths are in
 * metres, y is up, and addBox takes a centre and half extents.
 */
#include "NavTestScenes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace platform::nav {
namespace {

using test::buildOrFail;

// Turns each triangle to face the other way by swapping its last two indices, so {0, 1, 2} becomes
// {0, 2, 1}. It works on its own copy. The test t + 2 < size copes with an empty list, where size
// - 2 would wrap around.
NavGeometry reversed(NavGeometry geometry) {
    for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
        std::swap(geometry.indices[t + 1], geometry.indices[t + 2]);
    }
    return geometry;
}

// Splits the quad along the diagonal from a to c. The corners have to go round the edge in order,
// so that both triangles face the same way.
void addQuad(NavGeometry& geometry, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    geometry.addTriangle(a, b, c);
    geometry.addTriangle(a, c, d);
}

struct UnwalkableCase {
    std::string name;
    std::function<NavGeometry()> make;
};

class BuildWithoutWalkableArea : public ::testing::TestWithParam<UnwalkableCase> {};

// Geometry that is valid but offers nowhere to stand gives the same fixed message in each case,
// from an empty list to a floor that is too narrow.
TEST_P(BuildWithoutWalkableArea, reports_no_walkable_geometry) {
    const NavBuildResult result = buildNavMesh(GetParam().make());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), kNoWalkableGeometry);
}

INSTANTIATE_TEST_SUITE_P(NavBuild, BuildWithoutWalkableArea,
                         ::testing::Values(UnwalkableCase{"empty_geometry", [] { return NavGeometry{}; }},
                                           UnwalkableCase{"only_a_vertical_wall",
                                                          [] {
                                                              NavGeometry g;
                                                              // An upright quad in the plane x = 0, 10 m long and
                                                              // 3 m high.
                                                              addQuad(g, {0, 0, -5}, {0, 0, 5}, {0, 3, 5}, {0, 3, -5});
                                                              return g;
                                                          }},
                                           UnwalkableCase{
                                               "a_floor_tilted_beyond_the_max_slope",
                                               [] {
                                                   NavGeometry g;
                                                   // A 60 degree tilt is too steep, whereas the same
                                                   // box at 30 degrees is accepted further down.
                                                   g.addBox({0, 0, 0}, {5, 0.1f, 5}, fromEuler(0.0f, 0.0f, 60.0f));
                                                   return g;
                                               }},
                                           UnwalkableCase{"a_floor_narrower_than_the_agent",
                                                          [] {
                                                              NavGeometry g;
                                                              // Half of 0.3 m each way makes a strip 0.6 m wide
                                                              // and 10 m long; the case depends on the default
                                                              // agent needing more width than that.
                                                              g.addBox({0, -0.5f, 0}, {0.3f, 0.5f, 5});
                                                              return g;
                                                          }}),
                         [](const auto& info) { return info.param.name; });

TEST(NavBuild, index_out_of_range_gives_the_reason) {
    NavGeometry geometry = test::groundGeometry();
    // Adds a complete triple, so the index count stays a multiple of three and the bad index 99 is
    // the one thing wrong.
    geometry.indices.push_back(0);
    geometry.indices.push_back(1);
    geometry.indices.push_back(99);
    const NavBuildResult result = buildNavMesh(geometry);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.error(), ::testing::HasSubstr("index 99 out of range"));
}

TEST(NavBuild, unusable_settings_give_the_reason) {
    NavBuildSettings settings;
    settings.cellSize = 0.0f;
    const NavBuildResult result = buildNavMesh(test::groundGeometry(), settings);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.error(), ::testing::HasSubstr("cellSize"));
}

// The reason is only a part of the expected message, but it includes the value as printed, so a
// change in number formatting breaks these cases.
struct RefusedSettingsCase {
    const char* name;
    NavBuildSettings settings;
    const char* reason;
};

class RefusedSettings : public ::testing::TestWithParam<RefusedSettingsCase> {};

// Values that would crash inside Recast, overflow its ints or allocate without bound are refused
// before anything is built, with the setting and its value.
TEST_P(RefusedSettings, are_refused_naming_the_setting_and_its_value) {
    const NavBuildResult result = buildNavMesh(test::groundGeometry(), GetParam().settings);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.error(), ::testing::HasSubstr(GetParam().reason));
}

// Gives the default settings with one member changed, chosen through a pointer to member, so each
// case differs from a working setup in the value it is about.
NavBuildSettings with(float NavBuildSettings::*member, float value) {
    NavBuildSettings s;
    s.*member = value;
    // Keeps the sample distance from falling below the cell size when the latter is raised, so the
    // case is not about two settings at once.
    s.detailSampleDistance = std::max(s.detailSampleDistance, s.cellSize);
    return s;
}

// The voxel counts follow from the default cell sizes: 50 m in 500 voxels means 0.1 m of height
// each, and 80 m in 320 means 0.25 m of width. If those defaults change, the expected texts change
// with them.
INSTANTIATE_TEST_SUITE_P(
    NavBuild, RefusedSettings,
    ::testing::Values(
        RefusedSettingsCase{"tiny_cell", with(&NavBuildSettings::cellSize, 1e-30f), "cellSize is 1e-30"},
        RefusedSettingsCase{"huge_radius", with(&NavBuildSettings::agentRadius, 1e30f), "agentRadius is 1e+30"},
        RefusedSettingsCase{"infinite_height", with(&NavBuildSettings::agentHeight, INFINITY), "agentHeight is inf"},
        RefusedSettingsCase{"tall_agent_of_many_cells", with(&NavBuildSettings::agentHeight, 50.0f),
                            "agentHeight / cellHeight is 500 voxels"},
        RefusedSettingsCase{"radius_of_many_cells", with(&NavBuildSettings::agentRadius, 80.0f),
                            "agentRadius / cellSize is 320 voxels"},
        RefusedSettingsCase{"negative_climb", with(&NavBuildSettings::agentMaxClimb, -1.0f), "agentMaxClimb is -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Half extents of 500,000 m make a map 1,000,000 m across, and 62,500 tiles a side means 16 m per
// tile. The refusal has to come from this arithmetic alone, since allocating for so many tiles is
// what it prevents.
TEST(NavBuild, a_map_needing_more_tiles_than_a_mesh_holds_is_refused_before_anything_is_allocated) {
    NavGeometry huge;
    huge.addBox({0, -0.5f, 0}, {5e5f, 0.5f, 5e5f}); // 1000 km across
    const NavBuildResult result = buildNavMesh(huge);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.error(), ::testing::HasSubstr("the map (1000000 m x 1000000 m) needs 62500 x 62500 tiles"));
}

TEST(NavBuild, a_successful_build_has_no_error) {
    const NavBuildResult result = buildNavMesh(test::groundGeometry());
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.error(), "");
    EXPECT_GT(result.mesh().polygonCount(), 0);
}

// With box false the floor is a single flat quad; reverse flips the triangles of either shape.
struct WindingCase {
    std::string name;
    bool box = true;
    bool reverse = false;
};

class FloorWinding : public ::testing::TestWithParam<WindingCase> {};

// A floor counts as walkable whichever way its triangles face. Box and quad both have their top at
// y = 0 and reach 5 m from the centre, so the same probes suit all cases: {3.5, 0, -3.5} is
// inside, {8, 0, 0} is outside, and a point 0.5 m above comes down to the floor.
TEST_P(FloorWinding, floor_is_walkable) {
    NavGeometry geometry;
    if (GetParam().box) {
        geometry.addBox({0, -0.5f, 0}, {5, 0.5f, 5});
    } else {
        addQuad(geometry, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
    }
    if (GetParam().reverse) {
        geometry = reversed(std::move(geometry));
    }
    const NavMesh mesh = buildOrFail(geometry);
    EXPECT_TRUE(mesh.isOnMesh({0, 0, 0}));
    EXPECT_TRUE(mesh.isOnMesh({3.5f, 0, -3.5f}));
    EXPECT_FALSE(mesh.isOnMesh({8, 0, 0}));
    const auto sampled = mesh.samplePosition({1, 0.5f, 1}, 1.0f);
    ASSERT_TRUE(sampled.has_value());
    EXPECT_NEAR(sampled->y, 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(NavBuild, FloorWinding,
                         ::testing::Values(WindingCase{"box_as_built", true, false},
                                           WindingCase{"box_reversed", true, true},
                                           WindingCase{"quad_one_way", false, false},
                                           WindingCase{"quad_other_way", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST(NavBuild, floor_tilted_within_the_max_slope_is_walkable) {
    NavGeometry geometry;
    const Quat tilt = fromEuler(0.0f, 0.0f, 30.0f);
    geometry.addBox({0, 0, 0}, {5, 0.1f, 5}, tilt);
    const NavMesh mesh = buildOrFail(geometry);
    // The probe is the centre of the box's top face, 0.1 m above its middle, turned along with the
    // box.
    EXPECT_TRUE(mesh.isOnMesh(rotate(tilt, Vec3{0, 0.1f, 0})));
}

// With the default 0.25 m cells, 32 cells make a tile of 8 m, so the 40 m floor spans about five
// tiles each way, comfortably over the 16 asked for.
TEST(NavBuild, mesh_spanning_many_tiles_joins_them_at_their_seams) {
    NavGeometry geometry;
    geometry.addBox({0, -0.5f, 0}, {20, 0.5f, 20});
    NavBuildSettings settings;
    settings.tileSize = 32;
    const NavMesh mesh = buildOrFail(geometry, settings);
    EXPECT_GE(mesh.tileCount(), 16);
    // Open ground: the path runs straight along the diagonal, across tile seams and corners.
    const Vec3 from{-18, 0, -18};
    const Vec3 to{18, 0, 18};
    const std::vector<Vec3> path = mesh.findPath(from, to);
    // Has to stop the test when there is no path, because back() on an empty vector is undefined.
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(test::horizontalDistance(path.back(), to), 0.0f, 0.05f);
    // The summed legs have to equal the straight distance, 36 * sqrt(2) or about 50.9 m. A detour
    // at a seam would make the sum longer, and extra points along the line do no harm.
    float length = 0.0f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        length += test::horizontalDistance(path[i], path[i + 1]);
    }
    EXPECT_NEAR(length, test::horizontalDistance(from, to), 0.01f);
}

// The path points are compared exactly, with no tolerance, so the build and the search both have
// to be deterministic.
TEST(NavBuild, same_geometry_builds_the_same_mesh) {
    const NavMesh a = buildOrFail(test::wallSceneGeometry());
    const NavMesh b = buildOrFail(test::wallSceneGeometry());
    EXPECT_EQ(a.polygonCount(), b.polygonCount());
    const std::vector<Vec3> pathA = a.findPath(test::kStart, test::kGoal);
    const std::vector<Vec3> pathB = b.findPath(test::kStart, test::kGoal);
    ASSERT_EQ(pathA.size(), pathB.size());
    for (std::size_t i = 0; i < pathA.size(); ++i) {
        EXPECT_EQ(pathA[i], pathB[i]) << i;
    }
}

} // namespace
} // namespace platform::nav

namespace platform::nav {
namespace {

// A box's top is its centre height plus its half height, so 0.15 + 0.15 = 0.3 and 0.75 + 0.75 =
// 1.5. Each probe starts 0.2 m above its floor and searches 0.5 m. From 1.7 m the ground is out of
// reach, so a platform without mesh would fail and not pass with the ground's height.
TEST(NavBuild, mesh_lies_on_floors_at_their_own_height) {
    NavGeometry geometry = test::groundGeometry();
    geometry.addBox({-5, 0.15f, 0}, {2, 0.15f, 2}); // a step, top at 0.3
    geometry.addBox({5, 0.75f, 0}, {2, 0.75f, 2});  // a platform, top at 1.5
    const NavMesh mesh = test::buildOrFail(geometry);
    for (const Vec3 floor : {Vec3{0, 0, -6}, Vec3{-5, 0.3f, 0}, Vec3{5, 1.5f, 0}}) {
        const auto sampled = mesh.samplePosition(floor + Vec3{0, 0.2f, 0}, 0.5f);
        ASSERT_TRUE(sampled.has_value()) << floor.y;
        EXPECT_NEAR(sampled->y, floor.y, 0.02f);
    }
}

} // namespace
} // namespace platform::nav
