/*
 * Gathers triangles into one vertex list and one index list. A box becomes eight corners that go
 * through addMesh, which shifts the incoming indices past the vertices already stored; addTriangle
 * follows the same rule directly.
 */
#include "platform/nav/NavGeometry.hpp"

#include <array>

namespace platform::nav {

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    // Read before the insert changes the size: with 6 vertices stored, the new triangle gets
    // indices 6, 7 and 8.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(Vec3 centre, Vec3 halfExtents, Quat rotation) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign{(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, (i & 4) != 0 ? 1.0f : -1.0f};
        // Scaling comes before rotating, so the extents run along the box's own axes. Corner 5
        // (binary 101) has signs +, -, +.
        corners[static_cast<std::size_t>(i)] = centre + rotate(rotation, sign * halfExtents);
    }
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2; two triangles per face.
    static constexpr std::array<std::uint32_t, 36> kBoxIndices{
        0, 2, 3, 0, 3, 1, // -z
        4, 5, 7, 4, 7, 6, // +z
        0, 4, 6, 0, 6, 2, // -x
        1, 3, 7, 1, 7, 5, // +x
        0, 1, 5, 0, 5, 4, // -y
        2, 6, 7, 2, 7, 3, // +y
    };
    addMesh(corners, kBoxIndices);
}

void NavGeometry::addMesh(std::span<const Vec3> meshVertices, std::span<const std::uint32_t> meshIndices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    indices.reserve(indices.size() + meshIndices.size());
    for (const std::uint32_t index : meshIndices) {
        indices.push_back(base + index);
    }
}

} // namespace platform::nav
