#pragma once

namespace platform::nav {

/// How walkable voxels are split into regions before they become polygons.
enum class NavPartition {
    /// Best polygons, slowest; large open areas cost the most.
    watershed,
    /// Fastest; long thin polygons that can make paths wander.
    monotone,
    /// Nearly as good as watershed on tiles and much cheaper on open ground.
    layers,
};

/// How a navigation mesh is built: the agent it is built for and the voxel grid it is sampled on.
/// The defaults suit maps of about 100 m x 100 m with props. Lengths in metres, angles in degrees.
struct NavBuildSettings {
    /// Walkable area keeps this far from walls and ledges.
    float agentRadius = 0.5f;
    /// Minimum free height above a walkable surface.
    float agentHeight = 2.0f;
    /// Highest step the agent walks up.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable surface.
    float agentMaxSlope = 45.0f;
    /// Horizontal voxel size; finer gives more accurate walls at the cost of build time. Walls are
    /// kept a whole number of voxels away, so a divisor of agentRadius keeps exactly the radius.
    float cellSize = 0.25f;
    /// Vertical voxel size.
    float cellHeight = 0.1f;
    /// Side of a tile in voxels (64 x 0.25 m = 16 m). Tiles keep every build step small.
    int tileSize = 64;
    NavPartition partition = NavPartition::layers;
    /// Walkable islands smaller than this area (m^2) are dropped: tops of small props, noise.
    float regionMinArea = 2.0f;
    /// Regions smaller than this area (m^2) merge with a neighbour when they can (not with layers).
    float regionMergeArea = 16.0f;
    /// Longest polygon edge along a wall.
    float edgeMaxLength = 12.0f;
    /// Furthest a simplified polygon edge may stray from the voxel outline.
    float edgeMaxError = 0.3f;
    /// Most vertices a polygon may have (3..6).
    int vertsPerPoly = 6;
    /// Spacing of the height samples that make the mesh follow the surface; at least cellSize.
    float detailSampleDistance = 1.5f;
    /// Furthest the mesh may lie from the sampled surface height.
    float detailSampleMaxError = 0.1f;
};

} // namespace platform::nav
