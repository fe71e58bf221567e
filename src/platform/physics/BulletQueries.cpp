// Queries: rays, sweeps and overlaps against the colliders, with exact shape tests.

#include "platform/physics/BulletPhysicsWorld.hpp"
#include "platform/physics/ShapeQueries.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace platform::physics::bullet {

// --- Queries -----------------------------------------------------------------------------------

namespace {

// Collects whether a closest-points query found the sphere touching the shape.
class TouchResult final : public btManifoldResult {
public:
    using btManifoldResult::btManifoldResult;
    // The depth is Bullet's signed distance, negative when the surfaces overlap, and an algorithm
    // may report several points, some of them still apart. One point at or below zero is enough
    // and later ones cannot undo it: depths 0.02 and then -0.01 give touched. The base version is
    // not called, because it stores points in a contact manifold and this query has none.
    void addContactPoint(const btVector3& /*normal*/, const btVector3& /*point*/, btScalar depth) override {
        mTouched = mTouched || depth <= 0.0f;
    }
    bool touched() const { return mTouched; }

private:
    bool mTouched = false;
};

// The nearest hit of one Bullet ray or sweep against one collider's shape.
struct NearestShapeHit {
    bool found = false;
    btScalar fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    // Filled by sweeps alone. A ray leaves it at zero, since RayQuery works out the point from the
    // distance.
    btVector3 point{0, 0, 0};
};

// Keeps the nearest hit while Bullet walks the triangles or hull of one mesh collider. The
// transform is needed to turn normals that arrive in the shape's frame into world normals.
class ShapeRayResult final : public btCollisionWorld::RayResultCallback {
public:
    ShapeRayResult(const btTransform& shapeTransform, btScalar maxFraction) : mShapeTransform(shapeTransform) {
        // Bullet drops candidates beyond this fraction, so starting below 1 limits the search to
        // what can still matter to the whole query.
        m_closestHitFraction = maxFraction;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Lowering the limit makes each further accepted hit nearer than the last, so overwriting
        // the stored hit is enough to end with the nearest one.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit.found = true;
        hit.fraction = result.m_hitFraction;
        hit.normal =
            normalInWorldSpace ? result.m_hitNormalLocal : mShapeTransform.getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    NearestShapeHit hit;

private:
    btTransform mShapeTransform;
};

// The counterpart of ShapeRayResult for a swept sphere, with the same narrowing of the closest
// fraction after each hit.
class ShapeSweepResult final : public btCollisionWorld::ConvexResultCallback {
public:
    ShapeSweepResult(const btTransform& shapeTransform, btScalar maxFraction) : mShapeTransform(shapeTransform) {
        m_closestHitFraction = maxFraction;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        hit.found = true;
        hit.fraction = result.m_hitFraction;
        hit.normal =
            normalInWorldSpace ? result.m_hitNormalLocal : mShapeTransform.getBasis() * result.m_hitNormalLocal;
        // Kept exactly as Bullet hands it over, with no shape transform applied. SweepQuery passes
        // it on as a world position.
        hit.point = result.m_hitPointLocal;
        return result.m_hitFraction;
    }
    NearestShapeHit hit;

private:
    btTransform mShapeTransform;
};

// After makeRay succeeds, the direction has unit length and the length lies between 0 and
// kMaxQueryDistance, so a distance along the ray is also a world distance.
struct QueryRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    float length = 0.0f;
};

// Normalises a query's direction and clamps its length; false when the query can find nothing.
bool makeRay(Vec3 origin, Vec3 direction, float maxDistance, QueryRay& ray) {
    const float length = magnitude(direction);
    // The negated comparisons also reject NaN, which fails every ordered comparison. An infinite
    // maxDistance passes, because it is clamped below.
    if (!isFinite(origin) || !(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) {
        return false;
    }
    ray.origin = origin;
    // Only the direction is normalised; maxDistance is taken in world units. A direction of (0, 3,
    // 4) has length 5 and becomes (0, 0.6, 0.8), and a maxDistance of 10 stays 10.
    ray.direction = direction / length;
    ray.length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

// Equal distances are ordered by collider index and then generation, so the result does not depend
// on the order in which the broadphase visits colliders.
bool hitLess(const Hit& x, const Hit& y) {
    return std::tie(x.distance, x.collider.index, x.collider.generation) <
           std::tie(y.distance, y.collider.index, y.collider.generation);
}

// Bullet's tree traversal reads these fields from the callback, so they must be set before rayTest
// runs. For direction (0.6, 0, -0.8) the inverse is about (1.67, BT_LARGE_FLOAT, -1.25) and the
// signs are 0, 0, 1. The large value stands in for a division by zero on an axis the ray does not
// move along.
void prepareRayCallback(btBroadphaseRayCallback& callback, const QueryRay& ray) {
    const Vec3 d = ray.direction;
    const auto inverse = [](float v) { return v == 0.0f ? BT_LARGE_FLOAT : 1.0f / v; };
    callback.m_rayDirectionInverse = btVector3(inverse(d.x), inverse(d.y), inverse(d.z));
    callback.m_signs[0] = callback.m_rayDirectionInverse[0] < 0.0f;
    callback.m_signs[1] = callback.m_rayDirectionInverse[1] < 0.0f;
    callback.m_signs[2] = callback.m_rayDirectionInverse[2] < 0.0f;
    // The direction has unit length, so this limit is a plain distance. It is not lowered as hits
    // come in; HitCollector::reach does the narrowing for each shape test.
    callback.m_lambda_max = ray.length;
}

// Collects hits of one query: the nearest only, or the nearest per collider for all of them.
class HitCollector {
public:
    // The vector is dereferenced only when nearestOnly is false, so nearest-only callers may pass
    // null. Otherwise it must outlive the collector.
    HitCollector(bool nearestOnly, float length, std::vector<Hit>* all)
        : mNearestOnly(nearestOnly), mLength(length), mAll(all) {}

    // How far a hit can still matter.
    float reach() const { return mNearestOnly && mNearest ? mNearest->distance : mLength; }
    void add(const Hit& hit) {
        if (!mNearestOnly) {
            mAll->push_back(hit);
        } else if (!mNearest || hitLess(hit, *mNearest)) {
            // Of two hits at distance 3 with collider indices 7 and 2, index 2 is kept whichever
            // was added first.
            mNearest = hit;
        }
    }
    const std::optional<Hit>& nearest() const { return mNearest; }

private:
    bool mNearestOnly;
    float mLength;
    std::vector<Hit>* mAll;
    std::optional<Hit> mNearest;
};

} // namespace

// Exact ray test behind the broadphase. Bullet calls process for each proxy whose bounds the ray
// may cross, test filters and intersects the colliders of that object one by one, and the hits go
// to the shared HitCollector.
class BulletPhysicsWorld::RayQuery final : public btBroadphaseRayCallback {
public:
    RayQuery(const BulletPhysicsWorld& world, const QueryRay& ray, LayerMask mask, QueryTriggers triggers,
             HitCollector& hits)
        : mWorld(world), mRay(ray), mMask(mask), mTriggers(triggers), mHits(hits) {
        prepareRayCallback(*this, ray);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        mWorld.forEachCollider(object, [&](std::uint32_t slot) { test(object, slot); });
        return true;
    }

private:
    void test(const btCollisionObject* object, std::uint32_t slot) {
        const ColliderRecord& c = mWorld.mColliders[slot];
        // Layer and trigger flag are read per collider and not per Bullet object, and come first
        // so that filtered colliders cost no shape test.
        if (!mMask.contains(c.layer) || (c.isTrigger && mTriggers == QueryTriggers::ignore)) {
            return;
        }
        // Read anew for each collider, because in a nearest-only query an earlier hit shortens it.
        const float reach = mHits.reach();
        const btTransform xf = mWorld.shapeTransform(c);
        const btMatrix3x3& basis = xf.getBasis();
        // The basis is a pure rotation, so its transpose is its inverse. Rotation and translation
        // keep lengths, so a local distance is valid in the world too. For an unrotated box at (5,
        // 0, 0) with half extents 1, a ray from the world origin along x starts at (-5, 0, 0)
        // locally and hits at distance 4.
        const Vec3 origin = fromBullet(basis.transpose() * (toBullet(mRay.origin) - xf.getOrigin()));
        const Vec3 direction = fromBullet(basis.transpose() * toBullet(mRay.direction));
        std::optional<LocalHit> local;
        switch (c.primitive) {
        case Primitive::box:
            local = rayBox(origin, direction, reach, c.halfExtents);
            break;
        case Primitive::sphere:
            local = raySphere(origin, direction, reach, c.radius);
            break;
        case Primitive::capsule:
            local = rayCapsule(origin, direction, reach, c.radius, c.halfSegment, c.axis);
            break;
        case Primitive::mesh: {
            const btTransform from(btQuaternion::getIdentity(), toBullet(mRay.origin));
            const btTransform to(btQuaternion::getIdentity(), toBullet(mRay.origin + mRay.direction * mRay.length));
            // The ray handed to Bullet spans the full length, so the reach is turned into a
            // fraction of it. With length 100 and reach 25 the search stops at 0.25, and a hit at
            // fraction 0.1 is later reported at distance 10.
            ShapeRayResult result(xf, reach / mRay.length);
            // Bullet's signature wants a mutable object it only reads.
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), c.bulletShape.get(), xf,
                                            result);
            if (result.hit.found) {
                Vec3 normal = glm::normalize(fromBullet(result.hit.normal));
                // A triangle can be hit from either side, so the normal is turned to face back
                // along the ray.
                if (glm::dot(normal, mRay.direction) > 0.0f) {
                    normal = -normal;
                }
                addHit(slot, result.hit.fraction * mRay.length, normal);
            }
            return;
        }
        }
        if (local) {
            // The normal comes back in the shape's frame and needs the rotation alone; the
            // distance needs no conversion.
            addHit(slot, local->distance, fromBullet(basis * toBullet(local->normal)));
        }
    }

