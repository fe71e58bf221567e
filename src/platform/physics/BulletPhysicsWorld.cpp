#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/ShapeQueries.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <variant>

// How the world maps onto Bullet
// - A static collider, and a trigger on a body, is its own btCollisionObject. The solid colliders of
//   a body are the children of the btCompoundShape of the body's btRigidBody. Triggers stay out of
//   the compound because contact response is a per-object flag in Bullet; a trigger on a body
//   follows it after every step and every pose change.
// - Filtering happens when the broadphase creates a pair (the overlap filter), per collider for
//   single objects and per child pair for compounds (Bullet's compound child callbacks). Whenever
//   a rule changes, the affected objects get fresh broadphase proxies, so their pairs are filtered
//   again; nothing re-checks pairs every step.
// - Contacts are read from the dispatcher's manifolds after the step and diffed against the
//   previous step's, both sorted by collider ids. Game code never runs during a Bullet callback.

namespace platform::physics {

namespace {

constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
// Bullet needs a finite ray; an "infinite" query reaches this far.
constexpr float kMaxQueryDistance = 100000.0f;
// Solid colliders count as touching within this distance, as the contact offset of other engines
// does; triggers only when they actually overlap.
constexpr float kContactOffset = 0.01f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
constexpr int kAllFilter = -1;

bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isPositive(Vec3 v) {
    return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f && isFinite(v);
}
bool isPositive(float v) {
    return v > 0.0f && std::isfinite(v);
}
bool isNonNegative(float v) {
    return v >= 0.0f && std::isfinite(v);
}
std::string show(Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
float maxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

std::string checkShape(const ColliderShape& shape) {
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        if (!isFinite(box->centre)) {
            return "box centre must be finite, got " + show(box->centre);
        }
        if (!isPositive(box->size)) {
            return "box size must be positive and finite, got " + show(box->size);
        }
    } else if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
        if (!isFinite(sphere->centre)) {
            return "sphere centre must be finite, got " + show(sphere->centre);
        }
        if (!isPositive(sphere->radius)) {
            return fmt::format("sphere radius must be positive and finite, got {}", sphere->radius);
        }
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
        if (!isFinite(capsule->centre)) {
            return "capsule centre must be finite, got " + show(capsule->centre);
        }
        if (!isPositive(capsule->radius)) {
            return fmt::format("capsule radius must be positive and finite, got {}", capsule->radius);
        }
        if (!isPositive(capsule->height)) {
            return fmt::format("capsule height must be positive and finite, got {}", capsule->height);
        }
        if (capsule->direction < 0 || capsule->direction > 2) {
            return fmt::format("capsule direction must be 0, 1 or 2, got {}", capsule->direction);
        }
    } else {
        const auto& mesh = std::get<MeshShape>(shape);
        if (mesh.indices.empty()) {
            return "mesh needs at least one triangle";
        }
        if (mesh.indices.size() % 3 != 0) {
            return fmt::format("mesh index count must be a multiple of 3, got {}", mesh.indices.size());
        }
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
            if (mesh.indices[i] >= mesh.vertices.size()) {
                return fmt::format("mesh index {} at position {} is out of range ({} vertices)", mesh.indices[i], i,
                                   mesh.vertices.size());
            }
        }
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            if (!isFinite(mesh.vertices[i])) {
                return fmt::format("mesh vertex {} must be finite, got {}", i, show(mesh.vertices[i]));
            }
        }
    }
    return {};
}

std::string checkPose(const Pose& pose, std::string_view what) {
    if (!isFinite(pose.position)) {
        return fmt::format("{} position must be finite, got {}", what, show(pose.position));
    }
    const Quat& q = pose.rotation;
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!std::isfinite(length2) || length2 < 1e-12f) {
        return fmt::format("{} rotation must be a finite, non-zero quaternion, got ({}, {}, {}, {})", what, q.w, q.x,
                           q.y, q.z);
    }
    return {};
}

std::string checkScale(Vec3 scale) {
    if (!isFinite(scale) || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        return "collider scale must be finite and non-zero on every axis, got " + show(scale);
    }
    return {};
}

std::string checkLayer(int layer) {
    if (layer < 0 || layer > 31) {
        return fmt::format("collider layer must be 0..31, got {}", layer);
    }
    return {};
}

Pose normalised(Pose pose) {
    pose.rotation = glm::normalize(pose.rotation);
    return pose;
}

bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
           a.getBasis()[2] == b.getBasis()[2];
}

bool pairLess(ColliderId a1, ColliderId b1, ColliderId a2, ColliderId b2) {
    return std::tie(a1.index, a1.generation, b1.index, b1.generation) <
           std::tie(a2.index, a2.generation, b2.index, b2.generation);
}

template <typename Event>
bool eventLess(const Event& x, const Event& y) {
    if (pairLess(x.a, x.b, y.a, y.b)) {
        return true;
    }
    if (pairLess(y.a, y.b, x.a, x.b)) {
        return false;
    }
    return x.phase < y.phase;
}

enum class Primitive : std::uint8_t { box, sphere, capsule, mesh };
enum class Placement : std::uint8_t { none, object, compoundChild };

struct ColliderRecord {
    std::uint32_t generation = 0;
    bool alive = false;

    ColliderShape shape;
    Pose pose;
    Vec3 scale{1.0f};
    std::uint32_t body = kNoSlot;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t userData = 0;
    std::vector<std::uint32_t> ignoredWith;

    // Dimensions after scaling, for the exact queries.
    Primitive primitive = Primitive::box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float halfSegment = 0.0f;
    int axis = 1;
    bool concave = false;

    // Shape frame relative to the collider's owner: the body's origin when on a body, the world
    // otherwise. It adds the shape's centre to the collider's pose.
    btTransform frame = btTransform::getIdentity();

    // The Bullet side. Member order matters: the shape goes before the mesh data it points into.
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionShape> bulletShape;
    std::unique_ptr<btCollisionObject> object;
    Placement placement = Placement::none;
};

struct BodyRecord {
    std::uint32_t generation = 0;
    bool alive = false;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool continuousCollision = false;
    BodyConstraints constraints;
    std::uint64_t userData = 0;
    std::vector<std::uint32_t> colliders;

    // Velocities when the step's collision detection ran, for the contacts' relative velocity.
    btVector3 linearBeforeSolve{0, 0, 0};
    btVector3 angularBeforeSolve{0, 0, 0};
    // Set while continuous collision shortens this step's motion.
    bool clamped = false;
    btVector3 velocityBeforeClamp{0, 0, 0};

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
};

// The points of a Bullet step where the world applies its own rules.
class StepHooks {
public:
    // Before collision detection: drag, and the velocities contacts report.
    virtual void beforeCollisionDetection(btScalar dt) = 0;
    // After the solver, before poses advance: frozen axes, the spin cap and continuous collision.
    virtual void beforeIntegration(btScalar dt) = 0;
    // After poses advanced.
    virtual void afterIntegration() = 0;

protected:
    ~StepHooks() = default;
};

class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* configuration, StepHooks& hooks)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), mHooks(hooks) {}

protected:
    // Bullet's version applies its own damping here, whose law is not ours; this is the same loop
    // with our drag instead.
    void predictUnconstraintMotion(btScalar dt) override {
        mHooks.beforeCollisionDetection(dt);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject()) {
                body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
            }
        }
    }

    void integrateTransforms(btScalar dt) override {
        mHooks.beforeIntegration(dt);
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        mHooks.afterIntegration();
    }

private:
    StepHooks& mHooks;
};

class BulletPhysicsWorld;

// Narrowphase filter for pairs of compound children; see childShapesMayCollide below.
bool childShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b);

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BulletPhysicsWorld& world) : mWorld(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const BulletPhysicsWorld& mWorld;
};

// Collects whether a closest-points query found the sphere touching the shape.
class TouchResult final : public btManifoldResult {
public:
    using btManifoldResult::btManifoldResult;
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
    btVector3 point{0, 0, 0};
};

class ShapeRayResult final : public btCollisionWorld::RayResultCallback {
public:
    ShapeRayResult(const btTransform& shapeTransform, btScalar maxFraction) : mShapeTransform(shapeTransform) {
        m_closestHitFraction = maxFraction;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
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
        hit.point = result.m_hitPointLocal;
        return result.m_hitFraction;
    }
    NearestShapeHit hit;

private:
    btTransform mShapeTransform;
};

// A pair touching after a step.
struct Contact {
    ColliderId a;
    ColliderId b;
    bool trigger = false;
    float depth = 0.0f;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 relativeVelocity{0.0f};
};

