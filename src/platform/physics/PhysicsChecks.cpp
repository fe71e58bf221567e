/*
 * Rejects numbers, vectors, rotations and transforms that hold NaN or infinity, and words the
 * complaint for the caller to print.
 */
#include "platform/physics/PhysicsChecks.hpp"

#include "platform/scene/Transform.hpp"

#include <fmt/format.h>

#include <cmath>

namespace platform::detail {

bool isFinite(float v) {
    return std::isfinite(v);
}

bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool isPositive(float v) {
    // NaN already fails the comparison; the finite test is what refuses positive infinity.
    return std::isfinite(v) && v > 0.0f;
}

std::string show(Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

std::string checkTransform(const Transform& transform) {
    const Vec3 position = transform.position();
    if (!isFinite(position)) {
        return "the object's position must be finite, got " + show(position);
    }
    const Quat rotation = transform.rotation();
    if (!isFinite(rotation)) {
        // The text gives w first, so an identity rotation would read (1, 0, 0, 0).
        return fmt::format("the object's rotation must be finite, got ({}, {}, {}, {})", rotation.w, rotation.x,
                           rotation.y, rotation.z);
    }
    const Vec3 scale = transform.lossyScale();
    // Only exact zeros are refused: (1, -2, 1) passes, (1, 0, 1) is reported.
    if (!isFinite(scale) || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        return "the object's scale must be finite and non-zero on every axis, got " + show(scale);
    }
    return {};
}

} // namespace platform::detail