    void addHit(std::uint32_t slot, float distance, Vec3 normal) {
        const ColliderRecord& c = mWorld.mColliders[slot];
        mHits.add({mWorld.colliderId(slot), mRay.origin + mRay.direction * distance, normal, distance,
                   mWorld.bodyId(c.body), c.userData});
    }

    const BulletPhysicsWorld& mWorld;
    QueryRay mRay;
    LayerMask mMask;
    QueryTriggers mTriggers;
    HitCollector& mHits;
};

// Moves a sphere along the ray and reports where it first meets each collider. Boxes, spheres and
// capsules are solved as casts in the shape's own frame, while meshes use Bullet's convex sweep
// with the world's shared query sphere.
class BulletPhysicsWorld::SweepQuery final : public btBroadphaseRayCallback {
public:
    SweepQuery(const BulletPhysicsWorld& world, const QueryRay& ray, float radius, LayerMask mask,
               QueryTriggers triggers, HitCollector& hits)
        : mWorld(world), mRay(ray), mRadius(radius), mMask(mask), mTriggers(triggers), mHits(hits),
          mFrom(btQuaternion::getIdentity(), toBullet(ray.origin)),
          mTo(btQuaternion::getIdentity(), toBullet(ray.origin + ray.direction * ray.length)) {
        prepareRayCallback(*this, ray);
        // The sphere belongs to the world and is reused by its queries. It must hold this radius
        // when objectQuerySingle runs; sphereTouches, called in between, sets it to the same
        // value.
        mWorld.mQuerySphere.setUnscaledRadius(radius);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        mWorld.forEachCollider(object, [&](std::uint32_t slot) { test(object, slot); });
        return true;
    }

private:
    void test(const btCollisionObject* object, std::uint32_t slot) {
        const ColliderRecord& c = mWorld.mColliders[slot];
        if (!mMask.contains(c.layer) || (c.isTrigger && mTriggers == QueryTriggers::ignore)) {
            return;
        }
        const btTransform xf = mWorld.shapeTransform(c);
        // A sphere that already touches at the start is settled here as distance 0, with the
        // origin as the point and the reversed direction as the normal, since there is no surface
        // of first contact to take them from.
        if (mWorld.sphereTouches(c, xf, object, mRay.origin, mRadius)) {
            add(slot, 0.0f, mRay.origin, -mRay.direction);
            return;
        }
        const float reach = mHits.reach();
        if (c.primitive != Primitive::mesh) {
            const btMatrix3x3& basis = xf.getBasis();
            const Vec3 origin = fromBullet(basis.transpose() * (toBullet(mRay.origin) - xf.getOrigin()));
            const Vec3 direction = fromBullet(basis.transpose() * toBullet(mRay.direction));
            std::optional<LocalHit> local;
            if (c.primitive == Primitive::box) {
                local = sphereCastBox(origin, direction, reach, mRadius, c.halfExtents);
            } else if (c.primitive == Primitive::sphere) {
                // Sweeping a sphere against a sphere equals casting a ray at one whose radius is
                // the sum of both. With a query radius of 0.5 and a collider of radius 1 centred
                // 10 ahead, the ray meets the radius 1.5 sphere at distance 8.5. The capsule below
                // uses the same idea.
                local = raySphere(origin, direction, reach, c.radius + mRadius);
            } else {
                local = rayCapsule(origin, direction, reach, c.radius + mRadius, c.halfSegment, c.axis);
            }
            if (local) {
                const Vec3 normal = fromBullet(basis * toBullet(local->normal));
                // The distance is how far the sphere's centre has moved, so the contact lies one
                // radius from it against the normal. In the example above the centre stops at 8.5
                // and the point is at 9, on the collider's surface.
                add(slot, local->distance, mRay.origin + mRay.direction * local->distance - normal * mRadius, normal);
            }
            return;
        }
        // As for rays, the reach becomes a fraction of the whole sweep from mFrom to mTo.
        ShapeSweepResult result(xf, reach / mRay.length);
        btCollisionWorld::objectQuerySingle(&mWorld.mQuerySphere, mFrom, mTo, const_cast<btCollisionObject*>(object),
                                            c.bulletShape.get(), xf, result, 0.0f);
        if (result.hit.found) {
            Vec3 normal = normalizeSafe(fromBullet(result.hit.normal));
            if (glm::dot(normal, mRay.direction) > 0.0f) {
                normal = -normal;
            }
            add(slot, result.hit.fraction * mRay.length, fromBullet(result.hit.point), normal);
        }
    }

