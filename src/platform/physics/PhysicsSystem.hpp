#pragma once
// The scene's physics: the system that owns the physics world, keeps it in step with the
// colliders and rigid bodies of the scene, and hands the step's contacts to the behaviours.
//
// Each fixed step (after the behaviours' fixedUpdate):
//   1. push what moved since the last step: kinematic bodies (to their transform's pose),
//      dynamic bodies whose transform was moved by game code (a teleport), static colliders,
//      colliders on child objects of their body, scales and layers;
//   2. run one physics step;
//   3. write the dynamic bodies' poses to their transforms (parents before children);
//   4. deliver the step's events, triggers first, then collisions, in the physics world's order
//      (by pair, exit before enter before stay). Each event goes to the enabled behaviours of
//      both objects, and of the body's object when a collider sits on a child of it. Handles are
//      checked before every call, so a handler may disable or destroy anything.
// No fixed step runs at time scale 0, so nothing moves and nothing is reported then.
//
// The layer collision matrix and the per-pair ignores belong to the physics world the system
// owns; the system lives as long as its World, so both survive scene loads (pairs end when a
// collider is destroyed).
//
// Add the system before the scene's objects wake: a collider or body enabled while the world has
// no PhysicsSystem stays out of physics until it is enabled again.

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/System.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class Transform;
class TypeRegistry;

using QueryTriggers = physics::QueryTriggers;

/// One collider struck by a query. The pointers are valid for the frame (hold handles to keep
/// them longer).
struct RaycastHit {
    Collider* collider = nullptr;
    /// The collider's body, possibly on an ancestor; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The collider's own transform: the struck object.
    Transform* transform = nullptr;
    Vec3 point{0.0f};
    /// Surface normal at `point`, facing the query.
    Vec3 normal{0.0f};
    /// Metres from the query's origin along its normalised direction.
    float distance = 0.0f;
};

class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(const physics::WorldSettings& settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The world's physics system, or null when it has none.
    static PhysicsSystem* of(const World& world);

    void fixedStep(World& world, float dt) override;

    void setGravity(Vec3 gravity) { mPhysics->setGravity(gravity); }
    Vec3 gravity() const { return mPhysics->gravity(); }

    // ---- filtering ---------------------------------------------------------------------------
    /// Layers a and b (0..31) stop (or resume) colliding; symmetric. No contacts and no trigger
    /// events between them; queries filter by masks instead.
    void ignoreLayerCollision(int a, int b, bool ignore = true) { mPhysics->ignoreLayerCollision(a, b, ignore); }
    bool isLayerCollisionIgnored(int a, int b) const { return mPhysics->isLayerCollisionIgnored(a, b); }
    /// The two colliders stop (or resume) colliding, through disabling and enabling either, until
    /// one is destroyed. Both must have been enabled once (a warning is logged otherwise).
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool isCollisionIgnored(const Collider& a, const Collider& b) const;

    // ---- queries -----------------------------------------------------------------------------
    // As physics::PhysicsWorld's: directions need not be unit length, triggers are hit unless
    // `triggers` says otherwise, disabled colliders never. All-hits results come nearest first;
    // the fill overloads clear `out` and reuse its storage.

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::hit) const;
    void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                    std::vector<RaycastHit>& out) const;
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::all(),
                                       QueryTriggers triggers = QueryTriggers::hit) const;
    /// The nearest hit on the segment from `from` to `to`.
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, LayerMask mask = LayerMask::all(),
                                       QueryTriggers triggers = QueryTriggers::hit) const;
    /// A sphere swept from `origin`; what it overlaps at the start is hit at distance 0.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                         LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::hit) const;
    void sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                       QueryTriggers triggers, std::vector<RaycastHit>& out) const;
    std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                          LayerMask mask = LayerMask::all(),
                                          QueryTriggers triggers = QueryTriggers::hit) const;
    /// Colliders touching or inside the sphere, each once.
    void overlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                       std::vector<Collider*>& out) const;
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::hit) const;

    /// The physics world itself, for engine code that needs more than the scene-level calls.
    physics::PhysicsWorld& physicsWorld() { return *mPhysics; }
    const physics::PhysicsWorld& physicsWorld() const { return *mPhysics; }

private:
    friend class Collider;
    friend class Rigidbody;

    // Called by the components.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void colliderDestroyed(Collider& collider);
    void colliderShapeChanged(Collider& collider);
    void colliderTriggerChanged(Collider& collider);
    void bodyEnabled(Rigidbody& body);
    void bodyDisabled(Rigidbody& body);

    /// Puts the collider on its nearest enabled body (or makes it static) at its current pose.
    void attach(Collider& collider);
    /// Re-attaches every collider made in the subtree of `root`.
    void attachSubtree(Transform& root);
    void syncBeforeStep();
    void syncCollider(Collider& collider);
    void writeBackAfterStep();
    void deliverEvents(World& world);
    Collider* colliderFrom(std::uint64_t userData) const;
    bool toSceneHit(const physics::Hit& hit, RaycastHit& out) const;

    std::unique_ptr<physics::PhysicsWorld> mPhysics;
    const World* mWorld = nullptr;
    // Components with something in the physics world; dead handles are dropped as they are met.
    std::vector<Handle<Collider>> mColliders;
    // Bodies by depth in the hierarchy, so that parents write their poses before children.
    std::vector<Handle<Rigidbody>> mBodies;
    // Fixed steps synced so far, for the bodies that follow only every few steps.
    std::uint32_t mSyncStep = 0;
    // Query scratch, reused so that hot paths do not allocate.
    mutable std::vector<physics::Hit> mHits;
    mutable std::vector<physics::ColliderId> mOverlaps;
    mutable std::vector<RaycastHit> mScratch;
};

/// Registers BoxCollider, SphereCollider, CapsuleCollider and Rigidbody.
void registerPhysicsTypes(TypeRegistry& registry);

} // namespace platform
