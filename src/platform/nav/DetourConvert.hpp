#pragma once
// Conversions between our vectors and Recast/Detour float triples. Only nav sources include this.
// Both use +Y up and metres. Our world is left-handed where Recast's samples are right-handed, but
// nothing in the build or the queries depends on handedness (only on which way is up), so
// coordinates carry over unchanged.

#include "platform/core/Math.hpp"

#include <array>

namespace platform::nav {

inline std::array<float, 3> toDetour(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromDetour(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace platform::nav
