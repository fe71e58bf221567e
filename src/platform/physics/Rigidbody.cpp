/*
 * Holds a body's settings as scene data and passes changes on to the physics world while a body
 * exists. Calls go through physicsWorld() and mId, and either may be missing, so both are tested
 * before the body is touched. Settings stay in their members without a body, velocities wait in
 * the start values, and forces are dropped. Nothing here assigns mId: onEnable and onDisable hand
 * the component to PhysicsSystem, which is a friend and can reach the private state.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/data/Reflect.hpp"

#include "platform/core/Log.hpp"
#include "platform/physics/PhysicsChecks.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

namespace platform {

namespace {

// A refused value is logged, not thrown or returned, so callers of the setters get no sign of
// failure. By then the setter has already stored the value in its member.
void report(const Rigidbody& body, const char* what, const physics::Status& status) {
    if (!status.ok()) {
        log::error("object \"{}\", Rigidbody: cannot set {}: {}", body.gameObject().name(), what, status.error);
    }
}

} // namespace

Rigidbody::~Rigidbody() {
    // Only reached with a live body when the world tears down without hooks: the colliders stay
    // where they are as static ones until they go too.
    if (mId != physics::BodyId{}) {
        // The body is destroyed directly in the physics world, without going through
        // PhysicsSystem::bodyDisabled as onDisable does.
        if (physics::PhysicsWorld* w = physicsWorld()) {
            w->destroyBody(mId);
        }
    }
}

// Null when the world has no PhysicsSystem. The system is looked up on each call rather than
// cached, so no pointer is kept that could outlive it.
physics::PhysicsWorld* Rigidbody::physicsWorld() const {
    PhysicsSystem* system = PhysicsSystem::of(world());
    return system != nullptr ? &system->physicsWorld() : nullptr;
}

// The member is written before the body is looked for, so a mass set while there is no body is
// kept and mass() returns it. The other plain setters follow the same pattern.
void Rigidbody::setMass(float mass) {
    mMass = mass;
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        report(*this, "mass", w->setMass(mId, mass));
    }
}

void Rigidbody::setDrag(float drag) {
    mDrag = drag;
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        report(*this, "drag", w->setDrag(mId, drag));
    }
}

void Rigidbody::setAngularDrag(float angularDrag) {
    mAngularDrag = angularDrag;
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        report(*this, "angular drag", w->setAngularDrag(mId, angularDrag));
    }
}

void Rigidbody::setUseGravity(bool useGravity) {
    mUseGravity = useGravity;
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->setUseGravity(mId, useGravity);
    }
}

// Becoming dynamic needs a positive mass, while a kinematic body may carry any finite one. With a
// stored mass of 0, setKinematic(false) logs an error and returns before mIsKinematic changes, so
// component and body still agree. Without a body only the flag is stored.
void Rigidbody::setKinematic(bool isKinematic) {
    physics::PhysicsWorld* w = physicsWorld();
    if (!isKinematic && !detail::isPositive(mMass)) {
        log::error("object \"{}\", Rigidbody: cannot become dynamic with mass {}; it stays kinematic",
                   gameObject().name(), mMass);
        return;
    }
    mIsKinematic = isKinematic;
    if (w == nullptr || mId == physics::BodyId{}) {
        return;
    }
    // The body's mass may differ from the stored one, so it is brought into line before the
    // switch; afterwards the body would already be dynamic with the old mass.
    if (!isKinematic && w->mass(mId) != mMass) {
        report(*this, "mass", w->setMass(mId, mMass));
    }
    w->setKinematic(mId, isKinematic);
    // Either way the body carries on from where the transform is now.
    const Transform& t = transform();
    // The remembered poses are refreshed after the switch, since the direction of copying between
    // transform and body has just turned round. Left stale, they would make the next comparison
    // see a move that never happened.
    mSyncedPosition = t.position();
    mSyncedRotation = t.rotation();
    mReadPose = w->bodyPose(mId);
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    mMaxAngularVelocity = radiansPerSecond;
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        report(*this, "maximum angular velocity", w->setMaxAngularVelocity(mId, radiansPerSecond));
    }
}

// Packs the six separate flags, which are single fields in the scene data, into the form the
// physics world takes.
RigidbodyConstraints Rigidbody::constraints() const {
    return {{mFreezePositionX, mFreezePositionY, mFreezePositionZ},
            {mFreezeRotationX, mFreezeRotationY, mFreezeRotationZ}};
}

// Replaces all six flags at once. To freeze one more axis, start from constraints(), change that
// flag and pass the result back; a fresh value would release the others.
void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    mFreezePositionX = constraints.freezePosition.x;
    mFreezePositionY = constraints.freezePosition.y;
    mFreezePositionZ = constraints.freezePosition.z;
    mFreezeRotationX = constraints.freezeRotation.x;
    mFreezeRotationY = constraints.freezeRotation.y;
    mFreezeRotationZ = constraints.freezeRotation.z;
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->setConstraints(mId, constraints);
    }
}

void Rigidbody::setContinuousCollision(bool enabled) {
    mContinuousCollision = enabled;
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->setContinuousCollision(mId, enabled);
    }
}

// Zero without a body, even when setVelocity has stored a start velocity, because that value is
// not read here.
Vec3 Rigidbody::velocity() const {
    physics::PhysicsWorld* w = physicsWorld();
    return w != nullptr && mId != physics::BodyId{} ? w->velocity(mId) : Vec3{0.0f};
}

void Rigidbody::setVelocity(Vec3 velocity) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->setVelocity(mId, velocity);
    } else {
        // Without a body the velocity is kept as a start value instead of being lost. A later call
        // before the body exists overwrites it; the values do not add up.
        mStartVelocity = velocity;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    physics::PhysicsWorld* w = physicsWorld();
    return w != nullptr && mId != physics::BodyId{} ? w->angularVelocity(mId) : Vec3{0.0f};
}

void Rigidbody::setAngularVelocity(Vec3 radiansPerSecond) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->setAngularVelocity(mId, radiansPerSecond);
    } else {
        mStartAngularVelocity = radiansPerSecond;
    }
}

// Unlike setVelocity, a force given without a body is not kept for later. The same holds for the
// other force and torque calls below.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->addForce(mId, force, mode);
    }
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->addRelativeForce(mId, force, mode);
    }
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->addForceAtPosition(mId, force, point, mode);
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->addTorque(mId, torque, mode);
    }
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->addRelativeTorque(mId, torque, mode);
    }
}

void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->addExplosionForce(mId, force, centre, radius, upwardsModifier, mode);
    }
}

// False also when there is no body, so false alone does not prove that a body is awake and moving.
bool Rigidbody::isSleeping() const {
    physics::PhysicsWorld* w = physicsWorld();
    return w != nullptr && mId != physics::BodyId{} && w->isSleeping(mId);
}

void Rigidbody::wakeUp() {
    if (physics::PhysicsWorld* w = physicsWorld(); w != nullptr && mId != physics::BodyId{}) {
        w->wakeUp(mId);
    }
}

// Returns the message for the first setting that fails, or else whatever the transform check
// returns. The finite tests are needed beside the comparisons because NaN compares false with
// everything: mMass <= 0 would let it through. A mass of 0 is accepted for a kinematic body and
// refused for a dynamic one, while an infinite mass is refused for both.
std::string Rigidbody::validate() const {
    if (!detail::isFinite(mMass) || (!mIsKinematic && mMass <= 0.0f)) {
        return fmt::format("mass must be positive and finite unless the body is kinematic, got {}", mMass);
    }
    if (!detail::isFinite(mDrag) || mDrag < 0.0f) {
        return fmt::format("drag must be finite and at least 0, got {}", mDrag);
    }
    if (!detail::isFinite(mAngularDrag) || mAngularDrag < 0.0f) {
        return fmt::format("angularDrag must be finite and at least 0, got {}", mAngularDrag);
    }
    if (!detail::isFinite(mMaxAngularVelocity) || mMaxAngularVelocity < 0.0f) {
        return fmt::format("maxAngularVelocity must be finite and at least 0, got {}", mMaxAngularVelocity);
    }
    return detail::checkTransform(transform());
}

void Rigidbody::onEnable() {
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        system->bodyEnabled(*this);
    }
}

// Without a body there is nothing to hand back, so the call does nothing. This lets onDestroy call
// it whether or not the component was enabled.
void Rigidbody::onDisable() {
    if (mId == physics::BodyId{}) {
        return;
    }
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        system->bodyDisabled(*this);
    }
}

void Rigidbody::onDestroy() {
    onDisable();
}

// The fields are bound to the members, not to the setters, so a value written this way skips the
// mass check in setKinematic; validate covers the same case. Start velocities, the follow interval
// and the synced poses are run-time state and are left out.
void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mMass)
        .field("drag", &Rigidbody::mDrag)
        .field("angularDrag", &Rigidbody::mAngularDrag)
        .field("useGravity", &Rigidbody::mUseGravity)
        .field("isKinematic", &Rigidbody::mIsKinematic)
        .field("maxAngularVelocity", &Rigidbody::mMaxAngularVelocity)
        .field("freezePositionX", &Rigidbody::mFreezePositionX)
        .field("freezePositionY", &Rigidbody::mFreezePositionY)
        .field("freezePositionZ", &Rigidbody::mFreezePositionZ)
        .field("freezeRotationX", &Rigidbody::mFreezeRotationX)
        .field("freezeRotationY", &Rigidbody::mFreezeRotationY)
        .field("freezeRotationZ", &Rigidbody::mFreezeRotationZ)
        .field("continuousCollision", &Rigidbody::mContinuousCollision);
}

} // namespace platform
