#pragma once
// Value types of the physics world: ids, shape and body descriptions, query hits and the events a
// step collects. None of them refers to Bullet.

#include "platform/core/Math.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::physics {

/// A collider in one world: a slot index and the generation of the slot when it was created.
/// A default id is never valid; an id whose collider was destroyed stays invalid for good (the
/// world's calls treat it as a no-op or answer false).
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(const ColliderId&, const ColliderId&) = default;
    friend bool operator<(const ColliderId& a, const ColliderId& b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};

/// A rigid body in one world; same rules as ColliderId.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(const BodyId&, const BodyId&) = default;
    friend bool operator<(const BodyId& a, const BodyId& b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};

/// A joint between two bodies; same rules as ColliderId.
struct JointId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(const JointId&, const JointId&) = default;
};

/// Position and rotation of a frame.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The outcome of a call that checks its input: empty `error` when accepted, otherwise what is
/// wrong, phrased so that a caller can prefix where the value came from.
struct Status {
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// The outcome of a create call: a valid id, or an invalid one and the reason.
template <typename Id>
struct Created {
    Id id;
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// Box of full extents `size`, centred at `centre` in the collider's frame.
struct BoxShape {
    Vec3 centre{0.0f};
    Vec3 size{1.0f};
};

struct SphereShape {
    Vec3 centre{0.0f};
    float radius = 0.5f;
};

/// Capsule along axis `direction` (0 = x, 1 = y, 2 = z). `height` is the full height, caps
/// included; a height below twice the radius gives a sphere.
struct CapsuleShape {
    Vec3 centre{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

/// Triangle list in the collider's frame: three indices per triangle. A static collider or one on
/// a kinematic body uses the triangles as they are (hit from either side, no inside). On a
/// dynamic body, or when `convex` is set, the mesh stands for the convex hull of its vertices.
struct MeshShape {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    bool convex = false;
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

/// Everything a collider is made from.
struct ColliderDesc {
    ColliderShape shape = BoxShape{};
    /// The collider's frame: its world pose when static, its pose relative to the body's origin
    /// when `body` is set (a collider on a child object of the body's object).
    Pose pose;
    /// Multiplies the shape per axis of the collider's frame, like a transform's lossy scale:
    /// box sizes and centres per axis, a sphere's radius by the largest axis, a capsule's radius by
    /// the larger of its two cross axes and its height by its own axis. A negative axis mirrors
    /// centres and mesh vertices; sizes take its magnitude.
    Vec3 scale{1.0f};
    /// The body this collider belongs to; a default id makes a static collider.
    BodyId body;
    /// A trigger has no contact response; it reports overlaps as trigger events.
    bool isTrigger = false;
    /// A disabled collider has no contacts, no trigger events and is not hit by queries.
    bool enabled = true;
    /// 0..31.
    int layer = 0;
    /// Kept for the caller (the scene stores its component handle here), returned in hits and events.
    std::uint64_t userData = 0;
};

/// Axes of the world frame.
struct AxisFlags {
    bool x = false;
    bool y = false;
    bool z = false;

    friend bool operator==(const AxisFlags&, const AxisFlags&) = default;
    static constexpr AxisFlags all() { return {true, true, true}; }
};

/// Per-axis freezing of a body's motion, in world axes.
struct BodyConstraints {
    AxisFlags freezePosition;
    AxisFlags freezeRotation;

    friend bool operator==(const BodyConstraints&, const BodyConstraints&) = default;
};

/// Everything a rigid body is made from. Its centre of mass is its origin.
struct BodyDesc {
    /// World pose of the body's origin.
    Pose pose;
    /// Kilograms, above 0 (also for a kinematic body: it needs one when made dynamic).
    float mass = 1.0f;
    /// Linear and angular drag per second, at least 0: each step scales the velocity by
    /// 1 / (1 + drag * dt) before forces are applied.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// A kinematic body is not moved by physics: it follows the poses given to setBodyPose, and
    /// still pushes dynamic bodies and sets off triggers.
    bool isKinematic = false;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    /// Radians per second; the spin of the body never exceeds it.
    float maxAngularVelocity = 7.0f;
    BodyConstraints constraints;
    /// Sweeps the body's motion each step so that fast bodies do not pass through thin colliders.
    bool continuousCollision = false;
    std::uint64_t userData = 0;
};

enum class JointKind : std::uint8_t {
    /// A ball joint whose child may swing in a cone about the frame's X axis and twist about it.
    coneTwist,
    /// Turns about the frame's Z axis only (knees, elbows).
    hinge,
};

/// Two bodies held together at one point. Each frame is the joint's frame relative to its body's
/// origin; at creation the two frames should coincide in the world (the pose the limits are
/// measured from). The bodies no longer collide with each other.
struct JointDesc {
    BodyId parent;
    BodyId child;
    Pose parentFrame;
    Pose childFrame;
    JointKind kind = JointKind::coneTwist;
    /// Cone twist: the swing about the frame's Y and Z axes and the twist about X, degrees, each
    /// 0 to 180 (either way from the rest pose).
    float swingY = 30.0f;
    float swingZ = 30.0f;
    float twist = 20.0f;
    /// Hinge: the turn about Z from `min` to `max` degrees.
    float min = -90.0f;
    float max = 90.0f;
};

/// How addForce and friends interpret their vector.
enum class ForceMode : std::uint8_t {
    force,          ///< Newtons over the next step: dv = F * dt / m.
    acceleration,   ///< Metres per second squared over the next step: dv = a * dt.
    impulse,        ///< Newton seconds, at once: dv = J / m.
    velocityChange, ///< Metres per second, at once: dv = v.
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers : std::uint8_t { hit, ignore };

/// One collider struck by a query.
struct Hit {
    ColliderId collider;
    Vec3 point{0.0f};
    /// Surface normal at `point`, facing the query.
    Vec3 normal{0.0f};
    /// Metres from the query's origin along its (normalised) direction.
    float distance = 0.0f;
    /// The collider's body; a default id for a static collider.
    BodyId body;
    std::uint64_t userData = 0;
};

enum class ContactPhase : std::uint8_t {
    exit,  ///< The pair stopped touching, or one of them was disabled or destroyed.
    enter, ///< The pair started touching during the step.
    stay,  ///< The pair touched during the step (also on the step it entered, after the enter).
};

/// A trigger overlap: at least one of the pair is a trigger and at least one has a body.
/// `a` has the lower index of the two; the scene delivers the event to both sides.
struct TriggerEvent {
    ContactPhase phase = ContactPhase::enter;
    ColliderId a;
    ColliderId b;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
};

/// A contact between two solid colliders, at least one of them on a dynamic body.
/// `a` has the lower index of the two. Exits carry no contact data.
struct CollisionEvent {
    ContactPhase phase = ContactPhase::enter;
    ColliderId a;
    ColliderId b;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    /// The deepest contact point, in the world.
    Vec3 point{0.0f};
    /// Unit normal pointing from b towards a.
    Vec3 normal{0.0f};
    /// Velocity of a's surface relative to b's at `point`, before the step resolved the contact.
    Vec3 relativeVelocity{0.0f};
};

/// What one step collected. Each list is ordered by pair (a, then b, each by index and
/// generation), and within a pair exit before enter before stay, so the order only depends on
/// the world's inputs.
struct StepEvents {
    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;
};

/// Settings of a new world.
struct WorldSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Constraint solver iterations per step.
    int solverIterations = 10;
    /// A body whose speeds stay below both thresholds (m/s, rad/s) for two seconds falls asleep.
    float sleepLinearSpeed = 0.8f;
    float sleepAngularSpeed = 1.0f;
};

} // namespace platform::physics
