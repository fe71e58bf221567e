#pragma once

#include "platform/core/Math.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::nav {

/// The static walkable geometry of a scene, gathered in world space as a triangle soup. Triangles
/// may have either winding: a triangle counts as floor by the angle of its plane, not by the side
/// it faces.
struct NavGeometry {
    std::vector<Vec3> vertices;
    /// Three per triangle, each an index into `vertices`.
    std::vector<std::uint32_t> indices;

    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
    /// Appends the 12 triangles of a box with the given centre, half extents and rotation.
    void addBox(Vec3 centre, Vec3 halfExtents, Quat rotation = Quat{1.0f, 0.0f, 0.0f, 0.0f});
    /// Appends an indexed mesh, its indices relative to its own vertices.
    void addMesh(std::span<const Vec3> meshVertices, std::span<const std::uint32_t> meshIndices);

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

} // namespace platform::nav
