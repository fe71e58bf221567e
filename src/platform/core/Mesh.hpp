#pragma once
// Triangle meshes: the procedural primitives every map is built from, and composites of them.

#include "platform/core/Math.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    /// Three indices a triangle, counter-clockwise seen from outside (normals point out).
    std::vector<std::uint32_t> indices;
    /// Skinned meshes only (else empty): per vertex up to four joints (indices into the skin's
    /// joint list) and their weights, which sum to 1.
    std::vector<std::array<std::uint16_t, 4>> joints;
    std::vector<Vec4> weights;

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Smallest box holding every position.
    void bounds(Vec3& min, Vec3& max) const;
};

enum class PrimitiveKind { cube, sphere, capsule, cylinder, plane, quad };

/// "cube", "sphere", "capsule", "cylinder", "plane", "quad".
std::optional<PrimitiveKind> parsePrimitive(std::string_view name);
std::string_view primitiveName(PrimitiveKind kind);

/// Unit-sized primitives centred on the origin, as the engine habit has them: cube 1 m, sphere
/// diameter 1 m, capsule 2 m tall and 1 m wide along Y, cylinder 2 m tall and 1 m wide, plane
/// 10 m × 10 m facing +Y, quad 1 m × 1 m facing -Z (towards a camera looking along +Z).
Mesh makePrimitive(PrimitiveKind kind);

} // namespace platform
