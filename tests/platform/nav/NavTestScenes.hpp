#pragma once
// Small scenes shared by the navigation tests.

#include "platform/nav/NavBuild.hpp"
#include "platform/nav/NavCrowd.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::nav::test {

inline constexpr float kDt = 1.0f / 60.0f;

/// Top of the ground is y = 0; the ground spans x and z in [-10, 10].
inline constexpr float kGroundHalf = 10.0f;
/// A wall 8 m long and 0.5 m thick across the middle of the ground, 2 m high.
inline constexpr Vec3 kWallCentre{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kWallHalf{4.0f, 1.0f, 0.25f};
/// Either side of the wall.
inline constexpr Vec3 kStart{0.0f, 0.0f, -5.0f};
inline constexpr Vec3 kGoal{0.0f, 0.0f, 5.0f};

inline NavGeometry groundGeometry() {
    NavGeometry geometry;
    geometry.addBox({0.0f, -0.5f, 0.0f}, {kGroundHalf, 0.5f, kGroundHalf});
    return geometry;
}

inline NavGeometry wallSceneGeometry() {
    NavGeometry geometry = groundGeometry();
    geometry.addBox(kWallCentre, kWallHalf);
    return geometry;
}

inline NavMesh buildOrFail(const NavGeometry& geometry, const NavBuildSettings& settings = {}) {
    NavBuildResult result = buildNavMesh(geometry, settings);
    if (!result) {
        throw std::runtime_error("navigation mesh build failed: " + result.error());
    }
    return std::move(result.mesh());
}

inline bool insideWallFootprint(Vec3 p) {
    return std::abs(p.x - kWallCentre.x) < kWallHalf.x && std::abs(p.z - kWallCentre.z) < kWallHalf.z;
}

inline float horizontalDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

/// Steps the crowd `frames` times at kDt.
inline void run(NavCrowd& crowd, int frames) {
    for (int i = 0; i < frames; ++i) {
        crowd.update(kDt);
    }
}

} // namespace platform::nav::test
