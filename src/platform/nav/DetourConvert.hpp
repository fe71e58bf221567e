#pragma once
// Conversions between our vectors and Recast/Detour float triples, and the one Detour look-up the
// nav sources share. Only nav sources include this.
// Both use +Y up and metres. Our world is left-handed where Recast's samples are right-handed, but
// nothing in the build or the queries depends on handedness (only on which way is up), so
// coordinates carry over unchanged.

#include "platform/core/Math.hpp"

#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>

namespace platform::nav {

inline std::array<float, 3> toDetour(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

struct NearestPoly {
    dtPolyRef ref = 0;
    std::array<float, 3> point{};
};

/// The polygon nearest `position` whose nearest point lies inside the box of `halfExtents` around
/// it; ref 0 when there is none. (Detour alone returns polygons whose bounds merely touch the box.)
inline NearestPoly findNearestWithin(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 position,
                                     Vec3 halfExtents) {
    NearestPoly nearest;
    const auto centre = toDetour(position);
    const auto extents = toDetour(halfExtents);
    if (dtStatusFailed(
            query.findNearestPoly(centre.data(), extents.data(), &filter, &nearest.ref, nearest.point.data()))) {
        return {};
    }
    for (int i = 0; i < 3; ++i) {
        const auto axis = static_cast<std::size_t>(i);
        if (std::abs(nearest.point[axis] - centre[axis]) > extents[axis]) {
            return {};
        }
    }
    return nearest;
}

} // namespace platform::nav