bool contactLess(const Contact& x, const Contact& y) {
    if (pairLess(x.a, x.b, y.a, y.b)) {
        return true;
    }
    if (pairLess(y.a, y.b, x.a, x.b)) {
        return false;
    }
    return x.trigger < y.trigger;
}

bool sameContactKey(const Contact& x, const Contact& y) {
    return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
}

class BulletPhysicsWorld final : public PhysicsWorld, private StepHooks {
public:
    explicit BulletPhysicsWorld(const WorldSettings& settings);
    ~BulletPhysicsWorld() override;
    BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
    BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

    using PhysicsWorld::overlapSphere;
    using PhysicsWorld::raycastAll;
    using PhysicsWorld::sphereCastAll;

    void step(float dt) override;
    const StepEvents& events() const override { return mEvents; }
    void setGravity(Vec3 gravity) override;
    Vec3 gravity() const override { return mGravity; }

    void ignoreLayerCollision(int a, int b, bool ignore) override;
    bool isLayerCollisionIgnored(int a, int b) const override;
    void ignoreCollision(ColliderId a, ColliderId b, bool ignore) override;
    bool isCollisionIgnored(ColliderId a, ColliderId b) const override;

    Created<ColliderId> createCollider(const ColliderDesc& desc) override;
    void destroyCollider(ColliderId id) override;
    bool isValid(ColliderId id) const override { return findCollider(id) != nullptr; }
    Status setShape(ColliderId id, const ColliderShape& shape) override;
    const ColliderShape* shape(ColliderId id) const override;
    Status setColliderPose(ColliderId id, const Pose& pose) override;
    Pose colliderPose(ColliderId id) const override;
    Pose colliderWorldPose(ColliderId id) const override;
    Status setColliderScale(ColliderId id, Vec3 scale) override;
    Vec3 colliderScale(ColliderId id) const override;
    Status setColliderBody(ColliderId id, BodyId body, const Pose& pose) override;
    BodyId colliderBody(ColliderId id) const override;
    void setTrigger(ColliderId id, bool isTrigger) override;
    bool isTrigger(ColliderId id) const override;
    void setEnabled(ColliderId id, bool enabled) override;
    bool isEnabled(ColliderId id) const override;
    Status setLayer(ColliderId id, int layer) override;
    int layer(ColliderId id) const override;
    std::uint64_t userData(ColliderId id) const override;

    Created<BodyId> createBody(const BodyDesc& desc) override;
    void destroyBody(BodyId id) override;
    bool isValid(BodyId id) const override { return findBody(id) != nullptr; }
    void setBodyPose(BodyId id, const Pose& pose) override;
    Pose bodyPose(BodyId id) const override;
    void setVelocity(BodyId id, Vec3 velocity) override;
    Vec3 velocity(BodyId id) const override;
    void setAngularVelocity(BodyId id, Vec3 radiansPerSecond) override;
    Vec3 angularVelocity(BodyId id) const override;
    Status setMass(BodyId id, float mass) override;
    float mass(BodyId id) const override;
    Status setDrag(BodyId id, float drag) override;
    float drag(BodyId id) const override;
    Status setAngularDrag(BodyId id, float angularDrag) override;
    float angularDrag(BodyId id) const override;
    Status setMaxAngularVelocity(BodyId id, float radiansPerSecond) override;
    float maxAngularVelocity(BodyId id) const override;
    void setUseGravity(BodyId id, bool useGravity) override;
    bool useGravity(BodyId id) const override;
    void setKinematic(BodyId id, bool isKinematic) override;
    bool isKinematic(BodyId id) const override;
    void setConstraints(BodyId id, BodyConstraints constraints) override;
    BodyConstraints constraints(BodyId id) const override;
    void setContinuousCollision(BodyId id, bool enabled) override;
    bool continuousCollision(BodyId id) const override;
    bool isSleeping(BodyId id) const override;
    void wakeUp(BodyId id) override;
    std::uint64_t userData(BodyId id) const override;

    void addForce(BodyId id, Vec3 force, ForceMode mode) override;
    void addRelativeForce(BodyId id, Vec3 force, ForceMode mode) override;
    void addForceAtPosition(BodyId id, Vec3 force, Vec3 point, ForceMode mode) override;
    void addTorque(BodyId id, Vec3 torque, ForceMode mode) override;
    void addRelativeTorque(BodyId id, Vec3 torque, ForceMode mode) override;
    void addExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwardsModifier,
                           ForceMode mode) override;

    std::optional<Hit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                               QueryTriggers triggers) const override;
    void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                    std::vector<Hit>& out) const override;
    std::optional<Hit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers) const override;
    void sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                       QueryTriggers triggers, std::vector<Hit>& out) const override;
    void overlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                       std::vector<ColliderId>& out) const override;

    // Filtering, also used by the broadphase and narrowphase callbacks.
    bool objectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const;
    bool collidersMayInteract(std::uint32_t a, std::uint32_t b) const;
    bool ownsShape(const btCollisionShape* shape) const { return shape->getUserPointer() == this; }

private:
    class RayQuery;
    class SweepQuery;
    class OverlapQuery;

    void beforeCollisionDetection(btScalar dt) override;
    void beforeIntegration(btScalar dt) override;
    void afterIntegration() override;
    btScalar sweepFraction(const BodyRecord& b, const btVector3& motion) const;

    ColliderRecord* findCollider(ColliderId id);
    const ColliderRecord* findCollider(ColliderId id) const;
    BodyRecord* findBody(BodyId id);
    const BodyRecord* findBody(BodyId id) const;
    ColliderId colliderId(std::uint32_t slot) const { return {slot, mColliders[slot].generation}; }
    BodyId bodyId(std::uint32_t slot) const {
        return slot == kNoSlot ? BodyId{} : BodyId{slot, mBodies[slot].generation};
    }
    bool isDynamicBody(std::uint32_t slot) const { return slot != kNoSlot && !mBodies[slot].isKinematic; }
    bool layersIgnored(int a, int b) const { return ((mIgnoredLayers[a] >> b) & 1u) != 0; }
    static std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
        return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
    }

    template <typename Fn>
    void forEachCollider(const btCollisionObject* object, Fn&& fn) const;
    std::uint32_t colliderAt(const btCollisionObject* object, int childIndex) const;
    btTransform shapeTransform(const ColliderRecord& c) const;
    btCollisionObject* ownerObject(const ColliderRecord& c) const;

    void buildShape(std::uint32_t slot);
    void updateFrame(ColliderRecord& c);
    void place(std::uint32_t slot);
    void unplace(std::uint32_t slot);
    void bodyShapeChanged(BodyRecord& b);
    void refilter(btCollisionObject* object);
    void wakeTouching(const btCollisionObject* object);
    void wakeOverlapping(const btCollisionObject* object);
    void reportExits(std::uint32_t slot);
    void applyMassProperties(BodyRecord& b);
    void applyGravity(BodyRecord& b);
    void applyConstraints(BodyRecord& b);
    void applyContinuousCollision(BodyRecord& b);
    void syncFollowers(BodyRecord& b);
    void collectContacts();
    btVector3 pointVelocity(std::uint32_t colliderSlot, const btVector3& point) const;

    bool sphereTouches(const ColliderRecord& c, const btTransform& xf, const btCollisionObject* object, Vec3 centre,
                       float radius) const;

    WorldSettings mSettings;
    Vec3 mGravity;
    std::array<std::uint32_t, 32> mIgnoredLayers{};
    std::unordered_set<std::uint64_t> mIgnoredPairs;

    // Destruction runs bottom-up: the Bullet world goes before the records it refers to, and those
    // before the broadphase and dispatcher their objects are registered with.
    std::unique_ptr<btDefaultCollisionConfiguration> mConfiguration;
    std::unique_ptr<btCollisionDispatcher> mDispatcher;
    std::unique_ptr<btDbvtBroadphase> mBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
    PairFilter mPairFilter{*this};
    std::vector<ColliderRecord> mColliders;
    std::vector<std::uint32_t> mFreeColliders;
    std::vector<BodyRecord> mBodies;
    std::vector<std::uint32_t> mFreeBodies;
    std::unique_ptr<SteppedWorld> mWorld;

    StepEvents mEvents;
    std::vector<TriggerEvent> mPendingTriggerExits;
    std::vector<CollisionEvent> mPendingCollisionExits;
    std::vector<Contact> mContacts;
    std::vector<Contact> mPreviousContacts;

    // Query scratch: a sphere for sweeps and overlap tests against meshes.
    mutable btSphereShape mQuerySphere{1.0f};
    mutable btCollisionObject mQueryObject;
};

// --- Filtering ---------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return mWorld.objectsMayInteract(static_cast<const btCollisionObject*>(a->m_clientObject),
                                     static_cast<const btCollisionObject*>(b->m_clientObject));
}

