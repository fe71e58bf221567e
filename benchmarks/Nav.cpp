// Navigation: building a 100 m map and stepping a crowd walking across it.

#include "platform/core/Random.hpp"
#include "platform/nav/NavBuild.hpp"
#include "platform/nav/NavCrowd.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using platform::Random;
using platform::Vec3;
using namespace platform::nav;

constexpr float kHalfMap = 50.0f;
constexpr float kDt = 1.0f / 60.0f;

// A 100 m x 100 m ground with `boxes` props: crates, pillars and low walls, some turned, a few low
// enough to step onto. The same seed gives the same map.
NavGeometry makeMap(int boxes) {
    NavGeometry geometry;
    geometry.addBox({0.0f, -0.5f, 0.0f}, {kHalfMap, 0.5f, kHalfMap});
    Random random(42);
    for (int i = 0; i < boxes; ++i) {
        const Vec3 half{random.rangeClosed(0.3f, 2.0f), random.rangeClosed(0.2f, 1.5f), random.rangeClosed(0.3f, 2.0f)};
        const Vec3 centre{random.rangeClosed(-kHalfMap + 3.0f, kHalfMap - 3.0f), half.y,
                          random.rangeClosed(-kHalfMap + 3.0f, kHalfMap - 3.0f)};
        const float yaw = random.value01() < 0.5f ? 0.0f : random.angle360();
        geometry.addBox(centre, half, platform::fromEuler(0.0f, yaw, 0.0f));
    }
    return geometry;
}

NavMesh buildOrThrow(const NavGeometry& geometry) {
    NavBuildResult result = buildNavMesh(geometry);
    if (!result) {
        throw std::runtime_error(result.error());
    }
    return std::move(result.mesh());
}

void BM_Nav_Build(benchmark::State& state) { // NOLINT(readability-identifier-naming): benchmark names
    const NavGeometry geometry = makeMap(static_cast<int>(state.range(0)));
    int polygons = 0;
    for (auto _ : state) {
        NavBuildResult result = buildNavMesh(geometry);
        if (!result) {
            state.SkipWithError(result.error().c_str());
            return;
        }
        polygons = result.mesh().polygonCount();
        benchmark::DoNotOptimize(polygons);
    }
    state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_Nav_Build)->Arg(300)->Unit(benchmark::kMillisecond);

// Random mesh points, each one a feet position an agent can stand on.
Vec3 randomPoint(const NavMesh& mesh, Random& random) {
    for (;;) {
        const Vec3 p{random.rangeClosed(-kHalfMap, kHalfMap), 0.0f, random.rangeClosed(-kHalfMap, kHalfMap)};
        if (const std::optional<Vec3> onMesh = mesh.samplePosition(p, 0.5f)) {
            return *onMesh;
        }
    }
}

// One crowd step with every agent walking: an agent that arrives is sent somewhere else at once,
// so path planning is part of the measured work as it is in the game.
void BM_Nav_CrowdUpdate(benchmark::State& state) { // NOLINT(readability-identifier-naming)
    static const NavMesh mesh = buildOrThrow(makeMap(300));
    const int agents = static_cast<int>(state.range(0));
    NavCrowd crowd(mesh, NavCrowdSettings{agents, 1.0f});
    Random random(7);
    std::vector<AgentId> ids;
    ids.reserve(static_cast<std::size_t>(agents));
    for (int i = 0; i < agents; ++i) {
        ids.push_back(crowd.addAgent(randomPoint(mesh, random)));
        crowd.setDestination(ids.back(), randomPoint(mesh, random));
    }
    for (int i = 0; i < 60; ++i) {
        crowd.update(kDt);
    }
    std::vector<Vec3> destinations(256);
    for (Vec3& destination : destinations) {
        destination = randomPoint(mesh, random);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        crowd.update(kDt);
        for (const AgentId id : ids) {
            if (!crowd.hasPath(id) && crowd.remainingDistance(id) < 1.0f) {
                crowd.setDestination(id, destinations[next++ % destinations.size()]);
            }
        }
    }
    int walking = 0;
    for (const AgentId id : ids) {
        walking += crowd.hasPath(id) ? 1 : 0;
    }
    state.counters["walking"] = walking;
}
// A fixed number of frames, so that every run measures the same 30 s of walking.
BENCHMARK(BM_Nav_CrowdUpdate)->Arg(50)->Iterations(1800)->Unit(benchmark::kMicrosecond);

} // namespace
