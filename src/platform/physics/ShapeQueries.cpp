/*
 * Tests rays, moving spheres and resting spheres against boxes, spheres and capsules, each shape
 * centred on the origin of its own frame. Callers bring origin and direction into that frame
 * first, and direction must have unit length for the sphere tests to hold. The harder casts are
 * built from the simpler ones: sphereCastBox falls back on rayCapsule near edges, and rayCapsule
 * uses raySphere for its caps. The overlap tests compare squared distances and count exact contact
 * as touching.
 */
#include "platform/physics/ShapeQueries.hpp"

#include <algorithm>
#include <cmath>

namespace platform::physics {

namespace {

// Entry of a ray that starts outside a quadric: the smaller root of a t^2 + 2 b t + c = 0 with
// c > 0, or a negative value when the ray moves away (b >= 0) or misses.
float entryOfQuadratic(float a, float b, float c) {
    // A zero a comes from a ray parallel to a cylinder's axis and would divide by zero below. b is
    // half the usual linear coefficient, which is why no 4 or 2 appears. From 3 units away
    // straight at a unit sphere, a = 1, b = -3, c = 8, the discriminant is 1 and the entry is at
    // 2.
    if (a <= 0.0f || b >= 0.0f) {
        return -1.0f;
    }
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f) {
        return -1.0f;
    }
    return (-b - std::sqrt(discriminant)) / a;
}

Vec3 axisVector(int axis) {
    Vec3 v{0.0f};
    v[axis] = 1.0f;
    return v;
}

} // namespace

// Clips the ray against the three pairs of faces and keeps the latest entry and the earliest exit.
// From (-3, 0, 0) along +X with half extents of 1, X gives 2 to 4, so the hit is at 2 with normal
// -X.
std::optional<LocalHit> rayBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 halfExtents) {
    float tNear = -kInfinity;
    float tFar = kInfinity;
    int nearAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        const float h = halfExtents[axis];
        // A ray parallel to these faces is either between them all the way or misses. Dividing
        // would give NaN for an origin exactly on a face.
        if (d == 0.0f) {
            if (o < -h || o > h) {
                return std::nullopt;
            }
            continue;
        }
        const float inv = 1.0f / d;
        float t0 = (-h - o) * inv;
        float t1 = (h - o) * inv;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) {
            return std::nullopt;
        }
    }
    // A negative entry means the ray starts inside the box or the box lies behind it; neither is a
    // hit. nearAxis stays -1 only if no axis set an entry.
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) {
        return std::nullopt;
    }
    Vec3 normal{0.0f};
    normal[nearAxis] = direction[nearAxis] > 0.0f ? -1.0f : 1.0f;
    return LocalHit{tNear, normal};
}

std::optional<LocalHit> raySphere(Vec3 origin, Vec3 direction, float maxDistance, float radius) {
    const float c = glm::dot(origin, origin) - radius * radius;
    // Starting inside or on the sphere is no hit, which also gives entryOfQuadratic the positive c
    // it expects.
    if (c <= 0.0f) {
        return std::nullopt;
    }
    const float t = entryOfQuadratic(1.0f, glm::dot(origin, direction), c);
    if (t < 0.0f || t > maxDistance) {
        return std::nullopt;
    }
    return LocalHit{t, glm::normalize(origin + direction * t)};
}

std::optional<LocalHit> rayCapsule(Vec3 origin, Vec3 direction, float maxDistance, float radius, float halfSegment,
                                   int axis) {
    // The point of the core segment nearest the origin decides whether the ray starts inside the
    // capsule.
    const float along = std::clamp(origin[axis], -halfSegment, halfSegment);
    const Vec3 axisDir = axisVector(axis);
    if (sqrMagnitude(origin - axisDir * along) <= radius * radius) {
        return std::nullopt;
    }
    float best = kInfinity;
    Vec3 bestNormal{0.0f};
    // The side: the infinite cylinder, kept where the hit lies between the caps.
    Vec3 o = origin;
    Vec3 d = direction;
    // Without the axis component the cylinder becomes a circle. d is no longer of unit length, so
    // its square is passed as a, and tSide is still a distance along the full direction.
    o[axis] = 0.0f;
    d[axis] = 0.0f;
    const float tSide = entryOfQuadratic(glm::dot(d, d), glm::dot(o, d), glm::dot(o, o) - radius * radius);
    if (tSide >= 0.0f) {
        const float h = origin[axis] + direction[axis] * tSide;
        if (h >= -halfSegment && h <= halfSegment) {
            best = tSide;
            bestNormal = glm::normalize(o + d * tSide);
        }
    }
    // Whole spheres serve as caps: their inner halves lie within the capsule, so a ray reaches the
    // side before them and the smaller distance wins. The range is tested once, after the loop.
    for (const float end : {-halfSegment, halfSegment}) {
        const Vec3 capCentre = axisDir * end;
        if (const auto cap = raySphere(origin - capCentre, direction, kInfinity, radius); cap && cap->distance < best) {
            best = cap->distance;
            bestNormal = cap->normal;
        }
    }
    if (best > maxDistance) {
        return std::nullopt;
    }
    return LocalHit{best, bestNormal};
}