// Bullet's compound algorithms ask this global before testing two child shapes (or a child and a
// whole shape). Every shape a world creates carries the world and its collider slot, so the
// function itself holds no state and serves every world at once; shapes from elsewhere pass.
bool childShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* world = static_cast<const BulletPhysicsWorld*>(a->getUserPointer());
    if (world == nullptr || !world->ownsShape(b) || a->getUserIndex() < 0 || b->getUserIndex() < 0) {
        return true;
    }
    return world->collidersMayInteract(static_cast<std::uint32_t>(a->getUserIndex()),
                                       static_cast<std::uint32_t>(b->getUserIndex()));
}

template <typename Fn>
void BulletPhysicsWorld::forEachCollider(const btCollisionObject* object, Fn&& fn) const {
    if (object->getUserIndex() >= 0) {
        fn(static_cast<std::uint32_t>(object->getUserIndex()));
        return;
    }
    for (const std::uint32_t slot : mBodies[static_cast<std::uint32_t>(object->getUserIndex2())].colliders) {
        if (mColliders[slot].placement == Placement::compoundChild) {
            fn(slot);
        }
    }
}

bool BulletPhysicsWorld::objectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    bool any = false;
    forEachCollider(a, [&](std::uint32_t slotA) {
        if (!any) {
            forEachCollider(b, [&](std::uint32_t slotB) { any = any || collidersMayInteract(slotA, slotB); });
        }
    });
    return any;
}

bool BulletPhysicsWorld::collidersMayInteract(std::uint32_t slotA, std::uint32_t slotB) const {
    const ColliderRecord& a = mColliders[slotA];
    const ColliderRecord& b = mColliders[slotB];
    if (a.body == kNoSlot && b.body == kNoSlot) {
        return false;
    }
    if (a.body == b.body) {
        return false;
    }
    if (!a.isTrigger && !b.isTrigger && !isDynamicBody(a.body) && !isDynamicBody(b.body)) {
        return false;
    }
    if (layersIgnored(a.layer, b.layer)) {
        return false;
    }
    return a.ignoredWith.empty() || b.ignoredWith.empty() || !mIgnoredPairs.contains(pairKey(slotA, slotB));
}

// --- Construction ------------------------------------------------------------------------------

BulletPhysicsWorld::BulletPhysicsWorld(const WorldSettings& settings)
    : mSettings(settings), mGravity(settings.gravity),
      mConfiguration(std::make_unique<btDefaultCollisionConfiguration>()),
      mDispatcher(std::make_unique<btCollisionDispatcher>(mConfiguration.get())),
      mBroadphase(std::make_unique<btDbvtBroadphase>()),
      mSolver(std::make_unique<btSequentialImpulseConstraintSolver>()) {
    gCompoundChildShapePairCallback = &childShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesMayCollide;
    mBroadphase->getOverlappingPairCache()->setOverlapFilterCallback(&mPairFilter);
    StepHooks& hooks = *this;
    mWorld = std::make_unique<SteppedWorld>(mDispatcher.get(), mBroadphase.get(), mSolver.get(), mConfiguration.get(),
                                            hooks);
    mWorld->setGravity(toBullet(mGravity));
    mWorld->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Static colliders sleep, so only moving things have their bounds refreshed each step.
    mWorld->setForceUpdateAllAabbs(false);
    mQueryObject.setCollisionShape(&mQuerySphere);
}

BulletPhysicsWorld::~BulletPhysicsWorld() {
    // Empty Bullet's world first: it must not outlive the proxies it cleans up.
    for (BodyRecord& b : mBodies) {
        if (b.rigid) {
            mWorld->removeRigidBody(b.rigid.get());
        }
    }
    for (ColliderRecord& c : mColliders) {
        if (c.placement == Placement::object) {
            mWorld->removeCollisionObject(c.object.get());
        }
    }
}

// --- Records -----------------------------------------------------------------------------------

ColliderRecord* BulletPhysicsWorld::findCollider(ColliderId id) {
    if (id.index >= mColliders.size()) {
        return nullptr;
    }
    ColliderRecord& c = mColliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const ColliderRecord* BulletPhysicsWorld::findCollider(ColliderId id) const {
    return const_cast<BulletPhysicsWorld*>(this)->findCollider(id);
}

BodyRecord* BulletPhysicsWorld::findBody(BodyId id) {
    if (id.index >= mBodies.size()) {
        return nullptr;
    }
    BodyRecord& b = mBodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

const BodyRecord* BulletPhysicsWorld::findBody(BodyId id) const {
    return const_cast<BulletPhysicsWorld*>(this)->findBody(id);
}

std::uint32_t BulletPhysicsWorld::colliderAt(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() >= 0) {
        return static_cast<std::uint32_t>(object->getUserIndex());
    }
    const BodyRecord& b = mBodies[static_cast<std::uint32_t>(object->getUserIndex2())];
    if (childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) {
        return kNoSlot;
    }
    const int slot = b.compound->getChildShape(childIndex)->getUserIndex();
    return slot < 0 ? kNoSlot : static_cast<std::uint32_t>(slot);
}

btTransform BulletPhysicsWorld::shapeTransform(const ColliderRecord& c) const {
    if (c.placement == Placement::compoundChild) {
        return mBodies[c.body].rigid->getWorldTransform() * c.frame;
    }
    return c.object->getWorldTransform();
}

btCollisionObject* BulletPhysicsWorld::ownerObject(const ColliderRecord& c) const {
    switch (c.placement) {
    case Placement::object:
        return c.object.get();
    case Placement::compoundChild:
        return mBodies[c.body].rigid.get();
    case Placement::none:
        break;
    }
    return nullptr;
}

// --- Colliders on the Bullet side --------------------------------------------------------------

void BulletPhysicsWorld::buildShape(std::uint32_t slot) {
    ColliderRecord& c = mColliders[slot];
    c.bulletShape.reset();
    c.meshInterface.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    const Vec3 scale = glm::abs(c.scale);
    if (const auto* box = std::get_if<BoxShape>(&c.shape)) {
        c.primitive = Primitive::box;
        c.halfExtents = box->size * scale * 0.5f;
        auto shape = std::make_unique<btBoxShape>(toBullet(c.halfExtents));
        // Bullet keeps the margin inside the box; a thin box needs a thinner one.
        const float smallest = std::min({c.halfExtents.x, c.halfExtents.y, c.halfExtents.z});
        shape->setMargin(std::min(kBoxMargin, smallest * 0.5f));
        c.bulletShape = std::move(shape);
    } else if (const auto* sphere = std::get_if<SphereShape>(&c.shape)) {
        c.primitive = Primitive::sphere;
        c.radius = sphere->radius * maxAbs(scale);
        c.bulletShape = std::make_unique<btSphereShape>(c.radius);
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&c.shape)) {
        c.primitive = Primitive::capsule;
        c.axis = capsule->direction;
        c.radius = capsule->radius * std::max(scale[(c.axis + 1) % 3], scale[(c.axis + 2) % 3]);
        const float height = capsule->height * scale[c.axis];
        c.halfSegment = std::max(0.0f, height * 0.5f - c.radius);
        const float cylinder = c.halfSegment * 2.0f;
        if (c.axis == 0) {
            c.bulletShape = std::make_unique<btCapsuleShapeX>(c.radius, cylinder);
        } else if (c.axis == 1) {
            c.bulletShape = std::make_unique<btCapsuleShape>(c.radius, cylinder);
        } else {
            c.bulletShape = std::make_unique<btCapsuleShapeZ>(c.radius, cylinder);
        }
    } else {
        const auto& mesh = std::get<MeshShape>(c.shape);
        c.primitive = Primitive::mesh;
        c.concave = !mesh.convex && !isDynamicBody(c.body);
        c.meshVertices.reserve(mesh.vertices.size() * 3);
        for (const Vec3& v : mesh.vertices) {
            const Vec3 scaled = v * c.scale;
            c.meshVertices.insert(c.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
        }
        if (c.concave) {
            c.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(mesh.vertices.size()), c.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
            c.bulletShape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
        } else {
            auto hull = std::make_unique<btConvexHullShape>(
                c.meshVertices.data(), static_cast<int>(mesh.vertices.size()), static_cast<int>(3 * sizeof(float)));
            hull->setMargin(kHullMargin);
            hull->optimizeConvexHull();
            c.bulletShape = std::move(hull);
        }
    }
    c.bulletShape->setUserPointer(this);
    c.bulletShape->setUserIndex(static_cast<int>(slot));
    updateFrame(c);
}

void BulletPhysicsWorld::updateFrame(ColliderRecord& c) {
    Vec3 centre{0.0f};
    if (const auto* box = std::get_if<BoxShape>(&c.shape)) {
        centre = box->centre;
    } else if (const auto* sphere = std::get_if<SphereShape>(&c.shape)) {
        centre = sphere->centre;
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&c.shape)) {
        centre = capsule->centre;
    }
    c.frame = toBullet(c.pose) * btTransform(btQuaternion::getIdentity(), toBullet(centre * c.scale));
}

