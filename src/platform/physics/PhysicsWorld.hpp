#pragma once
// The physics world the scene's collider and rigid-body components wrap. Colliders and bodies are
// ids; the world owns everything they stand for. Each frame the caller pushes the poses of
// kinematic bodies and of moved colliders, runs fixed steps, reads the dynamic bodies' poses back
// and delivers the step's events to game code. The world never calls out while it steps.
//
// Not thread-safe: queries share scratch state, so one thread uses a world at a time.

#include "platform/physics/PhysicsTypes.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace platform::physics {

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // --- Stepping ------------------------------------------------------------------------------

    /// Runs exactly one fixed step of `dt` seconds (the caller owns the accumulator and the time
    /// scale). A dt of 0 (or not a positive finite number) does nothing, and leaves the last
    /// step's events in place. Once warmed up a step allocates only when Bullet sets up or drops
    /// the collision algorithm of a pair of bodies coming together or apart.
    virtual void step(float dt) = 0;
    /// Events of the last step, valid until the next step. Exits caused by disabling or
    /// destroying a collider between steps are reported by the step that follows.
    virtual const StepEvents& events() const = 0;

    virtual void setGravity(Vec3 gravity) = 0;
    virtual Vec3 gravity() const = 0;

    // --- Collision filtering -----------------------------------------------------------------

    /// Layers a and b (0..31) stop (or resume) colliding with each other; symmetric, setting the
    /// same value again changes nothing. Ignored pairs have no contacts and no trigger events;
    /// queries are not affected.
    virtual void ignoreLayerCollision(int a, int b, bool ignore = true) = 0;
    virtual bool isLayerCollisionIgnored(int a, int b) const = 0;
    /// The two colliders stop (or resume) colliding with each other. Lasts through disabling and
    /// enabling either of them and ends when one is destroyed.
    virtual void ignoreCollision(ColliderId a, ColliderId b, bool ignore = true) = 0;
    virtual bool isCollisionIgnored(ColliderId a, ColliderId b) const = 0;

    // --- Colliders -----------------------------------------------------------------------------

    /// Rejects a degenerate shape (zero, negative or non-finite sizes), a non-finite pose or
    /// scale, a layer outside 0..31 and a body id that is not alive, saying which.
    virtual Created<ColliderId> createCollider(const ColliderDesc& desc) = 0;
    /// Reports exits for everything the collider touches and drops its ignored pairs.
    virtual void destroyCollider(ColliderId id) = 0;
    virtual bool isValid(ColliderId id) const = 0;

    /// Replaces the shape (any kind, including size and centre changes); checked like creation.
    virtual Status setShape(ColliderId id, const ColliderShape& shape) = 0;
    /// The shape as last set; null for a stale id. Valid until the collider is changed.
    virtual const ColliderShape* shape(ColliderId id) const = 0;
    /// World pose when static, pose relative to the body when on one (see ColliderDesc::pose).
    virtual Status setColliderPose(ColliderId id, const Pose& pose) = 0;
    virtual Pose colliderPose(ColliderId id) const = 0;
    /// Where the collider's frame is in the world now (for a collider on a body, after its
    /// body's last step or pose).
    virtual Pose colliderWorldPose(ColliderId id) const = 0;
    virtual Status setColliderScale(ColliderId id, Vec3 scale) = 0;
    virtual Vec3 colliderScale(ColliderId id) const = 0;
    /// Moves the collider onto `body` with `pose` relative to it, or makes it static with `pose`
    /// as its world pose when `body` is a default id.
    virtual Status setColliderBody(ColliderId id, BodyId body, const Pose& pose) = 0;
    virtual BodyId colliderBody(ColliderId id) const = 0;
    virtual void setTrigger(ColliderId id, bool isTrigger) = 0;
    virtual bool isTrigger(ColliderId id) const = 0;
    /// Disabling reports exits for everything the collider touches.
    virtual void setEnabled(ColliderId id, bool enabled) = 0;
    virtual bool isEnabled(ColliderId id) const = 0;
    virtual Status setLayer(ColliderId id, int layer) = 0;
    virtual int layer(ColliderId id) const = 0;
    virtual std::uint64_t userData(ColliderId id) const = 0;

    // --- Rigid bodies --------------------------------------------------------------------------

    /// Rejects a mass that is not positive, negative drags or maximum spin, and non-finite values,
    /// saying which. The body starts without colliders; give them `body` = its id.
    virtual Created<BodyId> createBody(const BodyDesc& desc) = 0;
    /// The body's colliders stay, as static colliders where they are.
    virtual void destroyBody(BodyId id) = 0;
    virtual bool isValid(BodyId id) const = 0;

    /// Kinematic: where the body goes during the next step (it moves there with the velocity
    /// that takes, pushing what is in the way). Dynamic: a teleport, which also wakes it.
    virtual void setBodyPose(BodyId id, const Pose& pose) = 0;
    virtual Pose bodyPose(BodyId id) const = 0;
    /// Ignored for kinematic bodies, whose velocity comes from their poses.
    virtual void setVelocity(BodyId id, Vec3 velocity) = 0;
    virtual Vec3 velocity(BodyId id) const = 0;
    virtual void setAngularVelocity(BodyId id, Vec3 radiansPerSecond) = 0;
    virtual Vec3 angularVelocity(BodyId id) const = 0;
    virtual Status setMass(BodyId id, float mass) = 0;
    virtual float mass(BodyId id) const = 0;
    virtual Status setDrag(BodyId id, float drag) = 0;
    virtual float drag(BodyId id) const = 0;
    virtual Status setAngularDrag(BodyId id, float angularDrag) = 0;
    virtual float angularDrag(BodyId id) const = 0;
    virtual Status setMaxAngularVelocity(BodyId id, float radiansPerSecond) = 0;
    virtual float maxAngularVelocity(BodyId id) const = 0;
    virtual void setUseGravity(BodyId id, bool useGravity) = 0;
    virtual bool useGravity(BodyId id) const = 0;
    /// Made kinematic, the body stops; made dynamic again, it continues from its current pose at
    /// rest.
    virtual void setKinematic(BodyId id, bool isKinematic) = 0;
    virtual bool isKinematic(BodyId id) const = 0;
    virtual void setConstraints(BodyId id, BodyConstraints constraints) = 0;
    virtual BodyConstraints constraints(BodyId id) const = 0;
    virtual void setContinuousCollision(BodyId id, bool enabled) = 0;
    virtual bool continuousCollision(BodyId id) const = 0;
    virtual bool isSleeping(BodyId id) const = 0;
    virtual void wakeUp(BodyId id) = 0;
    virtual std::uint64_t userData(BodyId id) const = 0;

    /// Forces act on dynamic bodies only and wake them; frozen axes take no part.
    virtual void addForce(BodyId id, Vec3 force, ForceMode mode = ForceMode::force) = 0;
    /// `force` in the body's local axes.
    virtual void addRelativeForce(BodyId id, Vec3 force, ForceMode mode = ForceMode::force) = 0;
    /// A force at a world point, which also turns the body about its centre of mass (its origin).
    virtual void addForceAtPosition(BodyId id, Vec3 force, Vec3 point, ForceMode mode = ForceMode::force) = 0;
    /// Torque in world axes: force mode dw = I^-1 T dt, acceleration dw = a dt, impulse
    /// dw = I^-1 J, velocity change dw = v.
    virtual void addTorque(BodyId id, Vec3 torque, ForceMode mode = ForceMode::force) = 0;
    /// Torque in the body's local axes.
    virtual void addRelativeTorque(BodyId id, Vec3 torque, ForceMode mode = ForceMode::force) = 0;
    /// A blast at `centre`. With d the distance from `centre` to the body's origin, the body gets
    /// `force` * (1 - d / radius) (nothing at d >= radius; the full force everywhere when radius
    /// <= 0) in `mode`, along the direction from (centre - up * upwardsModifier) to the body's
    /// origin (world up when they coincide). A positive modifier lowers the point the push comes
    /// from, which lifts the bodies; it does not change d. The push goes through the centre of
    /// mass, so it does not spin the body.
    virtual void addExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                                   ForceMode mode = ForceMode::force) = 0;

    // --- Joints --------------------------------------------------------------------------------

    /// Rejects bodies that are not alive or the same, limits outside 0..180 degrees (a hinge's min
    /// above its max) and non-finite frames, saying which. Destroying either body destroys it.
    virtual Created<JointId> createJoint(const JointDesc& desc) = 0;
    virtual void destroyJoint(JointId id) = 0;
    virtual bool isValid(JointId id) const = 0;
    /// The child's turn away from the joint's rest, degrees, about the frame's axes (twist, swing Y,
    /// swing Z for a cone twist; the hinge angle in x for a hinge). Zero for a stale id.
    virtual Vec3 jointAngles(JointId id) const = 0;

    // --- Queries -------------------------------------------------------------------------------
    // Directions need not be unit length; distances are metres along the normalised direction.
    // A zero direction, a negative or non-finite length or radius finds nothing. Queries see the
    // world as the last step or call left it, hit enabled colliders of the layers in `mask`, hit
    // triggers unless told to ignore them, and are not affected by ignored layer or collider
    // pairs. A ray does not hit a box, sphere or capsule it starts inside. All-hits results list
    // each collider once, nearest first (ties by id); the fill overloads clear `out` and reuse
    // its storage, and then no query allocates.

    virtual std::optional<Hit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::all(),
                                       QueryTriggers triggers = QueryTriggers::hit) const = 0;
    virtual void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                            std::vector<Hit>& out) const = 0;
    std::vector<Hit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::hit) const {
        std::vector<Hit> out;
        raycastAll(origin, direction, maxDistance, mask, triggers, out);
        return out;
    }

    /// The nearest hit of a ray from `from` to `to`.
    std::optional<Hit> linecast(Vec3 from, Vec3 to, LayerMask mask = LayerMask::all(),
                                QueryTriggers triggers = QueryTriggers::hit) const {
        return raycast(from, to - from, distance(from, to), mask, triggers);
    }

    /// A sphere of `radius` swept from `origin`. A collider the sphere already overlaps at the
    /// origin is hit at distance 0, with `point` the origin and `normal` against the direction.
    virtual std::optional<Hit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                          LayerMask mask = LayerMask::all(),
                                          QueryTriggers triggers = QueryTriggers::hit) const = 0;
    virtual void sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                               QueryTriggers triggers, std::vector<Hit>& out) const = 0;
    std::vector<Hit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                   LayerMask mask = LayerMask::all(),
                                   QueryTriggers triggers = QueryTriggers::hit) const {
        std::vector<Hit> out;
        sphereCastAll(origin, radius, direction, maxDistance, mask, triggers, out);
        return out;
    }

    /// Colliders that touch or overlap the sphere, each once, in id order.
    virtual void overlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                               std::vector<ColliderId>& out) const = 0;
    std::vector<ColliderId> overlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::all(),
                                          QueryTriggers triggers = QueryTriggers::hit) const {
        std::vector<ColliderId> out;
        overlapSphere(centre, radius, mask, triggers, out);
        return out;
    }
};

/// The Bullet-backed world.
std::unique_ptr<PhysicsWorld> makePhysicsWorld(const WorldSettings& settings = {});

} // namespace platform::physics
