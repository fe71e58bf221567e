/*
 * Builds the primitive shapes as indexed triangle lists with a position, normal and texture
 * coordinate for each vertex. Flat faces come from addQuad, round ones from revolve, which turns a
 * profile about the Y axis; both append to a mesh and offset their indices by the vertices already
 * there, so parts can be combined. Shapes are centred on the origin, and their triangles are wound
 * so that the cross product of their edges points outwards, along the normals.
 */
#include "platform/core/Mesh.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// Round primitives in the game's low-poly look: 16 sides and 8 rings (a sphere is 256 triangles), smooth
// normals round them off; a software rasteriser pays for every triangle of the many on a map.
constexpr int kSegments = 16;
// Must stay even: sphere takes ring kRings / 2 as its equator.
constexpr int kRings = 8;

void addQuad(Mesh& m, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal, float uScale = 1.0f, float vScale = 1.0f) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const std::array<Vec3, 4> corners{origin, origin + u, origin + u + v, origin + v};
    const std::array<Vec2, 4> uv{Vec2{0, 0}, Vec2{uScale, 0}, Vec2{uScale, vScale}, Vec2{0, vScale}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    // Wind so that the triangle's normal agrees with `normal`.
    const bool flip = glm::dot(glm::cross(u, v), normal) < 0.0f;
    // The first cube face has edges +Z and +Y, whose cross product is -X against the normal +X, so
    // it takes the flipped order.
    const std::array<std::uint32_t, 6> order =
        flip ? std::array<std::uint32_t, 6>{0, 2, 1, 0, 3, 2} : std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3};
    for (std::uint32_t i : order) {
        m.indices.push_back(base + i);
    }
}

// Edges of length 1. Each face has its own four vertices, 24 in all, because a corner shared
// between faces would need three normals.
Mesh cube() {
    Mesh m;
    const float h = 0.5f;
    // Each face: origin corner, two edges, outward normal.
    addQuad(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    addQuad(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
    addQuad(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    addQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
    addQuad(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    addQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return m;
}

// A surface of revolution about Y from a profile of (radius, height, normal) points.
void revolve(Mesh& m, const std::vector<std::array<float, 4>>& profile) {
    // Needs at least two profile points, as the texture coordinate divides by rows - 1, and they
    // must run from bottom to top: the reverse order would turn the triangles inwards.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        const auto [radius, y, nr, ny] = profile[static_cast<std::size_t>(r)];
        // One vertex more than there are segments: the last repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the closing segment.
        for (int s = 0; s <= kSegments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            const float cs = std::cos(a);
            const float sn = std::sin(a);
            m.positions.emplace_back(radius * cs, y, radius * sn);
            m.normals.push_back(normalizeSafe(Vec3{nr * cs, ny, nr * sn}));
            m.uvs.emplace_back(static_cast<float>(s) / kSegments, static_cast<float>(r) / static_cast<float>(rows - 1));
        }
    }
    const auto stride = static_cast<std::uint32_t>(kSegments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // With 17 vertices to a row and base 0, row 1 and segment 2 give a = 19, and b = 36
            // straight above it.
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + stride;
            // Counter-clockwise seen from outside.
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

Mesh sphere(float radius, float stretch) {
    // stretch > 0 splits the sphere at the equator into two caps `stretch` apart (a capsule).
    Mesh m;
    std::vector<std::array<float, 4>> profile;
    for (int r = 0; r <= kRings; ++r) {
        // Runs from -90 degrees at the bottom pole to +90 at the top, with 0 at ring 4.
        const float phi = glm::pi<float>() * static_cast<float>(r) / kRings - glm::half_pi<float>();
        const float y = std::sin(phi);
        const float rr = std::cos(phi);
        const float offset = (r <= kRings / 2 ? -0.5f : 0.5f) * stretch;
        profile.push_back({rr * radius, y * radius + offset, rr, y});
        // The equator is added a second time for the upper cap. With stretch 1 and radius 0.5 the
        // two rows lie at y = -0.5 and 0.5, and revolve joins them into the straight wall. Without
        // stretch the second row would only add a band of no height.
        if (r == kRings / 2 && stretch > 0.0f) {
            profile.push_back({rr * radius, y * radius + 0.5f * stretch, rr, y});
        }
    }
    revolve(m, profile);
    return m;
}

Mesh cylinder() {
    Mesh m;
    // The wall's normals are horizontal. The caps get rim vertices of their own below, so the edge
    // stays sharp.
    revolve(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
    // Caps as fans.
    for (const float y : {-1.0f, 1.0f}) {
        const auto centre = static_cast<std::uint32_t>(m.positions.size());
        m.positions.emplace_back(0, y, 0);
        // y is -1 or 1, so it serves as the cap's height and as its unit normal.
        m.normals.emplace_back(0, y, 0);
        m.uvs.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= kSegments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            m.positions.emplace_back(0.5f * std::cos(a), y, 0.5f * std::sin(a));
            m.normals.emplace_back(0, y, 0);
            m.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
            // Angles run from +X towards +Z, so the order centre, a, a + 1 faces down; the top cap
            // swaps the last two to face up.
            if (y > 0.0f) {
                m.indices.insert(m.indices.end(), {centre, a + 1, a});
            } else {
                m.indices.insert(m.indices.end(), {centre, a, a + 1});
            }
        }
    }
    return m;
}

} // namespace

void Mesh::bounds(Vec3& min, Vec3& max) const {
    // Starts inside out, so the first point replaces both corners.
    min = Vec3{kInfinity};
    max = Vec3{-kInfinity};
    for (const Vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Without points the infinities would remain; an empty mesh gets a zero box at the origin
    // instead.
    if (positions.empty()) {
        min = max = Vec3{0.0f};
    }
}

std::optional<PrimitiveKind> parsePrimitive(std::string_view name) {
    // A new kind must be added to this list as well as to primitiveName, or its name will not
    // parse.
    for (PrimitiveKind k : {PrimitiveKind::cube, PrimitiveKind::sphere, PrimitiveKind::capsule, PrimitiveKind::cylinder,
                            PrimitiveKind::plane, PrimitiveKind::quad}) {
        if (primitiveName(k) == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::string_view primitiveName(PrimitiveKind kind) {
    switch (kind) {
    case PrimitiveKind::cube:
        return "cube";
    case PrimitiveKind::sphere:
        return "sphere";
    case PrimitiveKind::capsule:
        return "capsule";
    case PrimitiveKind::cylinder:
        return "cylinder";
    case PrimitiveKind::plane:
        return "plane";
    case PrimitiveKind::quad:
        return "quad";
    }
    return "cube";
}

Mesh makePrimitive(PrimitiveKind kind) {
    switch (kind) {
    case PrimitiveKind::cube:
        return cube();
    case PrimitiveKind::sphere:
        return sphere(0.5f, 0.0f);
    case PrimitiveKind::capsule:
        // Two caps of radius 0.5 set 1 apart: 2 high in total, like the cylinder.
        return sphere(0.5f, 1.0f);
    case PrimitiveKind::cylinder:
        return cylinder();
    case PrimitiveKind::plane: {
        Mesh m;
        // A 10 by 10 square facing up, with texture coordinates from 0 to 10, one unit per metre.
        addQuad(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0}, 10.0f, 10.0f);
        return m;
    }
    case PrimitiveKind::quad: {
        Mesh m;
        // One-sided, facing -Z: its edges' cross product is +Z, so addQuad flips the winding.
        addQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
        return m;
    }
    }
    return cube();
}

} // namespace platform