void BulletPhysicsWorld::place(std::uint32_t slot) {
    ColliderRecord& c = mColliders[slot];
    if (!c.enabled || c.placement != Placement::none) {
        return;
    }
    if (c.body != kNoSlot && !c.isTrigger) {
        BodyRecord& b = mBodies[c.body];
        b.compound->addChildShape(c.frame, c.bulletShape.get());
        c.placement = Placement::compoundChild;
        bodyShapeChanged(b);
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(static_cast<int>(slot));
    }
    btCollisionObject& object = *c.object;
    object.setCollisionShape(c.bulletShape.get());
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.body == kNoSlot) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object.setWorldTransform(c.frame);
        object.forceActivationState(ISLAND_SLEEPING);
    } else {
        // A trigger riding on a body: moved by us, never by the solver.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object.setWorldTransform(mBodies[c.body].rigid->getWorldTransform() * c.frame);
        object.forceActivationState(DISABLE_DEACTIVATION);
    }
    object.setCollisionFlags(flags);
    object.setInterpolationWorldTransform(object.getWorldTransform());
    mWorld->addCollisionObject(&object, kAllFilter, kAllFilter);
    c.placement = Placement::object;
    wakeOverlapping(&object);
}

void BulletPhysicsWorld::unplace(std::uint32_t slot) {
    ColliderRecord& c = mColliders[slot];
    switch (c.placement) {
    case Placement::none:
        return;
    case Placement::object:
        wakeTouching(c.object.get());
        mWorld->removeCollisionObject(c.object.get());
        break;
    case Placement::compoundChild: {
        BodyRecord& b = mBodies[c.body];
        b.compound->removeChildShape(c.bulletShape.get());
        c.placement = Placement::none;
        bodyShapeChanged(b);
        break;
    }
    }
    c.placement = Placement::none;
}

void BulletPhysicsWorld::bodyShapeChanged(BodyRecord& b) {
    b.compound->recalculateLocalAabb();
    applyMassProperties(b);
    applyContinuousCollision(b);
    refilter(b.rigid.get());
}

void BulletPhysicsWorld::refilter(btCollisionObject* object) {
    // A new proxy drops the object's pairs and finds them again through the filter. Bodies
    // touching it lose their contacts with it for a moment, so they must not sleep through that.
    wakeTouching(object);
    object->activate();
    mWorld->refreshBroadphaseProxy(object);
}

void BulletPhysicsWorld::wakeTouching(const btCollisionObject* object) {
    const int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = mDispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) {
            continue;
        }
        // Bullet hands out const objects from manifolds; waking one changes no geometry.
        if (m->getBody0() == object) {
            const_cast<btCollisionObject*>(m->getBody1())->activate();
        } else if (m->getBody1() == object) {
            const_cast<btCollisionObject*>(m->getBody0())->activate();
        }
    }
}

void BulletPhysicsWorld::wakeOverlapping(const btCollisionObject* object) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    const btBroadphasePairArray& pairs = mBroadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        if (pair.m_pProxy0 == proxy) {
            static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->activate();
        } else if (pair.m_pProxy1 == proxy) {
            static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->activate();
        }
    }
}

void BulletPhysicsWorld::reportExits(std::uint32_t slot) {
    const ColliderId id = colliderId(slot);
    auto touches = [&](const Contact& c) { return c.a == id || c.b == id; };
    for (const Contact& c : mPreviousContacts) {
        if (!touches(c)) {
            continue;
        }
        if (c.trigger) {
            mPendingTriggerExits.push_back({ContactPhase::exit, c.a, c.b, c.userDataA, c.userDataB});
        } else {
            mPendingCollisionExits.push_back({ContactPhase::exit, c.a, c.b, c.userDataA, c.userDataB, {}, {}, {}});
        }
    }
    std::erase_if(mPreviousContacts, touches);
}

// --- Collider calls ----------------------------------------------------------------------------

Created<ColliderId> BulletPhysicsWorld::createCollider(const ColliderDesc& desc) {
    std::string error = checkShape(desc.shape);
    if (error.empty()) {
        error = checkPose(desc.pose, "collider");
    }
    if (error.empty()) {
        error = checkScale(desc.scale);
    }
    if (error.empty()) {
        error = checkLayer(desc.layer);
    }
    if (error.empty() && desc.body != BodyId{} && findBody(desc.body) == nullptr) {
        error = "collider body is not alive";
    }
    if (!error.empty()) {
        return {{}, std::move(error)};
    }
    std::uint32_t slot = 0;
    if (!mFreeColliders.empty()) {
        slot = mFreeColliders.back();
        mFreeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(mColliders.size());
        mColliders.emplace_back();
    }
    ColliderRecord& c = mColliders[slot];
    c.alive = true;
    ++c.generation;
    c.shape = desc.shape;
    c.pose = normalised(desc.pose);
    c.scale = desc.scale;
    c.body = desc.body == BodyId{} ? kNoSlot : desc.body.index;
    c.isTrigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.layer = desc.layer;
    c.userData = desc.userData;
    if (c.body != kNoSlot) {
        mBodies[c.body].colliders.push_back(slot);
    }
    buildShape(slot);
    place(slot);
    return {colliderId(slot), {}};
}

void BulletPhysicsWorld::destroyCollider(ColliderId id) {
    ColliderRecord* c = findCollider(id);
    if (c == nullptr) {
        return;
    }
    const std::uint32_t slot = id.index;
    reportExits(slot);
    unplace(slot);
    for (const std::uint32_t other : c->ignoredWith) {
        mIgnoredPairs.erase(pairKey(slot, other));
        std::erase(mColliders[other].ignoredWith, slot);
    }
    if (c->body != kNoSlot) {
        std::erase(mBodies[c->body].colliders, slot);
    }
    const std::uint32_t generation = c->generation;
    *c = ColliderRecord{};
    c->generation = generation;
    mFreeColliders.push_back(slot);
}

Status BulletPhysicsWorld::setShape(ColliderId id, const ColliderShape& shape) {
    if (findCollider(id) == nullptr) {
        return {"collider is not alive"};
    }
    if (std::string error = checkShape(shape); !error.empty()) {
        return {std::move(error)};
    }
    unplace(id.index);
    mColliders[id.index].shape = shape;
    buildShape(id.index);
    place(id.index);
    return {};
}

const ColliderShape* BulletPhysicsWorld::shape(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr ? &c->shape : nullptr;
}

Status BulletPhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
    ColliderRecord* c = findCollider(id);
    if (c == nullptr) {
        return {"collider is not alive"};
    }
    if (std::string error = checkPose(pose, "collider"); !error.empty()) {
        return {std::move(error)};
    }
    const btTransform oldFrame = c->frame;
    c->pose = normalised(pose);
    updateFrame(*c);
    if (sameTransform(oldFrame, c->frame)) {
        return {};
    }
    if (c->placement == Placement::compoundChild) {
        BodyRecord& b = mBodies[c->body];
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            if (b.compound->getChildShape(i) == c->bulletShape.get()) {
                b.compound->updateChildTransform(i, c->frame, true);
                break;
            }
        }
        applyMassProperties(b);
        b.rigid->activate(true);
        mWorld->updateSingleAabb(b.rigid.get());
    } else if (c->placement == Placement::object) {
        const btTransform world =
            c->body == kNoSlot ? c->frame : mBodies[c->body].rigid->getWorldTransform() * c->frame;
        c->object->setWorldTransform(world);
        c->object->setInterpolationWorldTransform(world);
        wakeTouching(c->object.get());
        mWorld->updateSingleAabb(c->object.get());
        wakeOverlapping(c->object.get());
    }
    return {};
}

Pose BulletPhysicsWorld::colliderPose(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr ? c->pose : Pose{};
}

Pose BulletPhysicsWorld::colliderWorldPose(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    if (c == nullptr) {
        return {};
    }
    if (c->body == kNoSlot) {
        return c->pose;
    }
    return fromBullet(mBodies[c->body].rigid->getWorldTransform() * toBullet(c->pose));
}

