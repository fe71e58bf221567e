#pragma once
// World conventions: left-handed, +Y up, +Z forward, +X right, metres. Angles in degrees.
// Euler angles are applied Z, then X, then Y, and read back in [0, 360).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <limits>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

/// RGBA, each channel a float (usually 0..1).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// Screen or GUI rectangle: x, y of the corner, then width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Rect&, const Rect&) = default;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

/// A half line: origin and unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 point(float distance) const { return origin + direction * distance; }
};

/// A set of layers: bit n stands for layer n (0..31).
struct LayerMask {
    std::uint32_t bits = 0;

    friend bool operator==(const LayerMask&, const LayerMask&) = default;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1u) != 0; }
    static constexpr LayerMask all() { return {0xffffffffu}; }
};

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kWorldForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kWorldRight{1.0f, 0.0f, 0.0f};
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

float clamp01(float t);
float lerp(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Color lerp(Color a, Color b, float t);
/// Linear interpolation without clamping the factor.
float lerpUnclamped(float a, float b, float t);

/// Rotation from Euler angles in degrees: Z first, then X, then Y.
Quat fromEuler(Vec3 degrees);
inline Quat fromEuler(float x, float y, float z) {
    return fromEuler(Vec3{x, y, z});
}
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerAngles(Quat q);
/// Turn of `degrees` about `axis` (of any length); a zero axis gives no turn.
Quat angleAxis(float degrees, Vec3 axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible. A zero
/// forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = kWorldUp);
/// Shortest-arc spherical interpolation; the factor is clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
/// Angle in degrees between two rotations.
float angle(Quat a, Quat b);
/// Unsigned angle in degrees (0..180) between two directions; 0 if either is zero.
float angle(Vec3 from, Vec3 to);

float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Signed shortest difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
/// Wraps degrees into [0, 360).
float wrapAngle(float degrees);
/// Critically damped spring towards target; `velocity` carries state between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float dt);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
/// Nearest integer, halves to the even neighbour (24.5 -> 24, 25.5 -> 26).
int roundHalfEven(float x);

float magnitude(Vec3 v);
float sqrMagnitude(Vec3 v);
float distance(Vec3 a, Vec3 b);
/// Unit vector, or zero for a (near) zero vector.
Vec3 normalizeSafe(Vec3 v);
Vec3 rotate(Quat q, Vec3 v);

} // namespace platform