    void add(std::uint32_t slot, float distance, Vec3 point, Vec3 normal) {
        const ColliderRecord& c = mWorld.mColliders[slot];
        mHits.add({mWorld.colliderId(slot), point, normal, distance, mWorld.bodyId(c.body), c.userData});
    }

    const BulletPhysicsWorld& mWorld;
    QueryRay mRay;
    float mRadius;
    LayerMask mMask;
    QueryTriggers mTriggers;
    HitCollector& mHits;
    btTransform mFrom;
    btTransform mTo;
};

// Collects the ids of colliders touching a sphere. Ids are appended in broadphase order, and
// overlapSphere sorts them afterwards.
class BulletPhysicsWorld::OverlapQuery final : public btBroadphaseAabbCallback {
public:
    OverlapQuery(const BulletPhysicsWorld& world, Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                 std::vector<ColliderId>& out)
        : mWorld(world), mCentre(centre), mRadius(radius), mMask(mask), mTriggers(triggers), mOut(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        mWorld.forEachCollider(object, [&](std::uint32_t slot) {
            const ColliderRecord& c = mWorld.mColliders[slot];
            if (!mMask.contains(c.layer) || (c.isTrigger && mTriggers == QueryTriggers::ignore)) {
                return;
            }
            if (mWorld.sphereTouches(c, mWorld.shapeTransform(c), object, mCentre, mRadius)) {
                mOut.push_back(mWorld.colliderId(slot));
            }
        });
        return true;
    }

private:
    const BulletPhysicsWorld& mWorld;
    Vec3 mCentre;
    float mRadius;
    LayerMask mMask;
    QueryTriggers mTriggers;
    std::vector<ColliderId>& mOut;
};