Status BulletPhysicsWorld::setColliderScale(ColliderId id, Vec3 scale) {
    ColliderRecord* c = findCollider(id);
    if (c == nullptr) {
        return {"collider is not alive"};
    }
    if (std::string error = checkScale(scale); !error.empty()) {
        return {std::move(error)};
    }
    if (c->scale == scale) {
        return {};
    }
    unplace(id.index);
    mColliders[id.index].scale = scale;
    buildShape(id.index);
    place(id.index);
    return {};
}

Vec3 BulletPhysicsWorld::colliderScale(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr ? c->scale : Vec3{1.0f};
}

Status BulletPhysicsWorld::setColliderBody(ColliderId id, BodyId body, const Pose& pose) {
    if (findCollider(id) == nullptr) {
        return {"collider is not alive"};
    }
    if (body != BodyId{} && findBody(body) == nullptr) {
        return {"collider body is not alive"};
    }
    if (std::string error = checkPose(pose, "collider"); !error.empty()) {
        return {std::move(error)};
    }
    const std::uint32_t slot = id.index;
    unplace(slot);
    ColliderRecord& c = mColliders[slot];
    if (c.body != kNoSlot) {
        std::erase(mBodies[c.body].colliders, slot);
    }
    c.body = body == BodyId{} ? kNoSlot : body.index;
    c.pose = normalised(pose);
    if (c.body != kNoSlot) {
        mBodies[c.body].colliders.push_back(slot);
    }
    buildShape(slot);
    place(slot);
    return {};
}

BodyId BulletPhysicsWorld::colliderBody(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr ? bodyId(c->body) : BodyId{};
}

void BulletPhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* c = findCollider(id);
    if (c == nullptr || c->isTrigger == isTrigger) {
        return;
    }
    unplace(id.index);
    mColliders[id.index].isTrigger = isTrigger;
    place(id.index);
}

bool BulletPhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr && c->isTrigger;
}

void BulletPhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = findCollider(id);
    if (c == nullptr || c->enabled == enabled) {
        return;
    }
    if (!enabled) {
        reportExits(id.index);
        unplace(id.index);
        mColliders[id.index].enabled = false;
    } else {
        c->enabled = true;
        place(id.index);
    }
}

bool BulletPhysicsWorld::isEnabled(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr && c->enabled;
}

Status BulletPhysicsWorld::setLayer(ColliderId id, int layer) {
    ColliderRecord* c = findCollider(id);
    if (c == nullptr) {
        return {"collider is not alive"};
    }
    if (std::string error = checkLayer(layer); !error.empty()) {
        return {std::move(error)};
    }
    if (c->layer != layer) {
        c->layer = layer;
        if (btCollisionObject* object = ownerObject(*c)) {
            refilter(object);
        }
    }
    return {};
}

int BulletPhysicsWorld::layer(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr ? c->layer : 0;
}

std::uint64_t BulletPhysicsWorld::userData(ColliderId id) const {
    const ColliderRecord* c = findCollider(id);
    return c != nullptr ? c->userData : 0;
}

// --- Filtering calls ---------------------------------------------------------------------------

void BulletPhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31 || layersIgnored(a, b) == ignore) {
        return;
    }
    const auto setBit = [&](int row, int column) {
        if (ignore) {
            mIgnoredLayers[row] |= 1u << column;
        } else {
            mIgnoredLayers[row] &= ~(1u << column);
        }
    };
    setBit(a, b);
    setBit(b, a);
    for (const ColliderRecord& c : mColliders) {
        if (c.alive && (c.layer == a || c.layer == b)) {
            if (btCollisionObject* object = ownerObject(c)) {
                refilter(object);
            }
        }
    }
}

bool BulletPhysicsWorld::isLayerCollisionIgnored(int a, int b) const {
    return a >= 0 && a <= 31 && b >= 0 && b <= 31 && layersIgnored(a, b);
}

void BulletPhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
    ColliderRecord* ca = findCollider(a);
    ColliderRecord* cb = findCollider(b);
    if (ca == nullptr || cb == nullptr || a == b || isCollisionIgnored(a, b) == ignore) {
        return;
    }
    const std::uint64_t key = pairKey(a.index, b.index);
    if (ignore) {
        mIgnoredPairs.insert(key);
        ca->ignoredWith.push_back(b.index);
        cb->ignoredWith.push_back(a.index);
    } else {
        mIgnoredPairs.erase(key);
        std::erase(ca->ignoredWith, b.index);
        std::erase(cb->ignoredWith, a.index);
    }
    if (btCollisionObject* object = ownerObject(*ca)) {
        refilter(object);
    }
}

bool BulletPhysicsWorld::isCollisionIgnored(ColliderId a, ColliderId b) const {
    return findCollider(a) != nullptr && findCollider(b) != nullptr &&
           mIgnoredPairs.contains(pairKey(a.index, b.index));
}

// --- Bodies ------------------------------------------------------------------------------------

Created<BodyId> BulletPhysicsWorld::createBody(const BodyDesc& desc) {
    std::string error = checkPose(desc.pose, "body");
    if (error.empty() && !isPositive(desc.mass)) {
        error = fmt::format("body mass must be positive and finite, got {}", desc.mass);
    }
    if (error.empty() && !isNonNegative(desc.drag)) {
        error = fmt::format("body drag must be finite and not negative, got {}", desc.drag);
    }
    if (error.empty() && !isNonNegative(desc.angularDrag)) {
        error = fmt::format("body angular drag must be finite and not negative, got {}", desc.angularDrag);
    }
    if (error.empty() && !isNonNegative(desc.maxAngularVelocity)) {
        error =
            fmt::format("body max angular velocity must be finite and not negative, got {}", desc.maxAngularVelocity);
    }
    if (error.empty() && (!isFinite(desc.velocity) || !isFinite(desc.angularVelocity))) {
        error = "body velocities must be finite";
    }
    if (!error.empty()) {
        return {{}, std::move(error)};
    }
    std::uint32_t slot = 0;
    if (!mFreeBodies.empty()) {
        slot = mFreeBodies.back();
        mFreeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(mBodies.size());
        mBodies.emplace_back();
    }
    BodyRecord& b = mBodies[slot];
    b.alive = true;
    ++b.generation;
    b.mass = desc.mass;
    b.drag = desc.drag;
    b.angularDrag = desc.angularDrag;
    b.maxAngularVelocity = desc.maxAngularVelocity;
    b.useGravity = desc.useGravity;
    b.isKinematic = desc.isKinematic;
    b.continuousCollision = desc.continuousCollision;
    b.constraints = desc.constraints;
    b.userData = desc.userData;
    // No child AABB tree: with one, Bullet's compound-against-compound test allocates a traversal
    // stack on every call, that is per touching pair of bodies per step; bodies have few children.
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_linearSleepingThreshold = mSettings.sleepLinearSpeed;
    info.m_angularSleepingThreshold = mSettings.sleepAngularSpeed;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserIndex(-1);
    b.rigid->setUserIndex2(static_cast<int>(slot));
    const btTransform pose = toBullet(normalised(desc.pose));
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    applyMassProperties(b);
    applyConstraints(b);
    applyContinuousCollision(b);
    mWorld->addRigidBody(b.rigid.get(), kAllFilter, kAllFilter);
    applyGravity(b);
    if (!b.isKinematic) {
        setVelocity(bodyId(slot), desc.velocity);
        setAngularVelocity(bodyId(slot), desc.angularVelocity);
    }
    return {bodyId(slot), {}};
}

void BulletPhysicsWorld::destroyBody(BodyId id) {
    BodyRecord* b = findBody(id);
    if (b == nullptr) {
        return;
    }
    const btTransform bodyPose = b->rigid->getWorldTransform();
    const std::vector<std::uint32_t> colliders = b->colliders;
    for (const std::uint32_t slot : colliders) {
        unplace(slot);
        ColliderRecord& c = mColliders[slot];
        c.body = kNoSlot;
        c.pose = fromBullet(bodyPose * toBullet(c.pose));
    }
    b->colliders.clear();
    wakeTouching(b->rigid.get());
    mWorld->removeRigidBody(b->rigid.get());
    const std::uint32_t generation = b->generation;
    *b = BodyRecord{};
    b->generation = generation;
    mFreeBodies.push_back(id.index);
    for (const std::uint32_t slot : colliders) {
        buildShape(slot);
        place(slot);
    }
}

void BulletPhysicsWorld::applyMassProperties(BodyRecord& b) {
    btRigidBody& rigid = *b.rigid;
    if (b.isKinematic) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(b.mass, inertia);
        } else {
            btSphereShape(0.5f).calculateLocalInertia(b.mass, inertia);
        }
        rigid.setMassProps(b.mass, inertia);
        rigid.setCollisionFlags(rigid.getCollisionFlags() &
                                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
            rigid.forceActivationState(ACTIVE_TAG);
        }
    }
    rigid.updateInertiaTensor();
    applyGravity(b);
}

