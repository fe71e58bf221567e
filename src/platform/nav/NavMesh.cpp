/*
 * Answers point and path queries on a Detour navigation mesh. Each query first snaps its positions
 * to the nearest polygon inside a search box and gives an empty answer when there is none. The
 * query object points into the mesh data, so wherever both are released the query has to go first.
 * The counting methods read the mesh's tiles directly and need no query.
 */
#include "platform/nav/NavMesh.hpp"

#include "platform/nav/DetourConvert.hpp"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace platform::nav {

namespace detail {
void DetourDeleter::operator()(dtNavMesh* mesh) const noexcept {
    dtFreeNavMesh(mesh);
}
void DetourDeleter::operator()(dtNavMeshQuery* query) const noexcept {
    dtFreeNavMeshQuery(query);
}
void DetourDeleter::operator()(dtCrowd* crowd) const noexcept {
    dtFreeCrowd(crowd);
}
} // namespace detail

namespace {

// Sizes of the buffers findPath fills. Detour fills a buffer that is too small from the start
// onwards, so a very long path comes back cut short rather than empty.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxPathCorners = 512;

// Walkable polygons carry flag 1 (see the builder); the default filter accepts every flag.
const dtQueryFilter kFilter;

NearestPoly findNearest(const dtNavMeshQuery& query, Vec3 position, Vec3 halfExtents) {
    return findNearestWithin(query, kFilter, position, halfExtents);
}

} // namespace

NavMesh::NavMesh(std::shared_ptr<dtNavMesh> mesh, QueryPtr query, const NavBuildSettings& settings)
    : mMesh(std::move(mesh)), mQuery(std::move(query)), mSettings(settings) {}

NavMesh::NavMesh(NavMesh&& other) noexcept = default;
// A defaulted assignment would move the members in declaration order, mMesh first.
NavMesh& NavMesh::operator=(NavMesh&& other) noexcept {
    if (this != &other) {
        // The old query goes before the mesh it points into.
        mQuery = std::move(other.mQuery);
        mMesh = std::move(other.mMesh);
        mSettings = other.mSettings;
    }
    return *this;
}
// Members are destroyed in reverse order of declaration, so mQuery goes before this object's share
// of mMesh.
NavMesh::~NavMesh() = default;

std::optional<Vec3> NavMesh::samplePosition(Vec3 position, float maxDistance) const {
    // The negated comparison also turns away NaN, which `maxDistance < 0` would let through.
    if (!mQuery || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    const NearestPoly nearest = findNearest(*mQuery, position, Vec3{maxDistance});
    if (nearest.ref == 0) {
        return std::nullopt;
    }
    // The search box reaches further along its diagonals than maxDistance.
    const Vec3 point = fromDetour(nearest.point.data());
    // For maxDistance 2 the corners of the box are about 3.46 away, so a point found there is
    // refused.
    if (distance(point, position) > maxDistance) {
        return std::nullopt;
    }
    return point;
}

// Works in two stages: Detour's findPath yields a corridor of polygons, then findStraightPath
// pulls a line through it and returns the corners where it bends.
std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
    if (!mQuery) {
        return {};
    }
    // A point 1.5 to the side lies inside the destination box but outside the start box, so the
    // goal may be vaguer than the start.
    const NearestPoly start = findNearest(*mQuery, from, kOnMeshHalfExtents);
    NearestPoly end = findNearest(*mQuery, to, kDestinationHalfExtents);
    if (start.ref == 0 || end.ref == 0) {
        return {};
    }
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    // A search that cannot reach the goal still counts as a success in Detour, with a partial
    // corridor. That is why the last polygon is compared with the goal afterwards.
    if (dtStatusFailed(mQuery->findPath(start.ref, end.ref, start.point.data(), end.point.data(), &kFilter,
                                        polys.data(), &polyCount, kMaxPathPolys)) ||
        polyCount == 0) {
        return {};
    }
    if (polys[static_cast<std::size_t>(polyCount - 1)] != end.ref) {
        // Unreachable goal: end on the last polygon the search reached, as near the goal as it gets.
        std::array<float, 3> closest{};
        if (dtStatusFailed(mQuery->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], end.point.data(),
                                                      closest.data(), nullptr))) {
            return {};
        }
        end.point = closest;
    }
    std::vector<float> corners(static_cast<std::size_t>(kMaxPathCorners) * 3);
    int cornerCount = 0;
    if (dtStatusFailed(mQuery->findStraightPath(start.point.data(), end.point.data(), polys.data(), polyCount,
                                                corners.data(), nullptr, nullptr, &cornerCount, kMaxPathCorners))) {
        return {};
    }
    std::vector<Vec3> path;
    path.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        path.push_back(fromDetour(&corners[static_cast<std::size_t>(i) * 3]));
    }
    return path;
}

bool NavMesh::isOnMesh(Vec3 position) const {
    return mQuery && findNearest(*mQuery, position, kOnMeshHalfExtents).ref != 0;
}

int NavMesh::tileCount() const {
    if (!mMesh) {
        return 0;
    }
    // The const reference selects Detour's public const getTile; the non-const overload is
    // private.
    const dtNavMesh& mesh = *mMesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // getMaxTiles counts slots, not loaded tiles; an empty slot has no header.
        if (tile != nullptr && tile->header != nullptr) {
            ++count;
        }
    }
    return count;
}

int NavMesh::polygonCount() const {
    if (!mMesh) {
        return 0;
    }
    const dtNavMesh& mesh = *mMesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

} // namespace platform::nav
