// Bodies: their records on the Bullet side, the body calls and forces.

#include "platform/physics/BulletPhysicsWorld.hpp"

#include <fmt/format.h>

namespace platform::physics::bullet {

// --- Bodies ------------------------------------------------------------------------------------

Created<BodyId> BulletPhysicsWorld::createBody(const BodyDesc& desc) {
    // Each later check runs only while the error is still empty, so the first failure is the one
    // reported. A rejected description takes no slot and leaves the world untouched.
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
    // Taken only after emplace_back, so growth of the container cannot leave the reference
    // dangling.
    BodyRecord& b = mBodies[slot];
    b.alive = true;
    // destroyBody carries this count over its reset, so successive bodies in one slot get
    // different generations.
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
    // Without a motion state the pose lives in the rigid body alone. The inertia here is a
    // placeholder that applyMassProperties replaces below.
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_linearSleepingThreshold = mSettings.sleepLinearSpeed;
    info.m_angularSleepingThreshold = mSettings.sleepAngularSpeed;
    // Bullet's own damping stays off; the drag values are kept in the record.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    b.rigid = std::make_unique<btRigidBody>(info);
    // staysQuiet takes a user index of 0 or more for a collider slot, so a body carries -1 and
    // puts its slot in the second index. Both must be set before addRigidBody, which creates the
    // proxy and so asks staysQuiet.
    b.rigid->setUserIndex(-1);
    b.rigid->setUserIndex2(static_cast<int>(slot));
    const btTransform pose = toBullet(normalised(desc.pose));
    b.rigid->setWorldTransform(pose);
    // Without this, a kinematic body would seem to have jumped from the origin to its start pose,
    // and Bullet would derive a velocity from that.
    b.rigid->setInterpolationWorldTransform(pose);
    applyMassProperties(b);
    applyConstraints(b);
    applyContinuousCollision(b);
    mWorld->addRigidBody(b.rigid.get(), kAllFilter, kAllFilter);
    settleBounds(*b.rigid);
    // addRigidBody can overwrite a body's gravity with the Bullet world's own, so the record's
    // choice is applied again after it.
    applyGravity(b);
    // The setters multiply by the axis factors, so applyConstraints has to come first; a start
    // velocity along a frozen axis is dropped.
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
    // Bullet constraints refer to the rigid bodies they join, so they go while this one still
    // exists.
    destroyJointsOf(id.index);
    const btTransform bodyPose = b->rigid->getWorldTransform();
    // A copy, because the record's list is cleared and reset before the last loop needs the slots.
    const std::vector<std::uint32_t> colliders = b->colliders;
    for (const std::uint32_t slot : colliders) {
        unplace(slot);
        ColliderRecord& c = mColliders[slot];
        c.body = kNoSlot;
        // The pose was relative to the body and becomes a world pose. With an unrotated body at
        // (5, 0, 0), a collider at (1, 0, 0) ends up at (6, 0, 0).
        c.pose = fromBullet(bodyPose * toBullet(c.pose));
    }
    b->colliders.clear();
    // Must come before the removal, which drops the body's contact pairs.
    wakeTouching(b->rigid.get());
    mWorld->removeRigidBody(b->rigid.get());
    // Resetting the record frees the rigid body and its compound, which is why both had to leave
    // the world first. Only the generation survives, so that the next createBody in this slot
    // counts on from it.
    const std::uint32_t generation = b->generation;
    *b = BodyRecord{};
    b->generation = generation;
    mFreeBodies.push_back(id.index);
    // The colliders outlive their body: they are rebuilt without one and stay where they were.
    for (const std::uint32_t slot : colliders) {
        buildShape(slot);
        place(slot);
    }
}

// Brings Bullet's mass, inertia, flags and gravity in line with the record. Call it after a change
// of mass, kind or child shapes, since inertia is worked out from all three.
void BulletPhysicsWorld::applyMassProperties(BodyRecord& b) {
    btRigidBody& rigid = *b.rigid;
    if (b.isKinematic) {
        // A mass of zero makes setMassProps set the static flag, so the flags are corrected after
        // it, not before. The record keeps the real mass for a later return to dynamic.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(b.mass, inertia);
        } else {
            // A body without shapes gets the inertia of a sphere of radius 0.5: mass 10 gives 0.4
            // * 10 * 0.25 = 1 on each axis. With zero inertia Bullet would take the inverse as
            // zero too, and no torque could turn the body.
            btSphereShape(0.5f).calculateLocalInertia(b.mass, inertia);
        }
        rigid.setMassProps(b.mass, inertia);
        rigid.setCollisionFlags(rigid.getCollisionFlags() &
                                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        // The plain setActivationState does not leave DISABLE_DEACTIVATION, so a body that was
        // kinematic needs the forced call to be able to sleep again. Other states, sleep included,
        // are kept.
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
            rigid.forceActivationState(ACTIVE_TAG);
        }
    }
    // setMassProps changes only the local inertia; this refreshes the world one, which torque
    // impulses use before the next step.
    rigid.updateInertiaTensor();
    applyGravity(b);
}

