// Colliders: placing them in the Bullet world, and the collider calls.

#include "platform/physics/BulletPhysicsWorld.hpp"

namespace platform::physics::bullet {

// --- Placement ---------------------------------------------------------------------------------

void BulletPhysicsWorld::place(std::uint32_t slot) {
    ColliderRecord& c = mColliders[slot];
    // A disabled or already placed collider is left alone, so callers can ask for placement
    // without checking first, and a collider cannot enter Bullet's world twice.
    if (!c.enabled || c.placement != Placement::none) {
        return;
    }
    // A solid collider on a body becomes a child of that body's compound and moves with it. A
    // trigger, or a collider with no body, gets a collision object of its own below.
    if (c.body != kNoSlot && !c.isTrigger) {
        BodyRecord& b = mBodies[c.body];
        b.compound->addChildShape(c.frame, c.bulletShape.get());
        // Set before bodyShapeChanged, whose refilter makes Bullet ask the pair filter about this
        // body again.
        c.placement = Placement::compoundChild;
        bodyShapeChanged(b);
        return;
    }
    // The object outlives unplace and is reused by the next placement. Its user index, zero or
    // more, marks it as standing for one collider; colliderAt reads the slot straight from it.
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(static_cast<int>(slot));
    }
    btCollisionObject& object = *c.object;
    object.setCollisionShape(c.bulletShape.get());
    // With this flag Bullet still finds a trigger's contacts, which collectContacts needs, but the
    // solver does not push anything apart because of them.
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.body == kNoSlot) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object.setWorldTransform(c.frame);
        // A sleeping object is passed over when Bullet refreshes bounds each step, which suits a
        // collider that stays put. Moving one therefore needs an explicit updateSingleAabb, as in
        // setColliderPose.
        object.forceActivationState(ISLAND_SLEEPING);
    } else {
        // A trigger riding on a body: moved by us, never by the solver.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object.setWorldTransform(mBodies[c.body].rigid->getWorldTransform() * c.frame);
        // Kept awake for the opposite reason: its bounds must be refreshed every step as the body
        // carries it along.
        object.forceActivationState(DISABLE_DEACTIVATION);
    }
    object.setCollisionFlags(flags);
    object.setInterpolationWorldTransform(object.getWorldTransform());
    // The group and mask let everything through because the pair cache has a filter callback, and
    // Bullet asks that instead of comparing the bits.
    mWorld->addCollisionObject(&object, kAllFilter, kAllFilter);
    settleBounds(object);
    c.placement = Placement::object;
    // Comes last, since it reads the pairs that the new proxy has just formed.
    wakeOverlapping(&object);
}

// Undoes place according to the recorded placement, not the current flags, so callers may change
// the trigger flag, shape or body only after this returns. The body slot must still be the old one
// here.
void BulletPhysicsWorld::unplace(std::uint32_t slot) {
    ColliderRecord& c = mColliders[slot];
    switch (c.placement) {
    case Placement::none:
        return;
    case Placement::object:
        // Must come before the removal, which destroys the manifolds that tell who was touching.
        // Without it a sleeping body resting on this collider would stay hanging in the air.
        wakeTouching(c.object.get());
        mWorld->removeCollisionObject(c.object.get());
        break;
    case Placement::compoundChild: {
        BodyRecord& b = mBodies[c.body];
        b.compound->removeChildShape(c.bulletShape.get());
        // Cleared before bodyShapeChanged, so the body is updated with this collider already
        // recorded as gone.
        c.placement = Placement::none;
        bodyShapeChanged(b);
        break;
    }
    }
    c.placement = Placement::none;
}

// Run after a child is added to or removed from the compound. Bounds and mass depend on the set of
// children, and so does the pair filter, which lets two objects meet if some pair of their
// colliders may. The refilter comes last so that the new proxy is built from the finished shape.
void BulletPhysicsWorld::bodyShapeChanged(BodyRecord& b) {
    b.compound->recalculateLocalAabb();
    applyMassProperties(b);
    applyContinuousCollision(b);
    refilter(b.rigid.get());
}

// Needed whenever something the filter reads has changed, such as a layer, an ignored pair or a
// body's children. Bullet asks the filter when a pair forms, not again while the pair lasts, so an
// old answer would otherwise stick.
void BulletPhysicsWorld::refilter(btCollisionObject* object) {
    // A new proxy drops the object's pairs and finds them again through the filter. Bodies
    // touching it lose their contacts with it for a moment, so they must not sleep through that.
    wakeTouching(object);
    // Without the force argument this has no effect on static and kinematic objects.
    object->activate();
    mWorld->refreshBroadphaseProxy(object);
    settleBounds(*object);
}

