#pragma once
// The scene's rigid-body component: makes its object (and the colliders on it and below it that
// have no nearer body) move under physics. A dynamic body writes its pose to the object's
// transform after each fixed step; a kinematic one follows its transform, and still pushes
// dynamic bodies and sets off triggers.

#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace platform::physics {
class PhysicsWorld;
}

namespace platform {

class PhysicsSystem;

using ForceMode = physics::ForceMode;
using RigidbodyConstraints = physics::BodyConstraints;

inline constexpr RigidbodyConstraints kFreezeNone{};
inline constexpr RigidbodyConstraints kFreezePosition{physics::AxisFlags::all(), {}};
inline constexpr RigidbodyConstraints kFreezeRotation{{}, physics::AxisFlags::all()};
inline constexpr RigidbodyConstraints kFreezeAll{physics::AxisFlags::all(), physics::AxisFlags::all()};

/// The settings are scene data and can be changed at run time; the run-time calls (forces,
/// velocities) need the body, which exists from the first enable. Disabling the component (or
/// deactivating its object) removes the body: its colliders become static where they are, or
/// join the next body up, until it is enabled again (at rest).
class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return mMass; }
    void setMass(float mass);
    float drag() const { return mDrag; }
    void setDrag(float drag);
    float angularDrag() const { return mAngularDrag; }
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return mUseGravity; }
    void setUseGravity(bool useGravity);
    bool isKinematic() const { return mIsKinematic; }
    /// Made kinematic, the body stops; made dynamic again, it continues from its pose at rest.
    void setKinematic(bool isKinematic);
    /// Radians per second.
    float maxAngularVelocity() const { return mMaxAngularVelocity; }
    void setMaxAngularVelocity(float radiansPerSecond);
    RigidbodyConstraints constraints() const;
    void setConstraints(RigidbodyConstraints constraints);
    bool continuousCollision() const { return mContinuousCollision; }
    void setContinuousCollision(bool enabled);
    /// A kinematic body follows its transform on every fixed step; given a number of steps above
    /// 1, only on every such step (the bodies spread over them), for bodies whose exact place
    /// matters less for a while: the hit boxes of characters nobody is looking at.
    void setFollowInterval(int steps) { mFollowInterval = steps > 1 ? steps : 1; }
    int followInterval() const { return mFollowInterval; }

    /// Metres per second; zero without a body.
    Vec3 velocity() const;
    /// Ignored for kinematic bodies. Before the first enable, the body starts with it.
    void setVelocity(Vec3 velocity);
    /// Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);

    /// Forces act on dynamic bodies only and wake them; without a body they are dropped.
    void addForce(Vec3 force, ForceMode mode = ForceMode::force);
    /// `force` in the object's local axes.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::force);
    /// A force at a world point, which also turns the body about its origin.
    void addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::force);
    /// `force` * (1 - d / radius) from `centre` (see physics::PhysicsWorld::addExplosionForce).
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::force);

    bool isSleeping() const;
    void wakeUp();

    /// The body in the physics world; a default id while the component is not enabled.
    physics::BodyId physicsId() const { return mId; }

    /// Refuses a dynamic body without a positive mass, negative drags or spin limits, and
    /// non-finite values or transforms.
    std::string validate() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsSystem;

    physics::PhysicsWorld* physicsWorld() const;

    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    bool mIsKinematic = false;
    float mMaxAngularVelocity = 7.0f;
    bool mFreezePositionX = false;
    bool mFreezePositionY = false;
    bool mFreezePositionZ = false;
    bool mFreezeRotationX = false;
    bool mFreezeRotationY = false;
    bool mFreezeRotationZ = false;
    bool mContinuousCollision = false;
    Vec3 mStartVelocity{0.0f};
    Vec3 mStartAngularVelocity{0.0f};

    physics::BodyId mId;
    // The transform's world pose as last given to or taken from the body, and the body's pose as
    // last read, so that a step moves only what changed.
    Vec3 mSyncedPosition{0.0f};
    Quat mSyncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    physics::Pose mReadPose;
    int mFollowInterval = 1;
    // Left as it was on this step (its follow interval), and so were its colliders.
    bool mFollowSkipped = false;
};

} // namespace platform
