#pragma once

#include "platform/core/Math.hpp"
#include "platform/nav/NavBuildSettings.hpp"

#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace platform::nav {

namespace detail {
/// Frees Detour objects with Detour's own allocator.
struct DetourDeleter {
    void operator()(dtNavMesh* mesh) const noexcept;
    void operator()(dtNavMeshQuery* query) const noexcept;
    void operator()(dtCrowd* crowd) const noexcept;
};
} // namespace detail

/// Half extents of the box searched around a point for the mesh when asking whether the point is on
/// it: agents added or warped, isOnMesh, the start of a path. Positions are feet positions.
inline constexpr Vec3 kOnMeshHalfExtents{0.5f, 1.0f, 0.5f};
/// Half extents of the box searched for the mesh around a destination or the end of a path; the
/// nearest point of the mesh inside it is used instead.
inline constexpr Vec3 kDestinationHalfExtents{2.0f, 4.0f, 2.0f};

class NavBuildResult;
struct NavGeometry;

/// A built navigation mesh and a query object on it. Made by buildNavMesh. Move-only; a moved-from
/// mesh answers every query with nothing. Queries are not safe to run from several threads at once.
class NavMesh {
public:
    NavMesh(NavMesh&& other) noexcept;
    NavMesh& operator=(NavMesh&& other) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    /// The nearest point of the mesh no further than `maxDistance` from `position`, if any.
    std::optional<Vec3> samplePosition(Vec3 position, float maxDistance) const;
    /// Corner points of the shortest path from `from` to `to`, both ends included. `from` must be on
    /// the mesh (kOnMeshHalfExtents), `to` near it (kDestinationHalfExtents); otherwise the path is
    /// empty. When `to` cannot be reached the path ends at the reachable point nearest to it.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    /// True when a polygon lies within kOnMeshHalfExtents of `position`.
    bool isOnMesh(Vec3 position) const;

    int tileCount() const;
    int polygonCount() const;
    /// The settings the mesh was built with.
    const NavBuildSettings& settings() const { return mSettings; }

private:
    friend class NavCrowd;
    friend NavBuildResult buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

    using QueryPtr = std::unique_ptr<dtNavMeshQuery, detail::DetourDeleter>;
    NavMesh(std::shared_ptr<dtNavMesh> mesh, QueryPtr query, const NavBuildSettings& settings);

    // Shared so that a crowd can keep the mesh data alive after the NavMesh is gone.
    std::shared_ptr<dtNavMesh> mMesh;
    QueryPtr mQuery;
    NavBuildSettings mSettings;
};

} // namespace platform::nav