// Exact touch test shared by sweeps and overlaps. Primitives are tested with the centre moved into
// the shape's frame. The mesh path writes mQuerySphere and mQueryObject although the method is
// const, so sphere queries on one world must not run at the same time.
bool BulletPhysicsWorld::sphereTouches(const ColliderRecord& c, const btTransform& xf, const btCollisionObject* object,
                                       Vec3 centre, float radius) const {
    const Vec3 local = fromBullet(xf.invXform(toBullet(centre)));
    switch (c.primitive) {
    case Primitive::box:
        return sphereTouchesBox(local, radius, c.halfExtents);
    case Primitive::sphere:
        return sphereTouchesSphere(local, radius, c.radius);
    case Primitive::capsule:
        return sphereTouchesCapsule(local, radius, c.radius, c.halfSegment, c.axis);
    case Primitive::mesh:
        break;
    }
    // Meshes go through Bullet's closest-point algorithms, which pool their allocations.
    mQuerySphere.setUnscaledRadius(radius);
    const btTransform sphereTransform(btQuaternion::getIdentity(), toBullet(centre));
    mQueryObject.setWorldTransform(sphereTransform);
    const btCollisionObjectWrapper sphereWrap(nullptr, &mQuerySphere, &mQueryObject, sphereTransform, -1, -1);
    const btCollisionObjectWrapper shapeWrap(nullptr, c.bulletShape.get(), object, xf, -1, -1);
    // No manifold is passed, because TouchResult needs just the sign of the distance. A null
    // algorithm counts as not touching.
    btCollisionAlgorithm* algorithm =
        mDispatcher->findAlgorithm(&sphereWrap, &shapeWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm == nullptr) {
        return false;
    }
    TouchResult result(&sphereWrap, &shapeWrap);
    algorithm->processCollision(&sphereWrap, &shapeWrap, mWorld->getDispatchInfo(), &result);
    // The algorithm was constructed in memory owned by the dispatcher, so it is destroyed by hand
    // first and its memory then handed back. A plain delete would bypass that pool.
    algorithm->~btCollisionAlgorithm();
    mDispatcher->freeCollisionAlgorithm(algorithm);
    return result.touched();
}

