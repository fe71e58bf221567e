// The Bullet world: construction, the records, stepping and the factory.

#include "platform/physics/BulletPhysicsWorld.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <fmt/format.h>

#include <variant>

namespace platform::physics::bullet {

// --- Argument checks ---------------------------------------------------------------------------

std::string show(Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
// Returns an empty string for a usable shape, otherwise the first problem found. createCollider
// and setShape call it before changing anything, so buildShape gets checked numbers.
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
        // The value picks the capsule's axis, with one number for each of the three.
        if (capsule->direction < 0 || capsule->direction > 2) {
            return fmt::format("capsule direction must be 0, 1 or 2, got {}", capsule->direction);
        }
    } else {
        // The last alternative is taken without a test. A new shape type needs its own branch
        // above, or std::get would throw here.
        const auto& mesh = std::get<MeshShape>(shape);
        if (mesh.indices.empty()) {
            return "mesh needs at least one triangle";
        }
        // Three indices make a triangle, so 6 is fine and 7 is refused.
        if (mesh.indices.size() % 3 != 0) {
            return fmt::format("mesh index count must be a multiple of 3, got {}", mesh.indices.size());
        }
        // Every index is checked up front because it will be used to read the vertex list.
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
            if (mesh.indices[i] >= mesh.vertices.size()) {
                return fmt::format("mesh index {} at position {} is out of range ({} vertices)", mesh.indices[i], i,
                                   mesh.vertices.size());
            }
        }
        // Vertices that no triangle uses are checked as well.
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            if (!isFinite(mesh.vertices[i])) {
                return fmt::format("mesh vertex {} must be finite, got {}", i, show(mesh.vertices[i]));
            }
        }
    }
    return {};
}

// The caller's word in what starts the message, so one check can serve different kinds of object.
std::string checkPose(const Pose& pose, std::string_view what) {
    if (!isFinite(pose.position)) {
        return fmt::format("{} position must be finite, got {}", what, show(pose.position));
    }
    const Quat& q = pose.rotation;
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The limit is on the squared length, so it refuses rotations shorter than about 0.000001,
    // which could not be normalised reliably. Other lengths pass, and callers normalise the pose
    // before storing it.
    if (!std::isfinite(length2) || length2 < 1e-12f) {
        return fmt::format("{} rotation must be a finite, non-zero quaternion, got ({}, {}, {}, {})", what, q.w, q.x,
                           q.y, q.z);
    }
    return {};
}

std::string checkScale(Vec3 scale) {
    // Negative scales are allowed. Zero is refused because it would flatten the shape.
    if (!isFinite(scale) || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        return "collider scale must be finite and non-zero on every axis, got " + show(scale);
    }
    return {};
}

std::string checkLayer(int layer) {
    // Each layer is one bit in the 32-bit rows of mIgnoredLayers, so a larger number would shift
    // out of range.
    if (layer < 0 || layer > 31) {
        return fmt::format("collider layer must be 0..31, got {}", layer);
    }
    return {};
}

// --- Construction ------------------------------------------------------------------------------

BulletPhysicsWorld::BulletPhysicsWorld(const WorldSettings& settings)
    : mSettings(settings), mGravity(settings.gravity),
      mConfiguration(std::make_unique<btDefaultCollisionConfiguration>()),
      mDispatcher(std::make_unique<btCollisionDispatcher>(mConfiguration.get())),
      mBroadphase(std::make_unique<SplitBroadphase>(*this)),
      mSolver(std::make_unique<btSequentialImpulseConstraintSolver>()) {
    // These two callbacks are globals in Bullet, shared by all worlds. Each world sets the same
    // stateless function, so creating another one changes nothing for those already running.
    gCompoundChildShapePairCallback = &childShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesMayCollide;
    // From here on Bullet asks this filter about each new pair instead of comparing group and mask
    // bits.
    mBroadphase->getOverlappingPairCache()->setOverlapFilterCallback(&mPairFilter);
    // The world calls back into this object while it steps, through the before and after functions
    // below.
    StepHooks& hooks = *this;
    mWorld = std::make_unique<SteppedWorld>(mDispatcher.get(), mBroadphase.get(), mSolver.get(), mConfiguration.get(),
                                            hooks);
    mWorld->setGravity(toBullet(mGravity));
    // At least one solver pass is made, even if the settings ask for zero or fewer.
    mWorld->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Static colliders sleep, so only moving things have their bounds refreshed each step.
    mWorld->setForceUpdateAllAabbs(false);
    mQueryObject.setCollisionShape(&mQuerySphere);
}