// Needs both the flag and the vector: the flag keeps the Bullet world from handing the body its
// own gravity, and the zero vector removes what was set before. Bullet stores the pull as a force,
// mass times acceleration, so this runs again whenever the mass changes.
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

// A frozen axis gets factor 0 and a free one 1, and Bullet scales later forces and impulses by it.
void BulletPhysicsWorld::applyConstraints(BodyRecord& b) {
    const auto factor = [](AxisFlags frozen) {
        return btVector3(frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f);
    };
    b.rigid->setLinearFactor(factor(b.constraints.freezePosition));
    b.rigid->setAngularFactor(factor(b.constraints.freezeRotation));
    // The factors do not touch motion the body already has, so that is cut here: with y frozen,
    // (3, -2, 0) becomes (3, 0, 0). Unfreezing later does not bring it back.
    b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() * b.rigid->getLinearFactor());
    b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() * b.rigid->getAngularFactor());
}

void BulletPhysicsWorld::applyContinuousCollision(BodyRecord& b) {
    // An empty compound has no size to derive a radius from. A threshold of zero switches the
    // sweep off in Bullet.
    if (!b.continuousCollision || b.compound->getNumChildShapes() == 0) {
        b.rigid->setCcdMotionThreshold(0.0f);
        b.rigid->setCcdSweptSphereRadius(0.0f);
        return;
    }
    // Sweep a sphere a little thinner than the body's thinnest side, once the body moves more
    // than that in a step.
    btVector3 lo;
    btVector3 hi;
    // Measured in the body's own frame, so its rotation does not matter. Extents of 1, 0.2 and 2
    // give a radius of 0.08, a sphere 0.16 across. The result holds only for the present child
    // shapes.
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const float radius = 0.4f * std::min({extent.x(), extent.y(), extent.z()});
    b.rigid->setCcdMotionThreshold(radius);
    b.rigid->setCcdSweptSphereRadius(radius);
}

// Moves the colliders that have a collision object of their own to where the body now is; Bullet
// does not move those along with it.
void BulletPhysicsWorld::syncFollowers(BodyRecord& b) {
    const btTransform& bodyPose = b.rigid->getWorldTransform();
    for (const std::uint32_t slot : b.colliders) {
        ColliderRecord& c = mColliders[slot];
        if (c.placement != Placement::object) {
            continue;
        }
        const btTransform world = bodyPose * c.frame;
        // Skipping unchanged poses spares the broadphase an update for each follower of a resting
        // body.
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
    // Setting the pose a body already has does nothing, so it does not wake a sleeping body.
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
    // Refreshes the bounds at once, so queries made before the next step find the body at its new
    // place.
    mWorld->updateSingleAabb(b->rigid.get());
    syncFollowers(*b);
}

Pose BulletPhysicsWorld::bodyPose(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr ? fromBullet(b->rigid->getWorldTransform()) : Pose{};
}

void BulletPhysicsWorld::setVelocity(BodyId id, Vec3 velocity) {
    BodyRecord* b = findBody(id);
    // Kinematic bodies are left out because their velocity follows from their poses. A value that
    // is not finite is dropped without a report.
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
    // Kept for a kinematic body too, although Bullet sees zero for it; mass() reads the record and
    // so returns this value.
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
    // Only stored: a body already spinning faster is not slowed by this call.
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
    // Unforced, so a sleeping dynamic body wakes to feel the change while a kinematic one is left
    // alone.
    b->rigid->activate();
}

bool BulletPhysicsWorld::useGravity(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr && b->useGravity;
}

// The body leaves the world and is added again, because the broadphase picks its tree when the
// proxy is created. Mesh colliders are taken out under the old kind and rebuilt under the new one,
// so the flag has to change between the two loops.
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
    // Speed, pending forces and the old interpolation pose belong to the former kind; with them
    // cleared, the body starts the new one at rest.
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.clearForces();
    applyMassProperties(*b);
    mWorld->addRigidBody(&rigid, kAllFilter, kAllFilter);
    settleBounds(rigid);
    // Repeated for the same reason as in createBody: adding the body may have replaced its
    // gravity.
    applyGravity(*b);
    for (const std::uint32_t slot : meshes) {
        buildShape(slot);
        place(slot);
    }
    refilter(&rigid);
    // Colliders with their own object are not covered by the body's refilter, so each is done
    // separately.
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
    // Remembered even while the body has no shapes and the sweep stays off.
    b->continuousCollision = enabled;
    applyContinuousCollision(*b);
}

