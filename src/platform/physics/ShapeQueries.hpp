#pragma once
// Exact ray and sphere tests against boxes, spheres and capsules, in the shape's own frame (the
// shape centred at the origin). The world uses them instead of Bullet's iterative casts for the
// primitive shapes: they are exact and several times faster.

#include "platform/core/Math.hpp"

#include <optional>

namespace platform::physics {

struct LocalHit {
    float distance = 0.0f;
    /// Unit outward normal at the hit, in the shape's frame.
    Vec3 normal{0.0f};
};

/// `direction` is unit length. A ray that starts inside the shape does not hit it.
std::optional<LocalHit> rayBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 halfExtents);
std::optional<LocalHit> raySphere(Vec3 origin, Vec3 direction, float maxDistance, float radius);
/// Capsule along `axis` (0, 1, 2): the points within `radius` of the segment from
/// -halfSegment to +halfSegment on that axis.
std::optional<LocalHit> rayCapsule(Vec3 origin, Vec3 direction, float maxDistance, float radius, float halfSegment,
                                   int axis);

/// A sphere of `radius` swept from `origin` against a box, for a sphere that starts clear of it.
/// The normal is the box's at the point the sphere first touches, which is centre - normal * radius.
std::optional<LocalHit> sphereCastBox(Vec3 origin, Vec3 direction, float maxDistance, float radius, Vec3 halfExtents);

/// Whether a sphere touches or overlaps the shape.
bool sphereTouchesBox(Vec3 centre, float radius, Vec3 halfExtents);
bool sphereTouchesSphere(Vec3 centre, float radius, float otherRadius);
bool sphereTouchesCapsule(Vec3 centre, float radius, float capsuleRadius, float halfSegment, int axis);

} // namespace platform::physics
