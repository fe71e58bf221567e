#pragma once
// Value checks the physics components share (scene data and run-time enables).

#include "platform/core/Math.hpp"

#include <string>

namespace platform {

class Transform;

namespace detail {

bool isFinite(float v);
bool isFinite(Vec3 v);
bool isFinite(Quat q);
/// Positive and finite.
bool isPositive(float v);
std::string show(Vec3 v);
/// Empty when the transform's world position, rotation and scale are finite and no scale axis is
/// zero; otherwise what is wrong.
std::string checkTransform(const Transform& transform);

} // namespace detail
} // namespace platform