std::optional<LocalHit> sphereCastBox(Vec3 origin, Vec3 direction, float maxDistance, float radius, Vec3 halfExtents) {
    // The sphere's centre against the box grown by the radius, rounded at edges and corners: the
    // grown box's faces where the entry point lies beside a face, otherwise the capsules round
    // the edges next to it (after Ericson, Real-Time Collision Detection, 5.5.7).
    const Vec3 grown = halfExtents + Vec3{radius};
    // Starting at 0 rather than -infinity leaves nearAxis at -1 when the centre begins inside the
    // grown box, and rejects a box that lies behind.
    float tNear = 0.0f;
    float tFar = kInfinity;
    int nearAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        if (d == 0.0f) {
            if (o < -grown[axis] || o > grown[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (-grown[axis] - o) / d;
        float t1 = (grown[axis] - o) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) {
            return std::nullopt;
        }
    }
    if (tNear > maxDistance) {
        return std::nullopt;
    }
    const Vec3 entry = origin + direction * tNear;
    // With half extents of 1 and radius 0.5, a cast along +X from (-3, 0, 0) enters at (-1.5, 0,
    // 0), outside on X alone, so the flat face is hit. From (-3, 1.2, 0) the entry is outside on X
    // and Y, and the edge capsule gives about 1.54 instead of 1.5.
    int outside = 0;
    for (int axis = 0; axis < 3; ++axis) {
        outside += std::abs(entry[axis]) > halfExtents[axis] ? 1 : 0;
    }
    if (outside <= 1) {
        if (nearAxis < 0) {
            // The sphere already touches the box, so there is no entry face and the normal simply
            // opposes the motion.
            return LocalHit{0.0f, -direction};
        }
        Vec3 normal{0.0f};
        normal[nearAxis] = direction[nearAxis] > 0.0f ? -1.0f : 1.0f;
        return LocalHit{tNear, normal};
    }
    std::optional<LocalHit> best;
    // Here axis is the direction the edge runs in, and the signs of the entry point pick one of
    // the four parallel edges. Beside a corner all three edges are tried and the nearest hit wins.
    for (int axis = 0; axis < 3; ++axis) {
        const int i = (axis + 1) % 3;
        const int j = (axis + 2) % 3;
        const bool besideEdge = std::abs(entry[i]) > halfExtents[i] && std::abs(entry[j]) > halfExtents[j];
        if (!besideEdge) {
            continue;
        }
        Vec3 edgeCentre{0.0f};
        edgeCentre[i] = entry[i] > 0.0f ? halfExtents[i] : -halfExtents[i];
        edgeCentre[j] = entry[j] > 0.0f ? halfExtents[j] : -halfExtents[j];
        const auto hit = rayCapsule(origin - edgeCentre, direction, maxDistance, radius, halfExtents[axis], axis);
        if (hit && (!best || hit->distance < best->distance)) {
            best = hit;
        }
    }
    return best;
}

bool sphereTouchesBox(Vec3 centre, float radius, Vec3 halfExtents) {
    // A centre inside the box is its own closest point, so the distance is 0 and it touches.
    const Vec3 closest = glm::clamp(centre, -halfExtents, halfExtents);
    return sqrMagnitude(centre - closest) <= radius * radius;
}

bool sphereTouchesSphere(Vec3 centre, float radius, float otherRadius) {
    const float reach = radius + otherRadius;
    return glm::dot(centre, centre) <= reach * reach;
}

bool sphereTouchesCapsule(Vec3 centre, float radius, float capsuleRadius, float halfSegment, int axis) {
    // Clamping gives the nearest point of the core segment, which reduces the test to two spheres.
    const float along = std::clamp(centre[axis], -halfSegment, halfSegment);
    const float reach = radius + capsuleRadius;
    return sqrMagnitude(centre - axisVector(axis) * along) <= reach * reach;
}

} // namespace platform::physics
