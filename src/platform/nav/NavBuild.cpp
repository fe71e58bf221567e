/*
 * Builds a tiled Detour navigation mesh from a triangle soup. buildNavMesh checks the settings and
 * geometry, marks the triangles flat enough to walk on, sizes the tile grid and sorts the
 * triangles into tiles. buildTile then takes one tile through Recast, from voxels to regions,
 * contours and polygons, and packs the result for Detour. The tiles share one Build, whose scratch
 * vectors are reused, so they are built one after another. Errors travel up as strings, where an
 * empty string means success, and the first one ends the build.
 */
#include "platform/nav/NavBuild.hpp"

#include "platform/core/Log.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace platform::nav {

const std::string& NavBuildResult::error() const {
    // Static, so that a reference can be returned even when the result holds no error text.
    static const std::string kNone;
    const auto* text = std::get_if<std::string>(&mValue);
    return text != nullptr ? *text : kNone;
}

namespace {

// Set on the walkable polygons. Detour's query filter passes over a polygon whose flags are 0.
constexpr unsigned short kWalkFlag = 1;
constexpr int kQueryNodes = 4096;
// Detour packs salt, tile and polygon into a 32-bit reference; tiles and polygons share 22 bits.
constexpr int kRefBits = 22;
// At the limit of 16384 tiles, 22 - 14 = 8 bits remain, which is 256 polygons a tile.
constexpr int kMaxTileBits = 14;

// One overload for each Recast type, so that RecastPtr can free any of them on every early return
// of buildTile.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const noexcept { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const noexcept { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const noexcept { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const noexcept { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const noexcept { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// A plain view of a buffer Detour allocated. It frees nothing itself: whoever called buildTile
// must take the data over.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};
struct TileDataDeleter {
    // The buffer comes from Detour's allocator, so it has to go back through dtFree, not delete.
    void operator()(unsigned char* p) const noexcept { dtFree(p); }
};

// The largest values the build accepts. Lengths are checked against ranges a game map can use;
// the voxel counts derived from them against what Recast can hold (span heights are 8 bits in
// its compact grid), all in double so that no conversion to int can overflow.
constexpr float kMaxLength = 100.0f;
constexpr float kMinCell = 0.01f;
constexpr double kMaxAgentVoxels = 255.0;
constexpr double kMaxDerivedVoxels = 1.0e6;

// Returns an empty string when the value fits. With loOpen the lower bound itself is refused, as
// for an agentHeight of 0. NaN and infinity fail the isfinite test.
std::string checkRange(const char* name, float v, float lo, float hi, bool loOpen = false) {
    if (!std::isfinite(v) || v < lo || v > hi || (loOpen && v == lo)) {
        return fmt::format("{} is {}, expected {} {} to {}", name, v, loOpen ? "above" : "from", lo, hi);
    }
    return {};
}

std::string checkVoxels(const char* what, double voxels, double limit) {
    // Written as a negated comparison so that NaN is refused too. An agentHeight of 3 with a
    // cellHeight of 0.01 comes to about 300 voxels, over the limit of 255.
    if (!(voxels <= limit)) {
        return fmt::format("{} is {:.0f} voxels, more than {:.0f}; raise the cell size", what, voxels, limit);
    }
    return {};
}

std::string checkSettings(const NavBuildSettings& s) {
    // These ranges are checked before the voxel counts further down, which divide by cellSize and
    // cellHeight and need both above zero.
    for (std::string problem : {
             checkRange("cellSize", s.cellSize, kMinCell, kMaxLength),
             checkRange("cellHeight", s.cellHeight, kMinCell, kMaxLength),
             checkRange("agentHeight", s.agentHeight, 0.0f, kMaxLength, true),
             checkRange("agentRadius", s.agentRadius, 0.0f, kMaxLength),
             checkRange("agentMaxClimb", s.agentMaxClimb, 0.0f, kMaxLength),
             checkRange("regionMinArea", s.regionMinArea, 0.0f, kMaxLength * kMaxLength),
             checkRange("regionMergeArea", s.regionMergeArea, 0.0f, kMaxLength * kMaxLength),
             checkRange("edgeMaxLength", s.edgeMaxLength, 0.0f, kMaxLength),
             checkRange("edgeMaxError", s.edgeMaxError, 0.0f, kMaxLength),
             checkRange("detailSampleMaxError", s.detailSampleMaxError, 0.0f, kMaxLength),
         }) {
        if (!problem.empty()) {
            return problem;
        }
    }
    // 90 itself is excluded because the cosine in markWalkable would fall to about zero there, and
    // nearly any wall would pass as floor.
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) {
        return fmt::format("agentMaxSlope is {}, expected from 0 to below 90", s.agentMaxSlope);
    }
    if (s.tileSize < 8 || s.tileSize > 1024) {
        return fmt::format("tileSize is {}, expected from 8 to 1024", s.tileSize);
    }
    // The lower bound depends on another setting: sampling finer than one cell is refused.
    if (!(s.detailSampleDistance >= s.cellSize && s.detailSampleDistance <= kMaxLength)) {
        return fmt::format("detailSampleDistance is {}, expected from cellSize ({}) to {}", s.detailSampleDistance,
                           s.cellSize, kMaxLength);
    }
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) {
        return fmt::format("vertsPerPoly is {}, expected from 3 to {}", s.vertsPerPoly, DT_VERTS_PER_POLYGON);
    }
    // Widened to double before dividing, so the quotients are judged before buildNavMesh turns
    // them into ints.
    const double cs = s.cellSize;
    const double ch = s.cellHeight;
    for (std::string problem : {
             checkVoxels("agentHeight / cellHeight", std::ceil(s.agentHeight / ch), kMaxAgentVoxels),
             checkVoxels("agentMaxClimb / cellHeight", std::floor(s.agentMaxClimb / ch), kMaxAgentVoxels),
             checkVoxels("agentRadius / cellSize", std::ceil(s.agentRadius / cs), kMaxAgentVoxels),
             checkVoxels("edgeMaxLength / cellSize", s.edgeMaxLength / cs, kMaxDerivedVoxels),
             checkVoxels("regionMergeArea / cellSize^2", s.regionMergeArea / (cs * cs), kMaxDerivedVoxels),
             checkVoxels("regionMinArea / cellSize^2", s.regionMinArea / (cs * cs), kMaxDerivedVoxels),
         }) {
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

// The smallest power of two not below v: 35 gives 64, while 64 stays 64 and 1 stays 1. The tile
// limit keeps v small enough that the shift cannot overflow.
int nextPow2(int v) {
    int p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

// 64 gives 6 and 1 gives 0. The result is exact here because the caller passes a power of two.
int log2Floor(int v) {
    int bits = 0;
    while ((v >>= 1) != 0) {
        ++bits;
    }
    return bits;
}

// Everything shared by the tiles of one build.
struct Build {
    explicit Build(const NavBuildSettings& s) : settings(s) {}

    // A reference to the caller's settings, which must outlive this object. It is a local of
    // buildNavMesh, so they do.
    const NavBuildSettings& settings;
    rcConfig config{};
    std::vector<float> vertices;
    // Three vertex indices a triangle. They are checked against the vertex count before they get
    // here, so later code uses them unchecked.
    std::vector<int> triangles;
    // One area for each triangle, in the same order as triangles.
    std::vector<unsigned char> areas;
    float tileWidth = 0.0f;
    int tilesX = 0;
    int tilesZ = 0;
    // Triangles overlapping each tile, tile by tile: tileTriangles[tileStart[t] .. tileStart[t + 1]).
    std::vector<int> tileStart;
    std::vector<int> tileTriangles;
    // Created with logging and timers off. Failures are told by the strings buildTile returns
    // instead.
    rcContext context{false};
    // Reused by every tile.
    std::vector<int> localTriangles;
    std::vector<unsigned char> localAreas;
};

std::size_t tileIndex(const Build& b, int x, int z) {
    // Row by row along x: with 7 tiles in x, tile (2, 3) has index 3 * 7 + 2 = 23.
    return static_cast<std::size_t>(z) * static_cast<std::size_t>(b.tilesX) + static_cast<std::size_t>(x);
}

// Marks triangles walkable by the angle between their plane and the horizontal, so that a floor is
// walkable whichever way it is wound.
void markWalkable(Build& b) {
    // At a slope limit of 45 this is about 0.707. A ramp of 30 degrees has an upward part of 0.866
    // and passes; one of 60 has 0.5 and does not.
    const float minUp = std::cos(glm::radians(b.settings.agentMaxSlope));
    const std::size_t count = b.triangles.size() / 3;
    b.areas.assign(count, RC_NULL_AREA);
    for (std::size_t t = 0; t < count; ++t) {
        const float* v0 = &b.vertices[static_cast<std::size_t>(b.triangles[t * 3]) * 3];
        const float* v1 = &b.vertices[static_cast<std::size_t>(b.triangles[t * 3 + 1]) * 3];
        const float* v2 = &b.vertices[static_cast<std::size_t>(b.triangles[t * 3 + 2]) * 3];
        const Vec3 a{v0[0], v0[1], v0[2]};
        const Vec3 normal = glm::cross(Vec3{v1[0], v1[1], v1[2]} - a, Vec3{v2[0], v2[1], v2[2]} - a);
        const float length = glm::length(normal);
        // The length test comes first, since a triangle without area has a zero normal and would
        // divide by zero. Such a triangle stays unwalkable.
        if (length > 1e-12f && std::abs(normal.y) / length > minUp) {
            b.areas[t] = RC_WALKABLE_AREA;
        }
    }
}

// Buckets triangles by the tiles their bounds (grown by the tile border) overlap.
void bucketTriangles(Build& b) {
    const std::size_t count = b.triangles.size() / 3;
    // The same border buildTile adds around a tile, so a triangle lands in each tile whose grown
    // grid its bounds reach.
    const float border = static_cast<float>(b.config.borderSize) * b.config.cs;
    // Used by both passes below. They must agree exactly, or the second would write outside the
    // slots the first one counted.
    const auto tileRange = [&](std::size_t t, int& x0, int& z0, int& x1, int& z1) {
        float minX = kInfinity, minZ = kInfinity, maxX = -kInfinity, maxZ = -kInfinity;
        for (int k = 0; k < 3; ++k) {
            const float* v = &b.vertices[static_cast<std::size_t>(b.triangles[t * 3 + k]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // The clamp is needed because the border pushes bounds past the map's edge. With tiles 10
        // wide, three in a row and the origin at 0, -1 gives -1 and becomes 0, while 34 gives 3
        // and becomes 2.
        const auto cell = [&](float coord, float origin, int tiles) {
            return std::clamp(static_cast<int>(std::floor((coord - origin) / b.tileWidth)), 0, tiles - 1);
        };
        x0 = cell(minX - border, b.config.bmin[0], b.tilesX);
        x1 = cell(maxX + border, b.config.bmin[0], b.tilesX);
        z0 = cell(minZ - border, b.config.bmin[2], b.tilesZ);
        z1 = cell(maxZ + border, b.config.bmin[2], b.tilesZ);
    };
    const std::size_t tiles = static_cast<std::size_t>(b.tilesX) * static_cast<std::size_t>(b.tilesZ);
    std::vector<int> counts(tiles + 1, 0);
    for (std::size_t t = 0; t < count; ++t) {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        tileRange(t, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Counted one place further on, so that the running sum turns counts into start
                // offsets. Tiles with 2, 0 and 3 triangles give 0, 2, 0, 3 and then 0, 2, 2, 5.
                ++counts[tileIndex(b, x, z) + 1];
            }
        }
    }
    for (std::size_t i = 1; i <= tiles; ++i) {
        counts[i] += counts[i - 1];
    }
    // Copied before the next pass, which uses counts as write positions and moves them on.
    b.tileStart = counts;
    b.tileTriangles.assign(static_cast<std::size_t>(counts[tiles]), 0);
    for (std::size_t t = 0; t < count; ++t) {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        tileRange(t, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Each write advances that tile's position, so its triangles end up side by side
                // in ascending order.
                b.tileTriangles[static_cast<std::size_t>(counts[tileIndex(b, x, z)]++)] = static_cast<int>(t);
            }
        }
    }
}

// Only the watershed method needs the distance field built first, and the layers method takes no
// merge area.
bool buildRegions(NavPartition partition, rcContext* ctx, const rcConfig& cfg, rcCompactHeightfield& compact) {
    switch (partition) {
    case NavPartition::watershed:
        return rcBuildDistanceField(ctx, compact) &&
               rcBuildRegions(ctx, compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::monotone:
        return rcBuildRegionsMonotone(ctx, compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::layers:
        return rcBuildLayerRegions(ctx, compact, cfg.borderSize, cfg.minRegionArea);
    }
    // Reached for a value outside the enum. buildTile reports it as a failure to build the
    // regions.
    return false;
}

// Builds one tile's Detour data. An empty result with no error means the tile has nothing walkable.
std::string buildTile(Build& b, int tileX, int tileZ, TileData& out) {
    const std::size_t tile = tileIndex(b, tileX, tileZ);
    const int first = b.tileStart[tile];
    const int last = b.tileStart[tile + 1];
    b.localTriangles.clear();
    b.localAreas.clear();
    for (int i = first; i < last; ++i) {
        const auto t = static_cast<std::size_t>(b.tileTriangles[static_cast<std::size_t>(i)]);
        // The copied indices still refer to the whole map's vertices, so the full vertex array
        // goes to the rasterizer with them.
        b.localTriangles.insert(b.localTriangles.end(), b.triangles.begin() + static_cast<std::ptrdiff_t>(t * 3),
                                b.triangles.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
        // Steep triangles are copied along with their null area, because they still block the
        // space they fill.
        b.localAreas.push_back(b.areas[t]);
    }
    if (std::none_of(b.localAreas.begin(), b.localAreas.end(), [](unsigned char a) { return a != RC_NULL_AREA; })) {
        return {};
    }

    // A copy whose x and z bounds are narrowed to this tile. The y bounds stay those of the whole
    // map, so voxel layers line up from tile to tile.
    rcConfig cfg = b.config;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // With the origin at 0, tiles 10 wide and a border of 1, tile 1 covers 9 to 21.
    cfg.bmin[0] = b.config.bmin[0] + static_cast<float>(tileX) * b.tileWidth - border;
    cfg.bmin[2] = b.config.bmin[2] + static_cast<float>(tileZ) * b.tileWidth - border;
    cfg.bmax[0] = b.config.bmin[0] + static_cast<float>(tileX + 1) * b.tileWidth + border;
    cfg.bmax[2] = b.config.bmin[2] + static_cast<float>(tileZ + 1) * b.tileWidth + border;
    rcContext* ctx = &b.context;
    const std::string where = fmt::format("tile ({}, {})", tileX, tileZ);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return "could not allocate the voxel grid of " + where;
    }
    if (!rcRasterizeTriangles(ctx, b.vertices.data(), static_cast<int>(b.vertices.size() / 3), b.localTriangles.data(),
                              b.localAreas.data(), static_cast<int>(b.localAreas.size()), *solid, cfg.walkableClimb)) {
        return "could not rasterize the triangles of " + where;
    }
    // Must come first: it makes spans walkable again, while the two filters after it take
    // walkability away. Run later, it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *solid);
    // The ledge filter reads only the shape of neighbouring spans, so running it after the height
    // filter gives the same result while it visits fewer spans (undersides of floors drop out first).
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return "could not build the compact voxel grid of " + where;
    }
    // The compact grid holds all that later steps need, so the larger one is freed early to keep
    // peak memory down.
    solid.reset();
    // A radius of 0 voxels leaves nothing to erode, so the step is skipped.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(ctx, cfg.walkableRadius, *compact)) {
        return "could not erode the walkable area of " + where;
    }
    if (!buildRegions(b.settings.partition, ctx, cfg, *compact)) {
        return "could not build the regions of " + where;
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return "could not trace the contours of " + where;
    }
    // Not an error: erosion, the filters or the region size limit can leave a tile with walkable
    // triangles but no surface.
    if (contours->nconts == 0) {
        return {};
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return "could not build the polygons of " + where;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return "could not build the height detail of " + where;
    }
    if (polys->npolys == 0) {
        return {};
    }
    // Recast lifts the height detail a voxel above the voxel tops; put it back on them.
    for (int i = 0; i < detail->nverts; ++i) {
        // Vertices are stored as x, y, z, so the offset of 1 picks the height.
        detail->verts[i * 3 + 1] -= cfg.ch;
    }
    // Detour refuses this many vertices as well. Testing here gives a message that names the
    // setting to change.
    if (polys->nverts >= 0xffff) {
        return "too many vertices in " + where + "; lower tileSize";
    }
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in metres, so they come from the settings and not from the voxel
    // counts in cfg.
    params.walkableHeight = b.settings.agentHeight;
    params.walkableRadius = b.settings.agentRadius;
    params.walkableClimb = b.settings.agentMaxClimb;
    params.tileX = tileX;
    // Detour's tile grid is flat, and its y is the world's z.
    params.tileY = tileZ;
    params.tileLayer = 0;
    // Taken from the polygon mesh, because Recast has already removed the border from these
    // bounds. Those in cfg still include it.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour allocates the buffer here. On the earlier empty returns out.data stays null, which is
    // how the caller recognises an empty tile.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        return "could not create the Detour data of " + where;
    }
    return {};
}

} // namespace

NavBuildResult buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings) {
    // Comes before anything else, since the divisions and int conversions below rely on checked
    // settings.
    if (std::string problem = checkSettings(settings); !problem.empty()) {
        return NavBuildResult(std::move(problem));
    }
    if (geometry.indices.size() % 3 != 0) {
        return NavBuildResult(std::string("index count is not a multiple of 3"));
    }
    if (geometry.empty()) {
        return NavBuildResult(std::string(kNoWalkableGeometry));
    }

    Build b(settings);
    b.vertices.reserve(geometry.vertices.size() * 3);
    for (const Vec3& v : geometry.vertices) {
        // A NaN or infinite coordinate would spoil the bounds and, through them, the whole tile
        // grid.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return NavBuildResult(std::string("a vertex is not finite"));
        }
        b.vertices.insert(b.vertices.end(), {v.x, v.y, v.z});
    }
    b.triangles.reserve(geometry.indices.size());
    for (const std::uint32_t index : geometry.indices) {
        // This check is what lets markWalkable and bucketTriangles index the vertices directly.
        if (index >= geometry.vertices.size()) {
            return NavBuildResult(
                fmt::format("index {} out of range: there are {} vertices", index, geometry.vertices.size()));
        }
        b.triangles.push_back(static_cast<int>(index));
    }
    markWalkable(b);
    if (std::none_of(b.areas.begin(), b.areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; })) {
        return NavBuildResult(std::string(kNoWalkableGeometry));
    }

    rcConfig& cfg = b.config;
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the mesh does not promise more than the
    // agent can do. With 0.5 cells high, a height of 1.75 becomes 4 voxels and a climb of 0.75
    // becomes 1. With 0.25 cells wide, a radius of 0.6 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError / cfg.cs;
    // Square metres become a number of cells: 2 with a cell of 0.25 gives 2 / 0.0625 = 32.
    cfg.minRegionArea = static_cast<int>(settings.regionMinArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.regionMergeArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = settings.vertsPerPoly;
    cfg.tileSize = settings.tileSize;
    // The border lets a tile see the obstacles just outside it, so that neighbouring tiles agree on their seam.
    cfg.borderSize = cfg.walkableRadius + 3;
    // A border on both sides: a tileSize of 64 and a radius of 3 voxels give a border of 6 and a
    // width of 76.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = settings.detailSampleDistance;
    cfg.detailSampleMaxError = settings.detailSampleMaxError;
    rcCalcBounds(b.vertices.data(), static_cast<int>(geometry.vertices.size()), cfg.bmin, cfg.bmax);
    // Recast rounds voxel tops up, and float error pushes a surface lying exactly on a voxel boundary
    // a whole voxel higher. Putting the boundaries a hair below every multiple of cellHeight keeps
    // floors at round heights (y = 0 above all) where they are, instead of a voxel above them.
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / cfg.ch) - 1.0f + 0.001f) * cfg.ch;

    b.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    // The tile grid in 64-bit arithmetic: a huge map must be refused here, before anything is
    // allocated for it, not overflow an int on the way.
    const auto tilesAlong = [&](int axis) {
        // A map 100 long with cells of 0.25 has 400 cells. At 64 a tile that is 6.25, rounded up
        // to 7 tiles.
        const double cells = std::ceil((static_cast<double>(cfg.bmax[axis]) - cfg.bmin[axis]) / cfg.cs);
        return std::max(1.0, std::ceil(cells / cfg.tileSize));
    };
    const double tilesX = tilesAlong(0);
    const double tilesZ = tilesAlong(2);
    constexpr double kMaxTiles = 1 << kMaxTileBits;
    if (tilesX * tilesZ > kMaxTiles) {
        return NavBuildResult(
            fmt::format("the map ({:.0f} m x {:.0f} m) needs {:.0f} x {:.0f} tiles, more than the {:.0f} "
                        "a mesh can hold; raise tileSize or cellSize",
                        cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], tilesX, tilesZ, kMaxTiles));
    }
    b.tilesX = static_cast<int>(tilesX);
    b.tilesZ = static_cast<int>(tilesZ);
    // A grid of 7 x 5 needs 35 tiles, rounded up to 64, so 6 bits. That leaves 16 bits, or 65536
    // polygons a tile.
    const int tileBits = log2Floor(nextPow2(b.tilesX * b.tilesZ));
    // Relies on the bounds, border, tile width and tile counts set above.
    bucketTriangles(b);

    dtNavMeshParams meshParams{};
    // The same origin buildTile measures its tiles from, so Detour finds each tile where its
    // polygons lie.
    rcVcopy(meshParams.orig, cfg.bmin);
    meshParams.tileWidth = b.tileWidth;
    meshParams.tileHeight = b.tileWidth;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (kRefBits - tileBits);
    std::shared_ptr<dtNavMesh> mesh(dtAllocNavMesh(), detail::DetourDeleter{});
    if (!mesh || dtStatusFailed(mesh->init(&meshParams))) {
        return NavBuildResult(std::string("could not allocate the navigation mesh"));
    }

    int tilesAdded = 0;
    for (int z = 0; z < b.tilesZ; ++z) {
        for (int x = 0; x < b.tilesX; ++x) {
            TileData tile;
            // One failed tile gives up the whole mesh rather than leaving a hole in it.
            if (std::string problem = buildTile(b, x, z, tile); !problem.empty()) {
                return NavBuildResult(std::move(problem));
            }
            if (tile.data == nullptr) {
                continue;
            }
            // Holds the buffer while addTile may still fail. On success the flag passed there
            // makes the mesh the owner, so release must follow or the buffer would be freed twice.
            std::unique_ptr<unsigned char, TileDataDeleter> owned(tile.data);
            if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                return NavBuildResult(fmt::format("could not add tile ({}, {}) to the navigation mesh", x, z));
            }
            static_cast<void>(owned.release()); // the mesh frees it now
            ++tilesAdded;
        }
    }
    // Walkable triangles went in but no tile kept a surface, so the caller gets the same message
    // as for geometry without any.
    if (tilesAdded == 0) {
        return NavBuildResult(std::string(kNoWalkableGeometry));
    }

    NavMesh::QueryPtr query(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh, so the mesh has to outlive it. Both move into
    // the same NavMesh below.
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        return NavBuildResult(std::string("could not allocate the navigation mesh query"));
    }
    NavMesh result(std::move(mesh), std::move(query), settings);
    log::debug("nav: built {} tiles, {} polygons from {} triangles", result.tileCount(), result.polygonCount(),
               geometry.triangleCount());
    return NavBuildResult(std::move(result));
}

} // namespace platform::nav
