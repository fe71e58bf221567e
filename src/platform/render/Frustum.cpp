/*
 * Builds bounding spheres for meshes, carries them into other spaces, joins them, and tests them
 * against the six planes of a view-projection matrix. The planes face inwards and are scaled to
 * unit normals, so a plane's dot product with a centre is a signed distance that can be compared
 * with a radius.
 */
#include "platform/render/Frustum.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

BoundingSphere boundingSphere(const Mesh& mesh) {
    if (mesh.positions.empty()) {
        return {};
    }
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    mesh.bounds(min, max);
    const Vec3 centre = (min + max) * 0.5f;
    float radius = 0.0f;
    for (const Vec3& p : mesh.positions) {
        radius = std::max(radius, glm::length(p - centre));
    }
    return {centre, radius};
}

BoundingSphere transformed(const BoundingSphere& local, const glm::mat4& model) {
    // The first three columns are the images of the axes, so their lengths are the axis scales;
    // the largest keeps the sphere big enough under uneven scale.
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return {Vec3(model * Vec4(local.centre, 1.0f)), local.radius * scale};
}

BoundingSphere merged(const BoundingSphere& a, const BoundingSphere& b) {
    if (b.radius <= 0.0f) {
        return a;
    }
    if (a.radius <= 0.0f) {
        return b;
    }
    const Vec3 between = b.centre - a.centre;
    const float d = glm::length(between);
    if (d + b.radius <= a.radius) {
        return a;
    }
    if (d + a.radius <= b.radius) {
        return b;
    }
    // Neither sphere holds the other here, so d is above 0. Radii 1 and 1 with centres 4 apart
    // give radius 3 and a centre 2 along the line from a.
    const float radius = (d + a.radius + b.radius) * 0.5f;
    return {a.centre + between * ((radius - a.radius) / d), radius};
}

Frustum Frustum::fromViewProjection(const glm::mat4& m) {
    // Each plane is the fourth row plus or minus one of the others (clip-space -w <= x, y, z <= w).
    const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    Frustum f;
    f.mPlanes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f.mPlanes) {
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) {
            p /= length;
        }
    }
    return f;
}

bool Frustum::intersects(const BoundingSphere& sphere) const {
    return std::all_of(mPlanes.begin(), mPlanes.end(),
                       [&](const Vec4& p) { return glm::dot(Vec3(p), sphere.centre) + p.w >= -sphere.radius; });
}

} // namespace platform
