// Queries through our physics world beside the same queries made straight on Bullet, on the same
// scene of boxes: the Bullet figures are the bar ours are held to.

#include "platform/core/Random.hpp"
#include "platform/physics/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace {

using namespace platform;
using namespace platform::physics;

// Queries hold unit directions, so this is the true length in metres of each ray and sweep.
constexpr float kRayLength = 20.0f;
constexpr float kSweepRadius = 0.3f;
// The benchmarks cycle through this many prepared queries, so drawing random numbers stays out of
// the timed loop.
constexpr int kQueryCount = 1024;

struct Box {
    Vec3 position;
    Quat rotation;
    // Full edge lengths, not half extents; BulletScene halves them for Bullet.
    Vec3 size;
};

struct Query {
    Vec3 origin;
    Vec3 direction;
};

// Boxes of 0.5 to 2 m, turned about up, scattered through a 60 x 12 x 60 m room.
std::vector<Box> scatterBoxes(int count) {
    // The fixed seed gives our world and the Bullet scene identical boxes. The draws sit in braced
    // lists, which C++ evaluates left to right, so reordering them changes the scene.
    Random random(7);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        boxes.push_back({{random.rangeClosed(-30, 30), random.rangeClosed(0, 12), random.rangeClosed(-30, 30)},
                         angleAxis(random.angle360(), kWorldUp),
                         {random.rangeClosed(0.5f, 2), random.rangeClosed(0.5f, 2), random.rangeClosed(0.5f, 2)}});
    }
    return boxes;
}

std::vector<Query> scatterQueries() {
    // Seeded apart from the boxes, and fixed, so each benchmark asks the same questions in the
    // same order.
    Random random(11);
    std::vector<Query> queries;
    for (int i = 0; i < kQueryCount; ++i) {
        // The vertical part is kept small beside the horizontal range, so that rays tend to run
        // along the room rather than straight into its floor or ceiling.
        const Vec3 direction{random.rangeClosed(-1, 1), random.rangeClosed(-0.3f, 0.3f), random.rangeClosed(-1, 1)};
        // A draw too short to normalize comes back as zero and is replaced by the forward axis,
        // since a query needs a direction.
        queries.push_back({{random.rangeClosed(-30, 30), random.rangeClosed(0, 12), random.rangeClosed(-30, 30)},
                           normalizeSafe(direction) == Vec3{0.0f} ? kWorldForward : normalizeSafe(direction)});
    }
    return queries;
}

// Builds one collider per box from the same list BulletScene takes. The returned ids are dropped
// because the queries only need the colliders to exist.
std::unique_ptr<PhysicsWorld> ourWorld(const std::vector<Box>& boxes) {
    auto world = makePhysicsWorld();
    for (const Box& box : boxes) {
        ColliderDesc desc;
        desc.shape = BoxShape{{}, box.size};
        desc.pose = {box.position, box.rotation};
        (void)world->createCollider(desc);
    }
    return world;
}

// The same scene as a bare Bullet collision world.
struct BulletScene {
    // Member order matters: the dispatcher points at the configuration, and the world at the
    // dispatcher, broadphase and configuration, so each must be built before its user and
    // destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Bullet keeps raw pointers to shapes and objects, so these vectors own them. Holding them
    // through unique_ptr keeps their addresses fixed while the vectors grow.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit BulletScene(const std::vector<Box>& boxes) {
        for (const Box& box : boxes) {
            // btBoxShape takes half extents: a box 2 m wide is passed as 1.
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(box.size.x * 0.5f, box.size.y * 0.5f, box.size.z * 0.5f)));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            // Set before the object is added, because Bullet computes its broadphase bounds from
            // the transform at that moment.
            object->setWorldTransform(
                btTransform(btQuaternion(box.rotation.x, box.rotation.y, box.rotation.z, box.rotation.w),
                            btVector3(box.position.x, box.position.y, box.position.z)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
    }
    // The objects vector is declared after the world and so is destroyed first. Removing the
    // objects here keeps the world's own destructor from reaching freed ones.
    ~BulletScene() {
        for (auto& object : objects) {
            world.removeCollisionObject(object.get());
        }
    }
    // The world holds the addresses of sibling members, so a scene has to stay where it was built.
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;
};

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}