bool BulletPhysicsWorld::continuousCollision(BodyId id) const {
    const BodyRecord* b = findBody(id);
    return b != nullptr && b->continuousCollision;
}

bool BulletPhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord* b = findBody(id);
    // False for kinematic bodies, which applyMassProperties holds in DISABLE_DEACTIVATION.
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
    // Forces add up until the step uses them, while impulses change the velocity at once. For mass
    // 2 and an input of 6, force gives an acceleration of 3, acceleration gives 6, impulse adds a
    // speed of 3 and velocityChange adds 6.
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
    // Forced waking, since Bullet does not move a sleeping body whatever was applied to it.
    rigid.activate(true);
}

void BulletPhysicsWorld::addRelativeForce(BodyId id, Vec3 force, ForceMode mode) {
    if (const BodyRecord* b = findBody(id)) {
        // Only the rotation is used, as a force is a direction: on a body turned half round the up
        // axis, local +z acts along world -z. addForce does the remaining checks.
        addForce(id, fromBullet(b->rigid->getWorldTransform().getBasis() * toBullet(force)), mode);
    }
}

void BulletPhysicsWorld::addForceAtPosition(BodyId id, Vec3 force, Vec3 point, ForceMode mode) {
    BodyRecord* b = findBody(id);
    if (b == nullptr || b->isKinematic || !isFinite(force) || !isFinite(point)) {
        return;
    }
    btRigidBody& rigid = *b->rigid;
    // The point is in world space and Bullet wants the offset from the centre of mass, which is
    // the body's origin. A force (0, 10, 0) at offset (1, 0, 0) also gives a torque of (0, 0, 10).
    const btVector3 lever = toBullet(point) - rigid.getWorldTransform().getOrigin();
    const btVector3 f = toBullet(force);
    switch (mode) {
    case ForceMode::force:
        rigid.applyForce(f, lever);
        break;
    case ForceMode::acceleration:
        // Inertia grows in proportion to mass as well, so for the same shapes the spin does not
        // depend on the mass either.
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
        // Inertia is diagonal only in the body's frame, so the vector is turned into it, scaled
        // and turned back; the transpose of a rotation is its inverse.
        const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
        const btVector3 inverse = rigid.getInvInertiaDiagLocal();
        const btVector3 local = basis.transpose() * v;
        // Dividing by the inverse inertia multiplies by the inertia: a wanted 3 with inverse 0.5
        // gives torque 6, which Bullet turns back into 3. An axis with inverse 0 cannot be turned
        // and yields 0 instead of a division by zero.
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
        // Needs no inertia, as it adds to the velocity directly. setAngularVelocity does not apply
        // the angular factor, so frozen axes are masked here.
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
    // A radius of zero or less means full force at any distance. Otherwise the force fades
    // linearly to the body's origin: with radius 10, distance 4 leaves 0.6, and from 10 on nothing
    // is applied.
    float falloff = 1.0f;
    if (radius > 0.0f) {
        falloff = 1.0f - distance(centre, position) / radius;
        if (falloff <= 0.0f) {
            return;
        }
    }
    // Lowering the centre tilts the push upwards without affecting the falloff. For a body 3 to
    // the side at the same height, a modifier of 4 gives 0.6 sideways and 0.8 up.
    Vec3 direction = normalizeSafe(position - (centre - kWorldUp * upwardsModifier));
    // A body exactly at the lowered centre has no direction away from it, so it is pushed straight
    // up.
    if (direction == Vec3{0.0f}) {
        direction = kWorldUp;
    }
    // A negative force pulls towards the centre. Kinematic bodies are turned away in addForce.
    addForce(id, direction * (force * falloff), mode);
}

} // namespace platform::physics::bullet
