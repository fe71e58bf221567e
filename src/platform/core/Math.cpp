/*
 * Scalar, vector and rotation helpers that keep their results in range at the awkward inputs: zero
 * vectors, zero time steps, angles across 360 and cosines rounded past 1. The rotation functions
 * build on normalizeSafe, which gives an exact zero vector they can compare against. Angles pass
 * through wrapAngle, so both eulerAngles and deltaAngle depend on its half-open range. The
 * functions hold no state; smoothDamp keeps its speed in the caller's `velocity`, which must be
 * passed back on the next step.
 */
#include "platform/core/Math.hpp"

#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kEpsilon = 1e-6f;

// Element of a rotation matrix by row and column (glm stores columns).
double at(const glm::dmat3& m, int row, int col) {
    return m[col][row];
}
} // namespace

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
Color lerp(Color a, Color b, float t) {
    const float k = clamp01(t);
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

Quat angleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = normalizeSafe(axis);
    // About no axis there is no turn (glm would give a quaternion that scales instead).
    if (unit == Vec3{0.0f}) {
        return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    }
    return glm::angleAxis(glm::radians(degrees), unit);
}

Quat fromEuler(Vec3 degrees) {
    // Applied Z, then X, then Y: the Y rotation is the outermost.
    return angleAxis(degrees.y, kWorldUp) * angleAxis(degrees.x, kWorldRight) * angleAxis(degrees.z, kWorldForward);
}

float wrapAngle(float degrees) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added; it must read as 0
    // to stay below 360.
    return a >= 360.0f ? 0.0f : a;
}

Vec3 eulerAngles(Quat q) {
    // R = Ry * Rx * Rz, so R(1,2) = -sin x, R(0,2)/R(2,2) give y and R(1,0)/R(1,1) give z.
    // Worked in double: near straight up or down, cos x is tiny and float products lose the
    // yaw/roll split (a camera at 89.8 degrees read back half a degree off).
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q.w, q.x, q.y, q.z)));
    // Rounding can push the element slightly past 1, where asin would give NaN.
    const double sinX = std::clamp(-at(m, 1, 2), -1.0, 1.0);
    const double x = std::asin(sinX);
    double y = 0.0;
    double z = 0.0;
    if (std::abs(sinX) < 1.0 - 1e-12) {
        y = std::atan2(at(m, 0, 2), at(m, 2, 2));
        z = std::atan2(at(m, 1, 0), at(m, 1, 1));
    } else {
        // Gimbal lock: the roll is folded into the yaw.
        y = std::atan2(-at(m, 2, 0), at(m, 0, 0));
    }
    auto degrees = [](double radians) { return wrapAngle(static_cast<float>(glm::degrees(radians))); };
    return {degrees(x), degrees(y), degrees(z)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalizeSafe(forward);
    if (f == Vec3{0.0f}) {
        return Quat{1, 0, 0, 0};
    }
    Vec3 r = glm::cross(up, f);
    // Also true for a zero `up`, whose cross product is zero as well.
    if (sqrMagnitude(r) < kEpsilon) {
        // Forward parallel to up: pick any right axis perpendicular to forward.
        r = glm::cross(std::abs(f.y) < 0.9f ? kWorldUp : kWorldForward, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u is one too and the three form a proper rotation
    // matrix.
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle, hence the factor 2. Differences below about
    // 0.16 degrees read as 0.
    return d > 1.0f - kEpsilon ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

float angle(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
    if (denom < 1e-15f) {
        return 0.0f;
    }
    return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = magnitude(d);
    // The zero test matters for a negative maxDelta, which would otherwise reach the division by
    // dist.
    if (dist <= maxDelta || dist == 0.0f) {
        return target;
    }
    return current + d / dist * maxDelta;
}

float deltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20 below. Exactly 180 stays
    // positive.
    float d = wrapAngle(b - a);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // The snap at the end divides by dt, so a step without time leaves both the value and the
    // velocity alone.
    if (dt <= 0.0f) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long step does not make
    // the spring diverge.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees limits its speed; the target is then moved to match,
    // and the real one is kept for the overshoot test.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the output has passed the real target: for 8 towards 10, when it exceeds 10. It
    // then stops there with zero velocity.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / dt;
    }
    return output;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float dt) {
    if (dt <= 0.0f) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 originalTarget = target;
    Vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float changeLength = magnitude(change);
    // Shortens the whole vector rather than each component, so the direction of travel is kept.
    if (changeLength > maxChange) {
        change = change / changeLength * maxChange;
    }
    target = current - change;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vec3 output = target + (change + temp) * e;
    // Positive when the output lies beyond the target in the direction of travel.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / dt;
    }
    return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // The target is unwrapped to the near side: from 350 to 10 it aims at 370, so the result can
    // leave [0, 360).
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, dt);
}

int roundHalfEven(float x) {
    if (std::isnan(x)) {
        return 0;
    }
    const double v = x;
    const double floorV = std::floor(v);
    const double frac = v - floorV;
    // For -2.5 the floor is -3 and the fraction 0.5; -3 is odd, so the result is -2.
    double r =
        frac < 0.5 ? floorV : (frac > 0.5 ? floorV + 1.0 : (std::fmod(floorV, 2.0) == 0.0 ? floorV : floorV + 1.0));
    // Keeps the cast defined for huge and infinite input. In double both int limits are exact,
    // while float would round the upper one out of range.
    r = std::clamp(r, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(r);
}

float magnitude(Vec3 v) {
    return std::sqrt(glm::dot(v, v));
}
float sqrMagnitude(Vec3 v) {
    return glm::dot(v, v);
}
float distance(Vec3 a, Vec3 b) {
    return magnitude(a - b);
}
Vec3 normalizeSafe(Vec3 v) {
    const float m = magnitude(v);
    return m > 1e-5f ? v / m : Vec3{0.0f};
}
Vec3 rotate(Quat q, Vec3 v) {
    return q * v;
}

} // namespace platform