BulletPhysicsWorld::~BulletPhysicsWorld() {
    // Empty Bullet's world first: it must not outlive the proxies it cleans up.
    for (JointRecord& j : mJoints) {
        // Joints go first because their constraints refer to the bodies removed next.
        if (j.constraint) {
            mWorld->removeConstraint(j.constraint.get());
        }
    }
    for (BodyRecord& b : mBodies) {
        if (b.rigid) {
            mWorld->removeRigidBody(b.rigid.get());
        }
    }
    for (ColliderRecord& c : mColliders) {
        // Compound children have no entry of their own in Bullet's world; they left with their
        // body.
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
    // Both tests matter: a freed slot is not alive, and a reused one has a newer generation than
    // an old id.
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const ColliderRecord* BulletPhysicsWorld::findCollider(ColliderId id) const {
    // The shared lookup changes nothing, and the result is const again on return.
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

// Turns one side of a Bullet contact into a collider slot. A collider's own object carries the
// slot itself; a body carries a negative user index and its body slot in the second index, and the
// child index then picks the collider.
std::uint32_t BulletPhysicsWorld::colliderAt(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() >= 0) {
        return static_cast<std::uint32_t>(object->getUserIndex());
    }
    const BodyRecord& b = mBodies[static_cast<std::uint32_t>(object->getUserIndex2())];
    // Covers contacts that name no child, where Bullet leaves the index at -1. Callers must handle
    // kNoSlot, as collectContacts does by skipping the contact.
    if (childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) {
        return kNoSlot;
    }
    const int slot = b.compound->getChildShape(childIndex)->getUserIndex();
    return slot < 0 ? kNoSlot : static_cast<std::uint32_t>(slot);
}

// Meant for a placed collider: with Placement::none there may be no object to read.
btTransform BulletPhysicsWorld::shapeTransform(const ColliderRecord& c) const {
    if (c.placement == Placement::compoundChild) {
        return mBodies[c.body].rigid->getWorldTransform() * c.frame;
    }
    return c.object->getWorldTransform();
}

// Finds the Bullet object whose proxy stands for this collider, which for a compound child is the
// whole body. Null means the collider is not placed and there is nothing to refilter.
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

// --- Stepping ----------------------------------------------------------------------------------

void BulletPhysicsWorld::setGravity(Vec3 gravity) {
    // A gravity that is not finite is ignored and the old one stays.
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
            // Dividing by 1 + drag * dt slows the body without reversing it, however long the
            // step. With drag 2 and dt 0.5 the speed is halved; plain subtraction would stop the
            // body dead.
            rigid.setLinearVelocity(rigid.getLinearVelocity() * (1.0f / (1.0f + b.drag * dt)));
            rigid.setAngularVelocity(rigid.getAngularVelocity() * (1.0f / (1.0f + b.angularDrag * dt)));
        }
        // Saved for every live body, kinematic and sleeping ones included, because pointVelocity
        // may ask about either side of a contact after the solver has changed the velocities.
        b.linearBeforeSolve = rigid.getLinearVelocity();
        b.angularBeforeSolve = rigid.getAngularVelocity();
    }
}

