#pragma once
// Tolerance matchers for vectors and rotations, shared by the math tests.

#include "platform/core/Math.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

namespace glm {
// Lets gtest print vectors and rotations in failure messages.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const quat& q, std::ostream* os) {
    *os << "quat(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
}
} // namespace glm

namespace math_test {

MATCHER_P2(Vec3Near, expected, tolerance, "") {
    const platform::Vec3 d = arg - expected;
    const bool ok = std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance;
    if (!ok) {
        *result_listener << "differs by (" << d.x << ", " << d.y << ", " << d.z << ")";
    }
    return ok;
}

/// Largest angle in degrees by which the two rotations move any of the three axes apart.
inline float rotationError(platform::Quat a, platform::Quat b) {
    float worst = 0.0f;
    for (const platform::Vec3 axis : {platform::kWorldRight, platform::kWorldUp, platform::kWorldForward}) {
        worst = std::max(worst, glm::degrees(glm::length(a * axis - b * axis)));
    }
    return worst;
}

/// Same rotation within `degrees` (q and -q are the same rotation).
MATCHER_P2(SameRotation, expected, degrees, "") {
    const float error = rotationError(arg, expected);
    *result_listener << "rotations differ by about " << error << " degrees";
    return error <= degrees;
}

} // namespace math_test