void BM_Physics_Raycast(benchmark::State& state) {
    const auto world = ourWorld(scatterBoxes(static_cast<int>(state.range(0))));
    const std::vector<Query> queries = scatterQueries();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        // Wraps round to the first query after the last, however many iterations the library
        // chooses to run.
        const Query& q = queries[i++ % queries.size()];
        const auto hit = world->raycast(q.origin, q.direction, kRayLength);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    // The share of queries that hit something. Compare it with the Bullet benchmark's figure: a
    // clear difference would mean the two are not doing the same work.
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_Raycast)->Arg(1000);

void BM_Physics_BulletRayTest(benchmark::State& state) {
    BulletScene scene(scatterBoxes(static_cast<int>(state.range(0))));
    const std::vector<Query> queries = scatterQueries();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        const btVector3 from = toBt(q.origin);
        // Bullet takes two end points instead of a direction and length: from (0, 6, 0) along (0,
        // 0, 1) the ray ends at (0, 6, 20).
        const btVector3 to = toBt(q.origin + q.direction * kRayLength);
        // Made anew for each query, as it remembers the closest hit so far and would carry that
        // into the next ray.
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        scene.world.rayTest(from, to, result);
        hits += result.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(result.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
// Keep the box count equal to the one in BM_Physics_Raycast, or the two times cannot be compared.
BENCHMARK(BM_Physics_BulletRayTest)->Arg(1000);

void BM_Physics_SphereCast(benchmark::State& state) {
    const auto world = ourWorld(scatterBoxes(static_cast<int>(state.range(0))));
    const std::vector<Query> queries = scatterQueries();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        const auto hit = world->sphereCast(q.origin, kSweepRadius, q.direction, kRayLength);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_SphereCast)->Arg(1000);

void BM_Physics_BulletSweep(benchmark::State& state) {
    BulletScene scene(scatterBoxes(static_cast<int>(state.range(0))));
    const std::vector<Query> queries = scatterQueries();
    // One shape serves all sweeps, so its construction is not timed.
    btSphereShape sphere(kSweepRadius);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        const btVector3 from = toBt(q.origin);
        const btVector3 to = toBt(q.origin + q.direction * kRayLength);
        btCollisionWorld::ClosestConvexResultCallback result(from, to);
        // Both rotations are the identity, since turning a sphere changes nothing.
        scene.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), result);
        hits += result.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(result.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_BulletSweep)->Arg(1000);

// `results` boxes around the query point, inside a scene of 1,000 boxes.
void BM_Physics_OverlapSphere(benchmark::State& state) {
    const int results = static_cast<int>(state.range(0));
    // The scattered boxes make up the rest of the 1,000: 980 of them when 20 results are wanted.
    std::vector<Box> boxes = scatterBoxes(1000 - results);
    for (Box& box : boxes) {
        // Centres end up at 20 m or higher and no box reaches more than 1 m below its centre,
        // while the query sphere's top is at 2 m.
        box.position.y += 20.0f; // clear of the cluster below
    }
    for (int i = 0; i < results; ++i) {
        const Quat turn = angleAxis(360.0f * static_cast<float>(i) / static_cast<float>(results), kWorldUp);
        // The cluster is a ring of half-metre boxes 1.5 m from the axis, at heights -1, 0 and 1 in
        // turn. With 20 results they stand 18 degrees apart. Even the high and low ones have their
        // centres about 1.8 m from the origin, inside the 2 m sphere, so each one must be found.
        boxes.push_back({rotate(turn, Vec3{1.5f, static_cast<float>(i % 3) - 1.0f, 0.0f}), turn, Vec3{0.5f}});
    }
    const auto world = ourWorld(boxes);
    std::vector<ColliderId> found;
    world->overlapSphere(Vec3{0.0f}, 2.0f, LayerMask::all(), QueryTriggers::hit, found);
    // Checked once before timing, so a change to the layout or the query stops the benchmark
    // instead of silently measuring a different amount of work.
    if (static_cast<int>(found.size()) != results) {
        state.SkipWithError("the scene does not give the expected number of results");
        return;
    }
    for (auto _ : state) {
        world->overlapSphere(Vec3{0.0f}, 2.0f, LayerMask::all(), QueryTriggers::hit, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["results"] = static_cast<double>(found.size());
}
BENCHMARK(BM_Physics_OverlapSphere)->Arg(20);

} // namespace