void BulletPhysicsWorld::applyGravity(BodyRecord& b) {
    btRigidBody& rigid = *b.rigid;
    if (b.useGravity && !b.isKinematic) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(toBullet(mGravity));
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
}

void BulletPhysicsWorld::applyConstraints(BodyRecord& b) {
    const auto factor = [](AxisFlags frozen) {
        return btVector3(frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f);
    };
    b.rigid->setLinearFactor(factor(b.constraints.freezePosition));
    b.rigid->setAngularFactor(factor(b.constraints.freezeRotation));
    b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() * b.rigid->getLinearFactor());
    b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() * b.rigid->getAngularFactor());
}

void BulletPhysicsWorld::applyContinuousCollision(BodyRecord& b) {
    if (!b.continuousCollision || b.compound->getNumChildShapes() == 0) {
        b.rigid->setCcdMotionThreshold(0.0f);
        b.rigid->setCcdSweptSphereRadius(0.0f);
        return;
    }
    // Sweep a sphere a little thinner than the body's thinnest side, once the body moves more
    // than that in a step.
    btVector3 lo;
    btVector3 hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const float radius = 0.4f * std::min({extent.x(), extent.y(), extent.z()});
    b.rigid->setCcdMotionThreshold(radius);
    b.rigid->setCcdSweptSphereRadius(radius);
}

void BulletPhysicsWorld::syncFollowers(BodyRecord& b) {
    const btTransform& bodyPose = b.rigid->getWorldTransform();
    for (const std::uint32_t slot : b.colliders) {
        ColliderRecord& c = mColliders[slot];
        if (c.placement != Placement::object) {
            continue;
        }
        const btTransform world = bodyPose * c.frame;
        if (!sameTransform(world, c.object->getWorldTransform())) {
            c.object->setWorldTransform(world);
            c.object->setInterpolationWorldTransform(world);
            mWorld->updateSingleAabb(c.object.get());
        }
    }
}

void BulletPhysicsWorld::setBodyPose(BodyId id, const Pose& pose) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || !checkPose(pose, "body").empty()) {
        return;
    }
    const btTransform target = toBullet(normalised(pose));
    if (sameTransform(target, b->rigid->getWorldTransform())) {
        return;
    }
    b->rigid->setWorldTransform(target);
    if (!b->isKinematic) {
        // Kinematic bodies keep their last pose as the interpolation pose: Bullet derives their
        // velocity from the two, which is how they push what they move into.
        b->rigid->setInterpolationWorldTransform(target);
        b->rigid->activate(true);
    }
    mWorld->updateSingleAabb(b->rigid.get());
    syncFollowers(*b);
}

Pose BulletPhysicsWorld::bodyPose(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? fromBullet(b->rigid->getWorldTransform()) : Pose{};
}

void BulletPhysicsWorld::setVelocity(BodyId id, Vec3 velocity) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->isKinematic || !isFinite(velocity)) {
        return;
    }
    b->rigid->setLinearVelocity(toBullet(velocity) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
}

Vec3 BulletPhysicsWorld::velocity(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? fromBullet(b->rigid->getLinearVelocity()) : Vec3{0.0f};
}

void BulletPhysicsWorld::setAngularVelocity(BodyId id, Vec3 radiansPerSecond) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->isKinematic || !isFinite(radiansPerSecond)) {
        return;
    }
    b->rigid->setAngularVelocity(toBullet(radiansPerSecond) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
}

Vec3 BulletPhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? fromBullet(b->rigid->getAngularVelocity()) : Vec3{0.0f};
}

Status BulletPhysicsWorld::setMass(BodyId id, float mass) {
    BodyRecord* b = findBody(id);
    if (b == nullptr) {
        return {"body is not alive"};
    }
    if (!isPositive(mass)) {
        return {fmt::format("body mass must be positive and finite, got {}", mass)};
    }
    b->mass = mass;
    applyMassProperties(*b);
    return {};
}

float BulletPhysicsWorld::mass(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? b->mass : 0.0f;
}

Status BulletPhysicsWorld::setDrag(BodyId id, float drag) {
    BodyRecord* b = findBody(id);
    if (b == nullptr) {
        return {"body is not alive"};
    }
    if (!isNonNegative(drag)) {
        return {fmt::format("body drag must be finite and not negative, got {}", drag)};
    }
    b->drag = drag;
    return {};
}

float BulletPhysicsWorld::drag(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? b->drag : 0.0f;
}

Status BulletPhysicsWorld::setAngularDrag(BodyId id, float angularDrag) {
    BodyRecord* b = findBody(id);
    if (b == nullptr) {
        return {"body is not alive"};
    }
    if (!isNonNegative(angularDrag)) {
        return {fmt::format("body angular drag must be finite and not negative, got {}", angularDrag)};
    }
    b->angularDrag = angularDrag;
    return {};
}

float BulletPhysicsWorld::angularDrag(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? b->angularDrag : 0.0f;
}

Status BulletPhysicsWorld::setMaxAngularVelocity(BodyId id, float radiansPerSecond) {
    BodyRecord* b = findBody(id);
    if (b == nullptr) {
        return {"body is not alive"};
    }
    if (!isNonNegative(radiansPerSecond)) {
        return {fmt::format("body max angular velocity must be finite and not negative, got {}", radiansPerSecond)};
    }
    b->maxAngularVelocity = radiansPerSecond;
    return {};
}

float BulletPhysicsWorld::maxAngularVelocity(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? b->maxAngularVelocity : 0.0f;
}

void BulletPhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->useGravity == useGravity) {
        return;
    }
    b->useGravity = useGravity;
    applyGravity(*b);
    b->rigid->activate();
}

bool BulletPhysicsWorld::useGravity(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr && b->useGravity;
}

void BulletPhysicsWorld::setKinematic(BodyId id, bool isKinematic) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->isKinematic == isKinematic) {
        return;
    }
    btRigidBody& rigid = *b->rigid;
    wakeTouching(&rigid);
    mWorld->removeRigidBody(&rigid);
    // Mesh colliders change representation with the body's kind (triangles or hull).
    std::vector<std::uint32_t> meshes;
    for (const std::uint32_t slot : b->colliders) {
        if (mColliders[slot].primitive == Primitive::mesh) {
            meshes.push_back(slot);
        }
    }
    for (const std::uint32_t slot : meshes) {
        unplace(slot);
    }
    b->isKinematic = isKinematic;
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.clearForces();
    applyMassProperties(*b);
    mWorld->addRigidBody(&rigid, kAllFilter, kAllFilter);
    applyGravity(*b);
    for (const std::uint32_t slot : meshes) {
        buildShape(slot);
        place(slot);
    }
    refilter(&rigid);
    for (const std::uint32_t slot : b->colliders) {
        if (mColliders[slot].placement == Placement::object) {
            refilter(mColliders[slot].object.get());
        }
    }
}

bool BulletPhysicsWorld::isKinematic(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr && b->isKinematic;
}

void BulletPhysicsWorld::setConstraints(BodyId id, BodyConstraints constraints) {
    BodyRecord* b = findBody(id);
    if (b == nullptr) {
        return;
    }
    b->constraints = constraints;
    applyConstraints(*b);
}

BodyConstraints BulletPhysicsWorld::constraints(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? b->constraints : BodyConstraints{};
}

void BulletPhysicsWorld::setContinuousCollision(BodyId id, bool enabled) {
    BodyRecord* b = findBody(id);
    if (b == nullptr) {
        return;
    }
    b->continuousCollision = enabled;
    applyContinuousCollision(*b);
}

bool BulletPhysicsWorld::continuousCollision(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr && b->continuousCollision;
}

bool BulletPhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void BulletPhysicsWorld::wakeUp(BodyId id) {
    if (BodyRecord* b = findBody(id)) {
        b->rigid->activate(true);
    }
}

std::uint64_t BulletPhysicsWorld::userData(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? b->userData : 0;
}

// --- Forces ------------------------------------------------------------------------------------

void BulletPhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->isKinematic || !isFinite(force)) {
        return;
    }
    btRigidBody& rigid = *b->rigid;
    const btVector3 f = toBullet(force);
    switch (mode) {
    case ForceMode::force:
        rigid.applyCentralForce(f);
        break;
    case ForceMode::acceleration:
        rigid.applyCentralForce(f * b->mass);
        break;
    case ForceMode::impulse:
        rigid.applyCentralImpulse(f);
        break;
    case ForceMode::velocityChange:
        rigid.applyCentralImpulse(f * b->mass);
        break;
    }
    rigid.activate(true);
}