// Runs between the solver and the motion, so what is set here is what Bullet integrates.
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
        // Scaling the whole vector keeps the spin's axis. With a speed of 20 and a limit of 5 it
        // is multiplied by 0.25.
        if (speed > b.maxAngularVelocity) {
            spin *= speed > 0.0f ? b.maxAngularVelocity / speed : 0.0f;
        }
        rigid.setAngularVelocity(spin);

        // Bullet's own continuous collision only handles convex bodies, and ours are compounds:
        // sweep here and shorten the step's motion to the first hit; the next step's contacts
        // then stop the body.
        const btVector3 motion = rigid.getLinearVelocity() * dt;
        // A threshold of zero means no sweeping, and slower motion is left to ordinary contacts,
        // which saves a sweep for most steps of a slow body.
        if (b.continuousCollision && rigid.getCcdSquareMotionThreshold() > 0.0f &&
            motion.length2() > rigid.getCcdSquareMotionThreshold()) {
            const btScalar fraction = sweepFraction(b, motion);
            if (fraction < 1.0f) {
                // The shortened velocity is for this one integration. At speed 10 with a hit a
                // quarter of the way, the body moves at 2.5, and afterIntegration gives it back
                // the 10 so that the next contact sees the real impact speed.
                b.clamped = true;
                b.velocityBeforeClamp = rigid.getLinearVelocity();
                rigid.setLinearVelocity(b.velocityBeforeClamp * fraction);
            }
        }
    }
}

// Undoes the shortening done by beforeIntegration. The flag is cleared so that a later step does
// not restore an outdated velocity.
void BulletPhysicsWorld::afterIntegration() {
    for (BodyRecord& b : mBodies) {
        if (b.alive && b.clamped) {
            b.rigid->setLinearVelocity(b.velocityBeforeClamp);
            b.clamped = false;
        }
    }
}

// Returns how much of the motion is free, from 0 to 1, by sweeping a sphere from the body's
// origin. The sphere stands in for the real shape, so parts of the body outside it are not tested.
btScalar BulletPhysicsWorld::sweepFraction(const BodyRecord& b, const btVector3& motion) const {
    class Sweep final : public btCollisionWorld::ClosestConvexResultCallback {
    public:
        Sweep(const BulletPhysicsWorld& world, const btCollisionObject* body, const btVector3& from,
              const btVector3& to)
            : ClosestConvexResultCallback(from, to), mWorld(world), mBody(body), mMotion(to - from) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Leaves out the body itself, triggers, which must not stop anything, and objects the
            // pair filter keeps apart.
            return other != mBody && other->hasContactResponse() && mWorld.objectsMayInteract(mBody, other);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            // Surfaces the motion leaves or slides along do not stop it.
            if (result.m_hitNormalLocal.dot(mMotion) >= 0.0f) {
                // Handing back the current closest fraction leaves the result as it was, and the
                // sweep goes on looking for other hits.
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
    // The sphere belongs to the world and is shared by its queries, so the radius is set right
    // before each use and two sweeps cannot run at the same time.
    mQuerySphere.setUnscaledRadius(b.rigid->getCcdSweptSphereRadius());
    mWorld->convexSweepTest(&mQuerySphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), sweep,
                            mWorld->getDispatchInfo().m_allowedCcdPenetration);
    return sweep.hasHit() ? sweep.m_closestHitFraction : 1.0f;
}

void BulletPhysicsWorld::step(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    // Assigning replaces the last step's events, so callers must read those before stepping again.
    // The queued exits come first, and collectContacts adds to them.
    mEvents.triggers.assign(mPendingTriggerExits.begin(), mPendingTriggerExits.end());
    mEvents.collisions.assign(mPendingCollisionExits.begin(), mPendingCollisionExits.end());
    mPendingTriggerExits.clear();
    mPendingCollisionExits.clear();

    // Zero substeps makes Bullet take one step of exactly dt, with no time left over for later.
    // The hooks above therefore run with the caller's own dt.
    mWorld->stepSimulation(dt, 0, dt);
    // Bullet refreshes bounds before its collision detection; refresh them after the motion too,
    // so that queries between steps see bodies where they are.
    mWorld->updateAabbs();
    // Done after the motion, once each body's final transform for this step is known. Kinematic
    // bodies are left out because the solver does not move them.
    for (BodyRecord& b : mBodies) {
        if (b.alive && !b.isKinematic) {
            syncFollowers(b);
        }
    }
    // Runs last: it reads the manifolds and saved velocities of the step just taken.
    collectContacts();
}

} // namespace platform::physics::bullet

namespace platform::physics {

// Returns the interface, so callers need no Bullet headers, and they own the world.
std::unique_ptr<PhysicsWorld> makePhysicsWorld(const WorldSettings& settings) {
    return std::make_unique<bullet::BulletPhysicsWorld>(settings);
}

} // namespace platform::physics
