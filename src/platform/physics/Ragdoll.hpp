#pragma once
// A character's ragdoll: one rigid body a bone, joined by cone-twist and hinge joints, described in
// data. While off, the bones are animated and the ragdoll only notes how fast they move; switched
// on, each bone gets a capsule body moving as the bone moved, the object's Animation and Animator
// stop, and after each physics step the bones follow their bodies.
//
//   {"type": "Ragdoll", "bones": [
//      {"bone": "Hips", "tip": "Spine", "radius": 0.14, "mass": 12},
//      {"bone": "LowerLeg.L", "parent": "UpperLeg.L", "tip": "Foot.L", "extra": 0.08, "radius": 0.06,
//       "mass": 4, "joint": "hinge", "min": -5, "max": 130}]}
//
// A bone's capsule runs from the bone to its `tip` (a bone below it) plus `extra` metres, along the
// bone's local +Y, with `radius`. `parent` is the ragdoll bone it hangs from (none for the root).
// "joint" is "coneTwist" (limits "swingY", "swingZ", "twist", degrees either way) or "hinge" (about
// the bone's local X, from "min" to "max" degrees). Masses are shares of `totalMass`. Without any
// "bones" the ragdoll uses the humanoid description over the shared skeleton's bone names.

#include "platform/data/FieldTraits.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {

class Transform;
template <typename T>
class TypeBuilder;

struct RagdollBone {
    std::string bone;
    std::string parent;
    std::string tip;
    float extra = 0.0f;
    float radius = 0.08f;
    float mass = 1.0f;
    physics::JointKind joint = physics::JointKind::coneTwist;
    float swingY = 30.0f;
    float swingZ = 30.0f;
    float twist = 20.0f;
    float min = -90.0f;
    float max = 90.0f;
};

template <>
struct FieldTraits<RagdollBone> : ValueCopy<RagdollBone> {
    static std::string expected() {
        return "a ragdoll bone {\"bone\", \"parent\", \"tip\", \"extra\", \"radius\", \"mass\", \"joint\", \"swingY\", "
               "\"swingZ\", \"twist\", \"min\", \"max\"}";
    }
    static void read(RagdollBone& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const RagdollBone& b) { return b.bone; }
};

class Ragdoll final : public Behaviour {
public:
    std::vector<RagdollBone> bones;
    /// Kilograms shared out by the bones' masses.
    float totalMass = 60.0f;
    /// Per second, on every body: enough that a limp body settles instead of rolling on.
    float drag = 0.3f;
    float angularDrag = 3.0f;
    /// Goes limp when the object starts (a body placed in a scene).
    bool limpOnStart = false;

    ~Ragdoll() override;

    /// The humanoid description used when `bones` is empty.
    static const std::vector<RagdollBone>& humanoid();

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

    /// Goes limp: bodies made moving as the bones last moved. False (nothing changes) when a bone
    /// of the description is missing or there is no physics; already on is true.
    bool enableRagdoll();
    /// Back to animation: the bodies go, the Animation and Animator run again.
    void disableRagdoll();
    /// enableRagdoll for scene data and scripts ("Ragdoll.EnableRagdoll").
    void goLimp() { enableRagdoll(); }
    bool isRagdoll() const { return !mBodies.empty(); }

    /// A push on every body, as Rigidbody::addExplosionForce.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           physics::ForceMode mode = physics::ForceMode::impulse);
    /// A push on the body of `bone` at a world point (a bullet's impulse). False without it.
    bool addForceAtPosition(std::string_view bone, Vec3 force, Vec3 point,
                            physics::ForceMode mode = physics::ForceMode::impulse);

    /// A push through the centre of the body of `bone`. False without it.
    bool addForce(std::string_view bone, Vec3 force, physics::ForceMode mode = physics::ForceMode::impulse);

    /// The bodies while on, in description order (tests and tools).
    const std::vector<physics::BodyId>& bodies() const { return mBodies; }
    const std::vector<physics::JointId>& joints() const { return mJoints; }
    const std::vector<RagdollBone>& description() const { return bones.empty() ? humanoid() : bones; }
    /// The largest speed of any body (0 while off).
    float largestSpeed() const;

    std::string validate() const;
    static void reflect(TypeBuilder<Ragdoll>& t);

private:
    struct Slot {
        Handle<Transform> bone;
        int parent = -1;
        /// Metres along the bone to its capsule's far end.
        float length = 0.2f;
        /// The body's centre from the bone, in the bone's frame (world units).
        Vec3 offset{0.0f};
        /// The bone's rotation relative to its parent ragdoll bone at rest.
        Quat restFromParent{1.0f, 0.0f, 0.0f, 0.0f};
        // The body's place at the last two frames' ends, while animated.
        Vec3 lastCentre{0.0f};
        Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 previousCentre{0.0f};
        Quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
        int seen = 0;
    };
    bool bind();
    Vec3 centreOf(const Slot& s) const;
    void setAnimationEnabled(bool enabled);
    void release();

    std::vector<Slot> mSlots;
    bool mBound = false;
    std::vector<physics::BodyId> mBodies;
    std::vector<physics::ColliderId> mColliders;
    std::vector<physics::JointId> mJoints;
};

} // namespace platform