void BulletPhysicsWorld::addRelativeForce(BodyId id, Vec3 force, ForceMode mode) {
    if (const BodyRecord* b = findBody(id)) {
        addForce(id, fromBullet(b->rigid->getWorldTransform().getBasis() * toBullet(force)), mode);
    }
}

void BulletPhysicsWorld::addForceAtPosition(BodyId id, Vec3 force, Vec3 point, ForceMode mode) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->isKinematic || !isFinite(force) || !isFinite(point)) {
        return;
    }
    btRigidBody& rigid = *b->rigid;
    const btVector3 lever = toBullet(point) - rigid.getWorldTransform().getOrigin();
    const btVector3 f = toBullet(force);
    switch (mode) {
    case ForceMode::force:
        rigid.applyForce(f, lever);
        break;
    case ForceMode::acceleration:
        rigid.applyForce(f * b->mass, lever);
        break;
    case ForceMode::impulse:
        rigid.applyImpulse(f, lever);
        break;
    case ForceMode::velocityChange:
        rigid.applyImpulse(f * b->mass, lever);
        break;
    }
    rigid.activate(true);
}

void BulletPhysicsWorld::addTorque(BodyId id, Vec3 torque, ForceMode mode) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->isKinematic || !isFinite(torque)) {
        return;
    }
    btRigidBody& rigid = *b->rigid;
    const btVector3 t = toBullet(torque);
    // Acceleration and velocity change ignore inertia: turn them into the torque that gives them.
    const auto inertiaTimes = [&](const btVector3& v) {
        const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
        const btVector3 inverse = rigid.getInvInertiaDiagLocal();
        const btVector3 local = basis.transpose() * v;
        const btVector3 scaled(inverse.x() != 0.0f ? local.x() / inverse.x() : 0.0f,
                               inverse.y() != 0.0f ? local.y() / inverse.y() : 0.0f,
                               inverse.z() != 0.0f ? local.z() / inverse.z() : 0.0f);
        return basis * scaled;
    };
    switch (mode) {
    case ForceMode::force:
        rigid.applyTorque(t);
        break;
    case ForceMode::acceleration:
        rigid.applyTorque(inertiaTimes(t));
        break;
    case ForceMode::impulse:
        rigid.applyTorqueImpulse(t);
        break;
    case ForceMode::velocityChange:
        rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor());
        break;
    }
    rigid.activate(true);
}

void BulletPhysicsWorld::addRelativeTorque(BodyId id, Vec3 torque, ForceMode mode) {
    if (const BodyRecord* b = findBody(id)) {
        addTorque(id, fromBullet(b->rigid->getWorldTransform().getBasis() * toBullet(torque)), mode);
    }
}

void BulletPhysicsWorld::addExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwardsModifier,
                                           ForceMode mode) {
    const BodyRecord* b = findBody(id);
    if (b == nullptr || !std::isfinite(force) || !isFinite(centre) || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier)) {
        return;
    }
    const Vec3 position = fromBullet(b->rigid->getWorldTransform().getOrigin());
    float falloff = 1.0f;
    if (radius > 0.0f) {
        falloff = 1.0f - distance(centre, position) / radius;
        if (falloff <= 0.0f) {
            return;
        }
    }
    Vec3 direction = normalizeSafe(position - (centre - kWorldUp * upwardsModifier));
    if (direction == Vec3{0.0f}) {
        direction = kWorldUp;
    }
    addForce(id, direction * (force * falloff), mode);
}

// --- Stepping ----------------------------------------------------------------------------------

void BulletPhysicsWorld::setGravity(Vec3 gravity) {
    if (!isFinite(gravity)) {
        return;
    }
    mGravity = gravity;
    mWorld->setGravity(toBullet(gravity));
    for (BodyRecord& b : mBodies) {
        if (b.alive) {
            b.rigid->activate();
        }
    }
}

void BulletPhysicsWorld::beforeCollisionDetection(btScalar dt) {
    for (BodyRecord& b : mBodies) {
        if (!b.alive) {
            continue;
        }
        btRigidBody& rigid = *b.rigid;
        if (!b.isKinematic && rigid.isActive()) {
            rigid.setLinearVelocity(rigid.getLinearVelocity() * (1.0f / (1.0f + b.drag * dt)));
            rigid.setAngularVelocity(rigid.getAngularVelocity() * (1.0f / (1.0f + b.angularDrag * dt)));
        }
        b.linearBeforeSolve = rigid.getLinearVelocity();
        b.angularBeforeSolve = rigid.getAngularVelocity();
    }
}

void BulletPhysicsWorld::beforeIntegration(btScalar dt) {
    for (BodyRecord& b : mBodies) {
        if (!b.alive || b.isKinematic || !b.rigid->isActive()) {
            continue;
        }
        btRigidBody& rigid = *b.rigid;
        // The solver honours the axis factors, but gyroscopic terms may not: zero frozen axes here.
        rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
        btVector3 spin = rigid.getAngularVelocity() * rigid.getAngularFactor();
        const btScalar speed = spin.length();
        if (speed > b.maxAngularVelocity) {
            spin *= speed > 0.0f ? b.maxAngularVelocity / speed : 0.0f;
        }
        rigid.setAngularVelocity(spin);

        // Bullet's own continuous collision only handles convex bodies, and ours are compounds:
        // sweep here and shorten the step's motion to the first hit; the next step's contacts
        // then stop the body.
        const btVector3 motion = rigid.getLinearVelocity() * dt;
        if (b.continuousCollision && rigid.getCcdSquareMotionThreshold() > 0.0f &&
            motion.length2() > rigid.getCcdSquareMotionThreshold()) {
            const btScalar fraction = sweepFraction(b, motion);
            if (fraction < 1.0f) {
                b.clamped = true;
                b.velocityBeforeClamp = rigid.getLinearVelocity();
                rigid.setLinearVelocity(b.velocityBeforeClamp * fraction);
            }
        }
    }
}

void BulletPhysicsWorld::afterIntegration() {
    for (BodyRecord& b : mBodies) {
        if (b.alive && b.clamped) {
            b.rigid->setLinearVelocity(b.velocityBeforeClamp);
            b.clamped = false;
        }
    }
}

btScalar BulletPhysicsWorld::sweepFraction(const BodyRecord& b, const btVector3& motion) const {
    class Sweep final : public btCollisionWorld::ClosestConvexResultCallback {
    public:
        Sweep(const BulletPhysicsWorld& world, const btCollisionObject* body, const btVector3& from,
              const btVector3& to)
            : ClosestConvexResultCallback(from, to), mWorld(world), mBody(body), mMotion(to - from) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return other != mBody && other->hasContactResponse() && mWorld.objectsMayInteract(mBody, other);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            // Surfaces the motion leaves or slides along do not stop it.
            if (result.m_hitNormalLocal.dot(mMotion) >= 0.0f) {
                return m_closestHitFraction;
            }
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }

    private:
        const BulletPhysicsWorld& mWorld;
        const btCollisionObject* mBody;
        btVector3 mMotion;
    };
    const btVector3 from = b.rigid->getWorldTransform().getOrigin();
    const btVector3 to = from + motion;
    Sweep sweep(*this, b.rigid.get(), from, to);
    mQuerySphere.setUnscaledRadius(b.rigid->getCcdSweptSphereRadius());
    mWorld->convexSweepTest(&mQuerySphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), sweep,
                            mWorld->getDispatchInfo().m_allowedCcdPenetration);
    return sweep.hasHit() ? sweep.m_closestHitFraction : 1.0f;
}

void BulletPhysicsWorld::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    mEvents.triggers.assign(mPendingTriggerExits.begin(), mPendingTriggerExits.end());
    mEvents.collisions.assign(mPendingCollisionExits.begin(), mPendingCollisionExits.end());
    mPendingTriggerExits.clear();
    mPendingCollisionExits.clear();

    mWorld->stepSimulation(dt, 0, dt);
    // Bullet refreshes bounds before its collision detection; refresh them after the motion too,
    // so that queries between steps see bodies where they are.
    mWorld->updateAabbs();
    for (BodyRecord& b : mBodies) {
        if (b.alive && !b.isKinematic) {
            syncFollowers(b);
        }
    }
    collectContacts();
}

btVector3 BulletPhysicsWorld::pointVelocity(std::uint32_t colliderSlot, const btVector3& point) const {
    const std::uint32_t bodySlot = mColliders[colliderSlot].body;
    if (bodySlot == kNoSlot) {
        return {0, 0, 0};
    }
    const BodyRecord& b = mBodies[bodySlot];
    const btVector3 lever = point - b.rigid->getWorldTransform().getOrigin();
    return b.linearBeforeSolve + b.angularBeforeSolve.cross(lever);
}