std::optional<Hit> BulletPhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                               QueryTriggers triggers) const {
    QueryRay ray;
    // Unusable input, such as a zero direction or a negative distance, is answered as a miss and
    // not as an error.
    if (!makeRay(origin, direction, maxDistance, ray)) {
        return std::nullopt;
    }
    HitCollector hits(true, ray.length, nullptr);
    RayQuery query(*this, ray, mask, triggers, hits);
    mBroadphase->rayTest(toBullet(ray.origin), toBullet(ray.origin + ray.direction * ray.length), query);
    return hits.nearest();
}

void BulletPhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                    QueryTriggers triggers, std::vector<Hit>& out) const {
    // Cleared before the input check, so a rejected query leaves an empty list and not the
    // previous results.
    out.clear();
    QueryRay ray;
    if (!makeRay(origin, direction, maxDistance, ray)) {
        return;
    }
    HitCollector hits(false, ray.length, &out);
    RayQuery query(*this, ray, mask, triggers, hits);
    mBroadphase->rayTest(toBullet(ray.origin), toBullet(ray.origin + ray.direction * ray.length), query);
    // The broadphase does not visit colliders by distance, so the nearest-first order is made
    // here.
    std::sort(out.begin(), out.end(), hitLess);
}

std::optional<Hit> BulletPhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                  LayerMask mask, QueryTriggers triggers) const {
    QueryRay ray;
    if (!isPositive(radius) || !makeRay(origin, direction, maxDistance, ray)) {
        return std::nullopt;
    }
    HitCollector hits(true, ray.length, nullptr);
    SweepQuery query(*this, ray, radius, mask, triggers, hits);
    // The broadphase bounds are widened by the radius. Without this, a sphere of radius 1 whose
    // centre passes 0.5 beside a collider's bounds would never have that collider tested.
    const btVector3 extent(radius, radius, radius);
    mBroadphase->rayTest(toBullet(ray.origin), toBullet(ray.origin + ray.direction * ray.length), query, -extent,
                         extent);
    return hits.nearest();
}

void BulletPhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers, std::vector<Hit>& out) const {
    out.clear();
    QueryRay ray;
    if (!isPositive(radius) || !makeRay(origin, direction, maxDistance, ray)) {
        return;
    }
    HitCollector hits(false, ray.length, &out);
    SweepQuery query(*this, ray, radius, mask, triggers, hits);
    const btVector3 extent(radius, radius, radius);
    mBroadphase->rayTest(toBullet(ray.origin), toBullet(ray.origin + ray.direction * ray.length), query, -extent,
                         extent);
    std::sort(out.begin(), out.end(), hitLess);
}

void BulletPhysicsWorld::overlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                                       std::vector<ColliderId>& out) const {
    out.clear();
    // Unlike the sphere casts, a radius of zero is accepted and tests a single point. NaN and
    // infinity are refused.
    if (!isFinite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        return;
    }
    OverlapQuery query(*this, centre, radius, mask, triggers, out);
    const btVector3 extent(radius, radius, radius);
    mBroadphase->aabbTest(toBullet(centre) - extent, toBullet(centre) + extent, query);
    // Sorted by id, which makes the result independent of the broadphase's visiting order.
    std::sort(out.begin(), out.end());
}

} // namespace platform::physics::bullet