// Adding or refreshing a proxy gives it the shape's plain bounds, while updateSingleAabb also pads
// them by the contact threshold. Kinematic objects get the padded bounds at once instead of at the
// next step.
void BulletPhysicsWorld::settleBounds(btCollisionObject& object) {
    if (object.isKinematicObject() && object.getBroadphaseHandle() != nullptr) {
        mWorld->updateSingleAabb(&object);
    }
}

// Looks through every manifold in the world, so the cost grows with all contacts and not just this
// object's.
void BulletPhysicsWorld::wakeTouching(const btCollisionObject* object) {
    const int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = mDispatcher->getManifoldByIndexInternal(i);
        // A manifold without points belongs to a pair that is near but not touching.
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

// Works from broadphase pairs because a newly placed or moved object has no contacts yet.
// Overlapping bounds are enough, so it may wake bodies that turn out not to touch.
void BulletPhysicsWorld::wakeOverlapping(const btCollisionObject* object) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    // The object has no proxy while it is outside the world.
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

// --- Collider calls ----------------------------------------------------------------------------

Created<ColliderId> BulletPhysicsWorld::createCollider(const ColliderDesc& desc) {
    // The first failed check decides the message, and no record is touched until all of them pass,
    // so a refused call leaves the world as it was.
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
    // A default BodyId means no body and is accepted; any other id must name a live one.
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
    // Makes ids from the slot's earlier use stale. If slot 3 was freed at generation 1, its next
    // collider has generation 2 and findCollider rejects the old id.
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
    // Must come before place, which hands the built shape and the frame to Bullet.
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
    // Has to run while the generation is unchanged, because the previous contacts are matched by
    // full id.
    reportExits(slot);
    unplace(slot);
    // The ignore relation is stored three times: in the pair set and in both colliders' lists. All
    // three are cleared, or a later collider in this slot would inherit the ignored pairs.
    for (const std::uint32_t other : c->ignoredWith) {
        mIgnoredPairs.erase(pairKey(slot, other));
        std::erase(mColliders[other].ignoredWith, slot);
    }
    if (c->body != kNoSlot) {
        std::erase(mBodies[c->body].colliders, slot);
    }
    const std::uint32_t generation = c->generation;
    *c = ColliderRecord{};
    // The generation survives the reset so that the next createCollider counts on from it instead
    // of repeating an old value.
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
    // Bullet holds a raw pointer to the shape while the collider is placed, so it must be out of
    // the world before buildShape replaces that shape. The same order is kept when the scale or
    // body changes.
    unplace(id.index);
    mColliders[id.index].shape = shape;
    buildShape(id.index);
    place(id.index);
    return {};
}

// The pointer leads into the collider's own record, so a later setShape changes what it shows and
// destroyCollider ends its use.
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
    // The new pose is stored either way; only the work in Bullet is skipped when the frame comes
    // out the same.
    if (sameTransform(oldFrame, c->frame)) {
        return {};
    }
    if (c->placement == Placement::compoundChild) {
        BodyRecord& b = mBodies[c->body];
        // The child is found by its shape pointer because Bullet reorders children when one is
        // removed, so an index could not be kept.
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            if (b.compound->getChildShape(i) == c->bulletShape.get()) {
                b.compound->updateChildTransform(i, c->frame, true);
                break;
            }
        }
        // Moving a child shifts the mass distribution, so mass properties are recomputed, and the
        // body is woken to react to it.
        applyMassProperties(b);
        b.rigid->activate(true);
        mWorld->updateSingleAabb(b.rigid.get());
    } else if (c->placement == Placement::object) {
        const btTransform world =
            c->body == kNoSlot ? c->frame : mBodies[c->body].rigid->getWorldTransform() * c->frame;
        c->object->setWorldTransform(world);
        c->object->setInterpolationWorldTransform(world);
        // Wakes bodies touching the old position, known from existing manifolds. After the bounds
        // are updated, wakeOverlapping does the same for those at the new position.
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
    // Built from the pose the caller gave, not from the frame used to place the Bullet shape.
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
    // Must see the old body slot, since it removes the shape from that body's compound. Only then
    // is the collider moved from one body's list to the other's, which also works when both are
    // the same body.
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
    // The flag decides between compound child and separate object, so the collider leaves its old
    // place before the flag changes.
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
        // The exits wait in the pending lists until the next step delivers them.
        reportExits(id.index);
        unplace(id.index);
        mColliders[id.index].enabled = false;
    } else {
        // Set first, because place ignores a disabled collider.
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
        // A collider that is not placed has no owner; its new layer takes effect when it is
        // placed. For a compound child the owner is the whole body, so all of that body's pairs
        // are found again.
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

} // namespace platform::physics::bullet