void BulletPhysicsWorld::collectContacts() {
    mContacts.clear();
    const int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = mDispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) {
            continue;
        }
        int deepest = 0;
        for (int p = 1; p < points; ++p) {
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) {
                deepest = p;
            }
        }
        const btManifoldPoint& point = m->getContactPoint(deepest);
        const std::uint32_t slot0 = colliderAt(m->getBody0(), point.m_index0);
        const std::uint32_t slot1 = colliderAt(m->getBody1(), point.m_index1);
        if (slot0 == kNoSlot || slot1 == kNoSlot || !collidersMayInteract(slot0, slot1)) {
            continue;
        }
        const ColliderRecord& c0 = mColliders[slot0];
        const ColliderRecord& c1 = mColliders[slot1];
        Contact contact;
        contact.trigger = c0.isTrigger || c1.isTrigger;
        contact.depth = point.getDistance();
        if (contact.depth > (contact.trigger ? 0.0f : kContactOffset)) {
            continue;
        }
        const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body 1 towards body 0.
        const bool swap = slot1 < slot0;
        contact.a = colliderId(swap ? slot1 : slot0);
        contact.b = colliderId(swap ? slot0 : slot1);
        contact.userDataA = swap ? c1.userData : c0.userData;
        contact.userDataB = swap ? c0.userData : c1.userData;
        contact.point = fromBullet(at);
        contact.normal = fromBullet(swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
        const btVector3 relative = pointVelocity(slot0, at) - pointVelocity(slot1, at);
        contact.relativeVelocity = fromBullet(swap ? -relative : relative);
        mContacts.push_back(contact);
    }
    std::sort(mContacts.begin(), mContacts.end(), [](const Contact& x, const Contact& y) {
        return contactLess(x, y) || (sameContactKey(x, y) && x.depth < y.depth);
    });
    // Several manifolds can join the same pair (a mesh's parts); the deepest sorts first.
    mContacts.erase(std::unique(mContacts.begin(), mContacts.end(), sameContactKey), mContacts.end());

    const auto emit = [&](const Contact& c, ContactPhase phase) {
        if (c.trigger) {
            mEvents.triggers.push_back({phase, c.a, c.b, c.userDataA, c.userDataB});
        } else if (phase == ContactPhase::exit) {
            mEvents.collisions.push_back({phase, c.a, c.b, c.userDataA, c.userDataB, {}, {}, {}});
        } else {
            mEvents.collisions.push_back(
                {phase, c.a, c.b, c.userDataA, c.userDataB, c.point, c.normal, c.relativeVelocity});
        }
    };
    auto previous = mPreviousContacts.begin();
    auto current = mContacts.begin();
    while (previous != mPreviousContacts.end() || current != mContacts.end()) {
        if (current == mContacts.end() || (previous != mPreviousContacts.end() && contactLess(*previous, *current))) {
            emit(*previous++, ContactPhase::exit);
        } else if (previous == mPreviousContacts.end() || contactLess(*current, *previous)) {
            emit(*current, ContactPhase::enter);
            emit(*current++, ContactPhase::stay);
        } else {
            emit(*current++, ContactPhase::stay);
            ++previous;
        }
    }
    std::swap(mPreviousContacts, mContacts);
    std::sort(mEvents.triggers.begin(), mEvents.triggers.end(), eventLess<TriggerEvent>);
    std::sort(mEvents.collisions.begin(), mEvents.collisions.end(), eventLess<CollisionEvent>);
}

// --- Queries -----------------------------------------------------------------------------------

namespace {

struct QueryRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    float length = 0.0f;
};

// Normalises a query's direction and clamps its length; false when the query can find nothing.
bool makeRay(Vec3 origin, Vec3 direction, float maxDistance, QueryRay& ray) {
    const float length = magnitude(direction);
    if (!isFinite(origin) || !(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) {
        return false;
    }
    ray.origin = origin;
    ray.direction = direction / length;
    ray.length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

bool hitLess(const Hit& x, const Hit& y) {
    return std::tie(x.distance, x.collider.index, x.collider.generation) <
           std::tie(y.distance, y.collider.index, y.collider.generation);
}

void prepareRayCallback(btBroadphaseRayCallback& callback, const QueryRay& ray) {
    const Vec3 d = ray.direction;
    const auto inverse = [](float v) { return v == 0.0f ? BT_LARGE_FLOAT : 1.0f / v; };
    callback.m_rayDirectionInverse = btVector3(inverse(d.x), inverse(d.y), inverse(d.z));
    callback.m_signs[0] = callback.m_rayDirectionInverse[0] < 0.0f;
    callback.m_signs[1] = callback.m_rayDirectionInverse[1] < 0.0f;
    callback.m_signs[2] = callback.m_rayDirectionInverse[2] < 0.0f;
    callback.m_lambda_max = ray.length;
}

// Collects hits of one query: the nearest only, or the nearest per collider for all of them.
class HitCollector {
public:
    HitCollector(bool nearestOnly, float length, std::vector<Hit>* all)
        : mNearestOnly(nearestOnly), mLength(length), mAll(all) {}

    // How far a hit can still matter.
    float reach() const { return mNearestOnly && mNearest ? mNearest->distance : mLength; }
    void add(const Hit& hit) {
        if (!mNearestOnly) {
            mAll->push_back(hit);
        } else if (!mNearest || hitLess(hit, *mNearest)) {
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
        if (!mMask.contains(c.layer) || (c.isTrigger && mTriggers == QueryTriggers::ignore)) {
            return;
        }
        const float reach = mHits.reach();
        const btTransform xf = mWorld.shapeTransform(c);
        const btMatrix3x3& basis = xf.getBasis();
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
            ShapeRayResult result(xf, reach / mRay.length);
            // Bullet's signature wants a mutable object it only reads.
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), c.bulletShape.get(), xf,
                                            result);
            if (result.hit.found) {
                Vec3 normal = glm::normalize(fromBullet(result.hit.normal));
                if (glm::dot(normal, mRay.direction) > 0.0f) {
                    normal = -normal;
                }
                addHit(slot, result.hit.fraction * mRay.length, normal);
            }
            return;
        }
        }
        if (local) {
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

class BulletPhysicsWorld::SweepQuery final : public btBroadphaseRayCallback {
public:
    SweepQuery(const BulletPhysicsWorld& world, const QueryRay& ray, float radius, LayerMask mask,
               QueryTriggers triggers, HitCollector& hits)
        : mWorld(world), mRay(ray), mRadius(radius), mMask(mask), mTriggers(triggers), mHits(hits),
          mFrom(btQuaternion::getIdentity(), toBullet(ray.origin)),
          mTo(btQuaternion::getIdentity(), toBullet(ray.origin + ray.direction * ray.length)) {
        prepareRayCallback(*this, ray);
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
                local = raySphere(origin, direction, reach, c.radius + mRadius);
            } else {
                local = rayCapsule(origin, direction, reach, c.radius + mRadius, c.halfSegment, c.axis);
            }
            if (local) {
                const Vec3 normal = fromBullet(basis * toBullet(local->normal));
                add(slot, local->distance, mRay.origin + mRay.direction * local->distance - normal * mRadius, normal);
            }
            return;
        }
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
    btCollisionAlgorithm* algorithm =
        mDispatcher->findAlgorithm(&sphereWrap, &shapeWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm == nullptr) {
        return false;
    }
    TouchResult result(&sphereWrap, &shapeWrap);
    algorithm->processCollision(&sphereWrap, &shapeWrap, mWorld->getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    mDispatcher->freeCollisionAlgorithm(algorithm);
    return result.touched();
}

std::optional<Hit> BulletPhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                               QueryTriggers triggers) const {
    QueryRay ray;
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
    out.clear();
    QueryRay ray;
    if (!makeRay(origin, direction, maxDistance, ray)) {
        return;
    }
    HitCollector hits(false, ray.length, &out);
    RayQuery query(*this, ray, mask, triggers, hits);
    mBroadphase->rayTest(toBullet(ray.origin), toBullet(ray.origin + ray.direction * ray.length), query);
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
    if (!isFinite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        return;
    }
    OverlapQuery query(*this, centre, radius, mask, triggers, out);
    const btVector3 extent(radius, radius, radius);
    mBroadphase->aabbTest(toBullet(centre) - extent, toBullet(centre) + extent, query);
    std::sort(out.begin(), out.end());
}

} // namespace

std::unique_ptr<PhysicsWorld> makePhysicsWorld(const WorldSettings& settings) {
    return std::make_unique<BulletPhysicsWorld>(settings);
}

} // namespace platform::physics
