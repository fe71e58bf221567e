#pragma once
// The Bullet implementation of PhysicsWorld, private to this folder: the records the world keeps
// and the class, whose definitions are split by concern. BulletPhysicsWorld.cpp builds and steps
// the world; BulletShapes.cpp builds the Bullet shapes; BulletColliders.cpp and BulletBodies.cpp
// hold the collider and body calls; BulletFiltering.cpp decides which pairs interact;
// BulletEvents.cpp turns contacts into trigger and collision events; BulletQueries.cpp answers
// rays, sweeps and overlaps. Only those sources include this header.

#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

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

namespace platform::physics::bullet {

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
// Bullet needs a finite ray; an "infinite" query reaches this far.
inline constexpr float kMaxQueryDistance = 100000.0f;
// Solid colliders count as touching within this distance, as the contact offset of other engines
// does; triggers only when they actually overlap.
inline constexpr float kContactOffset = 0.01f;
inline constexpr float kBoxMargin = 0.04f;
inline constexpr float kHullMargin = 0.01f;
inline constexpr int kAllFilter = -1;

inline bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isPositive(Vec3 v) {
    return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f && isFinite(v);
}
inline bool isPositive(float v) {
    return v > 0.0f && std::isfinite(v);
}
inline bool isNonNegative(float v) {
    return v >= 0.0f && std::isfinite(v);
}
inline float maxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Argument checks: an empty string when the value is acceptable, else what is wrong with it.
std::string show(Vec3 v);
std::string checkShape(const ColliderShape& shape);
std::string checkPose(const Pose& pose, std::string_view what);
std::string checkScale(Vec3 scale);
std::string checkLayer(int layer);

inline Pose normalised(Pose pose) {
    pose.rotation = glm::normalize(pose.rotation);
    return pose;
}

inline bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
           a.getBasis()[2] == b.getBasis()[2];
}

inline bool pairLess(ColliderId a1, ColliderId b1, ColliderId a2, ColliderId b2) {
    return std::tie(a1.index, a1.generation, b1.index, b1.generation) <
           std::tie(a2.index, a2.generation, b2.index, b2.generation);
}

template <typename Event>
inline bool eventLess(const Event& x, const Event& y) {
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

struct JointRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint32_t parent = 0;
    std::uint32_t child = 0;
    JointKind kind = JointKind::coneTwist;
    std::unique_ptr<btTypedConstraint> constraint;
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

    // Kinematic objects move only when we pose them, and their bounds are refreshed right there
    // (setBodyPose, syncFollowers, a collider's new pose, every placement); Bullet's version would
    // work out every one of them again, twice a step, standing still or not.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!object->isKinematicObject() && (m_forceUpdateAllAabbs || object->isActive())) {
                updateSingleAabb(object);
            }
        }
    }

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

// The broadphase: two of Bullet's trees sharing one pair cache. What no solver moves and holds no
// trigger (static colliders, kinematic bodies: doors, platforms, the hit boxes riding characters'
// bones) lives in the quiet tree, and two quiet objects never interact (objectsMayInteract turns
// every such pair away). So a quiet object that moves looks for pairs in the other tree only, and
// a crowd of moving hit boxes is never tested against itself or the level's statics; anything else
// that moves looks in both trees. The pairs found are the same as with one tree.
class SplitBroadphase final : public btBroadphaseInterface {
public:
    explicit SplitBroadphase(const BulletPhysicsWorld& world);
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;
    ~SplitBroadphase() override = default;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    // NOLINTNEXTLINE(google-default-arguments): the same defaults as Bullet's interface
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &mPairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &mPairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    // How many proxies each tree holds (the active one, the quiet one).
    int activeCount() const { return mActive.m_sets[0].m_leaves + mActive.m_sets[1].m_leaves; }
    int quietCount() const { return mQuiet.m_sets[0].m_leaves; }

private:
    // Quiet proxies are numbered above this: the pair cache keys its pairs by proxy numbers.
    static constexpr int kQuietIds = 1 << 30;
    static bool isQuiet(const btBroadphaseProxy& proxy) { return proxy.m_uniqueId > kQuietIds; }
    btDbvtBroadphase& treeOf(const btBroadphaseProxy& proxy) { return isQuiet(proxy) ? mQuiet : mActive; }
    // Pairs a new or moved proxy of one tree with what it overlaps in the other.
    void meetQuiet(const btDbvtProxy& active);
    void meetActive(const btDbvtProxy& quiet);

    const BulletPhysicsWorld& mWorld;
    btHashedOverlappingPairCache mPairs;
    btDbvtBroadphase mActive{&mPairs};
    // Never collided as a whole (its own pairs are all turned away): it only stores and answers.
    btDbvtBroadphase mQuiet{&mPairs};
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

inline bool contactLess(const Contact& x, const Contact& y) {
    if (pairLess(x.a, x.b, y.a, y.b)) {
        return true;
    }
    if (pairLess(y.a, y.b, x.a, x.b)) {
        return false;
    }
    return x.trigger < y.trigger;
}

inline bool sameContactKey(const Contact& x, const Contact& y) {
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
    // Whether nothing the object touches can come from the broadphase's quiet tree: no solver
    // moves it and it is no trigger.
    bool staysQuiet(const btCollisionObject& object) const;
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
    Created<JointId> createJoint(const JointDesc& desc) override;
    void destroyJoint(JointId id) override;
    bool isValid(JointId id) const override;
    Vec3 jointAngles(JointId id) const override;
    /// Destroys the joints that hold body slot `body` (before the body goes).
    void destroyJointsOf(std::uint32_t body);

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
    // Bounds of a kinematic object just added to the broadphase (when it is in the world), with
    // the contact margin that moving it would give them (updateAabbs leaves kinematic objects to us).
    void settleBounds(btCollisionObject& object);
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
    std::unique_ptr<SplitBroadphase> mBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
    PairFilter mPairFilter{*this};
    std::vector<ColliderRecord> mColliders;
    std::vector<std::uint32_t> mFreeColliders;
    std::vector<BodyRecord> mBodies;
    std::vector<std::uint32_t> mFreeBodies;
    std::vector<JointRecord> mJoints;
    std::vector<std::uint32_t> mFreeJoints;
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

} // namespace platform::physics::bullet
