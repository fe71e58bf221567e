/*
 * Mirrors the scene's colliders and rigid bodies into a physics world and carries the results
 * back. Enabling a component creates its counterpart and stores the id; a default id means there
 * is none. Each fixed step pushes changed poses, scales and layers in, runs the simulation, writes
 * body poses out and then calls the behaviours. The values last pushed or read are kept on the
 * components, so that unchanged ones are skipped. Handles packed into the user data lead from hits
 * and events back to colliders.
 */
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Ragdoll.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace platform {

namespace {

// A collider's frame for the physics world: world pose and lossy scale when static, pose
// relative to the body's origin when on a body.
struct Frame {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

// Composed from the local poses between the body's transform and `t`, so that it does not change
// (not even by rounding) while the body moves.
Frame relativeFrame(const Transform& t, const Transform& body) {
    // The recursion climbs to the body, whose own frame is the identity pose with its lossy scale.
    // Starting from that scale puts the offsets below it in world units, although the pose stays
    // relative to the body.
    if (&t == &body || t.parent() == nullptr) {
        return {Vec3{0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, body.lossyScale()};
    }
    const Frame p = relativeFrame(*t.parent(), body);
    // The parent's scale applies first, then its rotation, then its offset. With a body scaled by
    // 2 and a child at local (1, 0, 0), the child lands at (2, 0, 0) from the body, and its own
    // local scale is doubled.
    return {p.position + p.rotation * (p.scale * t.localPosition()), p.rotation * t.localRotation(),
            p.scale * t.localScale()};
}

Frame worldFrame(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

// A root has depth 0 and its direct child depth 1; bodyEnabled sorts the bodies by this.
int depthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        ++depth;
    }
    return depth;
}

// The index fills the high 32 bits and the generation the low ones: index 5 with generation 3
// gives 0x500000003. colliderFrom takes it apart the same way, so the two must change together.
std::uint64_t packHandle(const Object& object) {
    const Handle<Object> h(const_cast<Object*>(&object));
    return (static_cast<std::uint64_t>(h.index()) << 32) | h.generation();
}

// Exact comparison without a tolerance: it asks whether a value differs from the one stored
// earlier, so even a change in the last bit counts as movement.
bool samePose(const physics::Pose& a, const physics::Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

// Calls `call` for each enabled behaviour of the object, in component order, while the object
// lives and is active; `call` answers false to stop (the other side of the contact has gone).
template <typename F>
void forEachBehaviour(const Handle<GameObject>& target, F&& call) {
    // A handler may destroy the object, deactivate it or change its component list, so the handle,
    // the active state and the size are looked at again on every pass. An index is used because an
    // iterator would not survive the list being reallocated.
    for (std::size_t i = 0;; ++i) {
        GameObject* go = target.get();
        if (go == nullptr || !go->activeInHierarchy() || i >= go->components().size()) {
            return;
        }
        auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
        if (b != nullptr && b->isActiveAndEnabled() && !call(*b)) {
            return;
        }
    }
}

// The collider's object, and its body's object when that is another one.
void receivers(const Collider& c, Handle<GameObject>& own, Handle<GameObject>& bodyObject) {
    own = Handle<GameObject>(&c.gameObject());
    bodyObject = nullptr;
    // The second handle stays null when the body sits on the collider's own object; otherwise its
    // behaviours would get each event twice. forEachBehaviour returns at once for a null handle.
    if (Rigidbody* rb = c.attachedRigidbody(); rb != nullptr && &rb->gameObject() != &c.gameObject()) {
        bodyObject = Handle<GameObject>(&rb->gameObject());
    }
}

// Handles one side of the pair: the behaviours around `self` are told about `other`. deliverEvents
// calls it again with the two swapped.
void deliverTrigger(physics::ContactPhase phase, const Handle<Collider>& self, const Handle<Collider>& other) {
    const Collider* c = self.get();
    if (c == nullptr || !other.alive()) {
        return;
    }
    Handle<GameObject> targets[2];
    // Both targets are settled before the first handler runs, and `c` is not used after this,
    // because a handler may destroy the collider it points to.
    receivers(*c, targets[0], targets[1]);
    for (const Handle<GameObject>& target : targets) {
        forEachBehaviour(target, [&](Behaviour& b) {
            Collider* o = other.get();
            // The previous handler may have destroyed the other collider, so it is resolved again
            // for each behaviour. Answering false ends the round for this object, and the second
            // target stops at the same test.
            if (o == nullptr) {
                return false;
            }
            switch (phase) {
            case physics::ContactPhase::enter:
                b.onTriggerEnter(*o);
                break;
            case physics::ContactPhase::stay:
                b.onTriggerStay(*o);
                break;
            case physics::ContactPhase::exit:
                b.onTriggerExit(*o);
                break;
            }
            return true;
        });
    }
}

// Works like deliverTrigger, but also turns the contact data to suit the side that receives it.
void deliverCollision(const physics::CollisionEvent& e, bool selfIsA, const Handle<Collider>& self,
                      const Handle<Collider>& other) {
    const Collider* c = self.get();
    if (c == nullptr || !other.alive()) {
        return;
    }
    Handle<GameObject> targets[2];
    receivers(*c, targets[0], targets[1]);
    // The event holds one normal and one relative velocity for the pair, passed unchanged to side
    // A and negated for side B. A normal of (0, 1, 0) reaches A as it is and B as (0, -1, 0).
    const float sign = selfIsA ? 1.0f : -1.0f;
    for (const Handle<GameObject>& target : targets) {
        forEachBehaviour(target, [&](Behaviour& b) {
            Collider* o = other.get();
            if (o == nullptr) {
                return false;
            }
            // Built afresh for each behaviour, so that a body change made by an earlier handler
            // shows in the pointers the next one gets.
            Collision collision;
            collision.collider = o;
            collision.rigidbody = o->attachedRigidbody();
            collision.transform = &o->transform();
            collision.gameObject = &o->gameObject();
            collision.point = e.point;
            collision.normal = sign * e.normal;
            collision.relativeVelocity = sign * e.relativeVelocity;
            b.onCollisionEnter(collision);
            return true;
        });
    }
}

} // namespace

PhysicsSystem::PhysicsSystem(const physics::WorldSettings& settings) : mPhysics(physics::makePhysicsWorld(settings)) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(const World& world) {
    return world.system<PhysicsSystem>();
}

// ---- components --------------------------------------------------------------------------

namespace {

// The search starts at the transform itself and goes up. A Rigidbody whose id is still the
// default, because it is disabled or was refused, is passed over in favour of one further up; null
// means the collider is static.
Rigidbody* nearestBody(const Transform& t) {
    for (const Transform* x = &t; x != nullptr; x = x->parent()) {
        if (Rigidbody* rb = x->gameObject().get<Rigidbody>(); rb != nullptr && rb->physicsId() != physics::BodyId{}) {
            return rb;
        }
    }
    return nullptr;
}

} // namespace

void PhysicsSystem::colliderEnabled(Collider& c) {
    mWorld = &c.world();
    // Disabling keeps the collider in the physics world, so a later enable only switches it back
    // on. syncBeforeStep passes over disabled colliders, so pose, scale, layer and body may be out
    // of date and are brought up to date here.
    if (c.mId != physics::ColliderId{}) {
        mPhysics->setEnabled(c.mId, true);
        syncCollider(c);
        return;
    }
    // A refused collider keeps its default id, so the next enable goes through validation and
    // creation again.
    if (std::string problem = c.validate(); !problem.empty()) {
        log::error("object \"{}\", {}: {}; it has no collider", c.gameObject().name(), c.kindName(), problem);
        return;
    }
    Rigidbody* body = nearestBody(c.transform());
    // The frame has to match the body given in the description: relative to that body when there
    // is one, in world space otherwise.
    const Frame f = body != nullptr ? relativeFrame(c.transform(), body->transform()) : worldFrame(c.transform());
    physics::ColliderDesc desc;
    desc.shape = c.shape();
    desc.pose = {f.position, f.rotation};
    desc.scale = f.scale;
    desc.body = body != nullptr ? body->mId : physics::BodyId{};
    desc.isTrigger = c.mIsTrigger;
    desc.layer = c.gameObject().layer();
    desc.userData = packHandle(c);
    const physics::Created<physics::ColliderId> created = mPhysics->createCollider(desc);
    if (!created.ok()) {
        log::error("object \"{}\", {}: {}; it has no collider", c.gameObject().name(), c.kindName(), created.error);
        return;
    }
    // The pushed values are stored exactly as they were sent, so the next syncCollider finds
    // nothing to do unless something has changed. The list entry is added only here, once the
    // collider exists.
    c.mId = created.id;
    c.mBody = body;
    c.mPushedPose = desc.pose;
    c.mPushedScale = desc.scale;
    c.mPushedLayer = desc.layer;
    mColliders.emplace_back(&c);
}

// The id, the body link and the pushed values stay in place for colliderEnabled to pick up again.
void PhysicsSystem::colliderDisabled(Collider& c) {
    mPhysics->setEnabled(c.mId, false);
}

void PhysicsSystem::colliderDestroyed(Collider& c) {
    mPhysics->destroyCollider(c.mId);
    // With the id back at its default, attachSubtree skips this collider and the next
    // syncBeforeStep drops its entry from mColliders.
    c.mId = {};
    c.mBody = nullptr;
}

void PhysicsSystem::colliderShapeChanged(Collider& c) {
    if (const physics::Status s = mPhysics->setShape(c.mId, c.shape()); !s.ok()) {
        log::error("object \"{}\", {}: {}; the collider keeps its last shape", c.gameObject().name(), c.kindName(),
                   s.error);
    }
}

void PhysicsSystem::colliderTriggerChanged(Collider& c) {
    mPhysics->setTrigger(c.mId, c.mIsTrigger);
}

void PhysicsSystem::bodyEnabled(Rigidbody& rb) {
    mWorld = &rb.world();
    // A body that already exists is left as it is; its start velocities must not be applied a
    // second time.
    if (rb.mId != physics::BodyId{}) {
        return;
    }
    // After a refusal the id stays at its default, so nearestBody looks past this Rigidbody and a
    // later enable tries again.
    if (std::string problem = rb.validate(); !problem.empty()) {
        log::error("object \"{}\", Rigidbody: {}; it has no body", rb.gameObject().name(), problem);
        return;
    }
    const Transform& t = rb.transform();
    physics::BodyDesc desc;
    desc.pose = {t.position(), t.rotation()};
    // A kinematic body may come without a mass; the physics world wants one for later.
    desc.mass = rb.mMass > 0.0f ? rb.mMass : 1.0f;
    desc.drag = rb.mDrag;
    desc.angularDrag = rb.mAngularDrag;
    desc.useGravity = rb.mUseGravity;
    desc.isKinematic = rb.mIsKinematic;
    desc.velocity = rb.mStartVelocity;
    desc.angularVelocity = rb.mStartAngularVelocity;
    desc.maxAngularVelocity = rb.mMaxAngularVelocity;
    desc.constraints = rb.constraints();
    desc.continuousCollision = rb.mContinuousCollision;
    desc.userData = packHandle(rb);
    const physics::Created<physics::BodyId> created = mPhysics->createBody(desc);
    if (!created.ok()) {
        log::error("object \"{}\", Rigidbody: {}; it has no body", rb.gameObject().name(), created.error);
        return;
    }
    rb.mId = created.id;
    // The start velocities are used up by the creation. If the body is disabled and enabled again,
    // it starts from rest unless they have been set anew.
    rb.mStartVelocity = Vec3{0.0f};
    rb.mStartAngularVelocity = Vec3{0.0f};
    // Two baselines are kept. The synced pair holds the transform's own values and reveals moves
    // made by game code; mReadPose holds the physics world's answer and reveals moves made by the
    // simulation. Comparing one source against the other could mistake rounding for movement.
    rb.mSyncedPosition = desc.pose.position;
    rb.mSyncedRotation = desc.pose.rotation;
    rb.mReadPose = mPhysics->bodyPose(rb.mId);
    // Parents before children, so that a child body's pose is written after its parent moved it.
    const int depth = depthOf(t);
    // Finds the first live body that is deeper, so equal depths keep their order of arrival. With
    // depths 0, 1, 2 in the list, a new body of depth 1 goes in just before the 2.
    const auto at = std::find_if(mBodies.begin(), mBodies.end(), [depth](const Handle<Rigidbody>& h) {
        const Rigidbody* other = h.get();
        return other != nullptr && depthOf(other->transform()) > depth;
    });
    mBodies.insert(at, Handle<Rigidbody>(&rb));
    // Colliders below were static or belonged to a body further up, and now move to this one. This
    // must come after the id is stored, because nearestBody accepts only bodies that have one.
    attachSubtree(rb.transform());
}

void PhysicsSystem::bodyDisabled(Rigidbody& rb) {
    // The colliders stay where they are as static ones, then join the next body up if any.
    mPhysics->destroyBody(rb.mId);
    // Cleared before the colliders are attached again; otherwise nearestBody would find this
    // destroyed body and hand its id back to them.
    rb.mId = {};
    std::erase(mBodies, Handle<Rigidbody>(&rb));
    attachSubtree(rb.transform());
}

void PhysicsSystem::attach(Collider& c) {
    Rigidbody* body = nearestBody(c.transform());
    const Frame f = body != nullptr ? relativeFrame(c.transform(), body->transform()) : worldFrame(c.transform());
    const physics::Pose pose{f.position, f.rotation};
    physics::Status s = mPhysics->setColliderBody(c.mId, body != nullptr ? body->mId : physics::BodyId{}, pose);
    // The scale is sent only if the change of body went through, so the log shows the first
    // refusal.
    if (s.ok()) {
        s = mPhysics->setColliderScale(c.mId, f.scale);
    }
    if (!s.ok()) {
        log::error("object \"{}\", {}: {}", c.gameObject().name(), c.kindName(), s.error);
    }
    // Recorded even after a refusal, so that syncCollider does not repeat the same failing call
    // and log line on every step.
    c.mBody = body;
    c.mPushedPose = pose;
    c.mPushedScale = f.scale;
}

// Goes through the whole subtree, including colliders under a nested body; attach looks up the
// nearest body for each, so those stay with the nested one. Colliders without an id are left out,
// since colliderEnabled finds their body when it creates them.
void PhysicsSystem::attachSubtree(Transform& root) {
    for (Collider* c : root.gameObject().getAllInChildren<Collider>(true)) {
        if (c->mId != physics::ColliderId{}) {
            attach(*c);
        }
    }
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsSystem::syncCollider(Collider& c) {
    const Transform& t = c.transform();
    Frame f;
    // The serial tells a handle that once named a body from one that was null all along. A
    // collider whose body has died therefore still enters this branch and is attached anew, while
    // a static one takes the other.
    if (c.mBody.worldSerial() != 0) {
        const Rigidbody* body = c.mBody.get();
        if (body == nullptr || body->mId == physics::BodyId{} || !t.isChildOf(body->transform())) {
            attach(c); // its body went, or the collider was moved out from under it
            return;
        }
        f = relativeFrame(t, body->transform());
    } else {
        f = worldFrame(t);
    }
    const physics::Pose pose{f.position, f.rotation};
    // For a collider riding on its body the relative frame comes out bit for bit the same while
    // only the body moves, so nothing is sent for it.
    if (!samePose(pose, c.mPushedPose)) {
        if (const physics::Status s = mPhysics->setColliderPose(c.mId, pose); !s.ok()) {
            log::error("object \"{}\", {}: {}", c.gameObject().name(), c.kindName(), s.error);
        }
        // Stored whether or not the call succeeded, which limits a refused pose to one log line
        // until the pose changes again.
        c.mPushedPose = pose;
    }
    if (f.scale != c.mPushedScale) {
        if (const physics::Status s = mPhysics->setColliderScale(c.mId, f.scale); !s.ok()) {
            log::error("object \"{}\", {}: {}", c.gameObject().name(), c.kindName(), s.error);
        }
        c.mPushedScale = f.scale;
    }
    if (const int layer = c.gameObject().layer(); layer != c.mPushedLayer) {
        mPhysics->setLayer(c.mId, layer);
        c.mPushedLayer = layer;
    }
}

void PhysicsSystem::syncBeforeStep() {
    // Dropping dead and bodiless entries first is what allows the loop below to dereference each
    // handle without a test.
    std::erase_if(mBodies, [](const Handle<Rigidbody>& h) {
        const Rigidbody* rb = h.get();
        return rb == nullptr || rb->mId == physics::BodyId{};
    });
    ++mSyncStep;
    for (const Handle<Rigidbody>& h : mBodies) {
        Rigidbody& rb = *h.get();
        const auto every = static_cast<std::uint32_t>(rb.mFollowInterval);
        // A kinematic body with interval n is followed on one step in n, and its id index shifts
        // the turn so that bodies do not all fall on the same step. With interval 4 and index 1,
        // steps 3, 7 and 11 are followed and those between are skipped. Testing for more than 1
        // first also keeps an interval of 0 away from the remainder.
        rb.mFollowSkipped = rb.mIsKinematic && every > 1 && (mSyncStep + rb.mId.index) % every != 0;
        if (rb.mFollowSkipped) {
            continue;
        }
        const Transform& t = rb.transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        // Kinematic: where it goes during the step. Dynamic: game code moved it, a teleport.
        if (p != rb.mSyncedPosition || q != rb.mSyncedRotation) {
            mPhysics->setBodyPose(rb.mId, {p, q});
            rb.mSyncedPosition = p;
            rb.mSyncedRotation = q;
        }
    }
    // As with the bodies, the loop below relies on this clean-up. syncCollider may attach a
    // collider to another body but does not alter mColliders, so iterating over it stays valid.
    std::erase_if(mColliders, [](const Handle<Collider>& h) {
        const Collider* c = h.get();
        return c == nullptr || c->mId == physics::ColliderId{};
    });
    for (const Handle<Collider>& h : mColliders) {
        Collider& c = *h.get();
        // Colliders of a body that sits this step out wait with it; their changes are found on the
        // step that follows the body again, because the stored values are untouched.
        if (const Rigidbody* body = c.mBody.get(); body != nullptr && body->mFollowSkipped) {
            continue;
        }
        // A disabled collider is not kept up to date here; colliderEnabled syncs it when it
        // returns.
        if (c.isActiveAndEnabled()) {
            syncCollider(c);
        }
    }
}

void PhysicsSystem::writeBackAfterStep() {
    for (const Handle<Rigidbody>& h : mBodies) {
        Rigidbody* rb = h.get();
        // Kinematic bodies take their pose from the transform, so writing back would reverse that
        // direction.
        if (rb == nullptr || rb->mId == physics::BodyId{} || rb->mIsKinematic) {
            continue;
        }
        const physics::Pose pose = mPhysics->bodyPose(rb->mId);
        if (samePose(pose, rb->mReadPose)) {
            continue; // asleep, or held still
        }
        rb->mReadPose = pose;
        Transform& t = rb->transform();
        t.setPositionAndRotation(pose.position, pose.rotation);
        // Read back from the transform instead of copied from `pose`, because storing a world pose
        // under a parent can round it. With the unrounded pose as baseline, the next
        // syncBeforeStep would take that difference for a move by game code and teleport the body.
        rb->mSyncedPosition = t.position();
        rb->mSyncedRotation = t.rotation();
    }
}

Collider* PhysicsSystem::colliderFrom(std::uint64_t userData) const {
    if (mWorld == nullptr) {
        return nullptr;
    }
    // Undoes packHandle: the shift yields the index and the narrowing cast keeps the low 32 bits,
    // the generation. The cast below turns an object of another type, such as a Rigidbody, into
    // null.
    Object* o = mWorld->resolve(static_cast<std::uint32_t>(userData >> 32), static_cast<std::uint32_t>(userData));
    return dynamic_cast<Collider*>(o);
}

void PhysicsSystem::deliverEvents(World& world) {
    mWorld = &world;
    const physics::StepEvents& events = mPhysics->events();
    // The lists do not change until the next step, whatever the handlers do.
    for (std::size_t i = 0; i < events.triggers.size(); ++i) {
        const physics::TriggerEvent& e = events.triggers[i];
        // Both handles are made before either side is told, because handlers on the first side may
        // destroy either collider. User data without a collider gives a null handle, and then
        // neither side is called.
        const Handle<Collider> a(colliderFrom(e.userDataA));
        const Handle<Collider> b(colliderFrom(e.userDataB));
        deliverTrigger(e.phase, a, b);
        deliverTrigger(e.phase, b, a);
    }
    for (std::size_t i = 0; i < events.collisions.size(); ++i) {
        const physics::CollisionEvent& e = events.collisions[i];
        // Behaviours hear only of the start of a collision; the stay and exit phases go no further
        // than this, unlike those of triggers.
        if (e.phase != physics::ContactPhase::enter) {
            continue;
        }
        const Handle<Collider> a(colliderFrom(e.userDataA));
        const Handle<Collider> b(colliderFrom(e.userDataB));
        deliverCollision(e, true, a, b);
        deliverCollision(e, false, b, a);
    }
}

void PhysicsSystem::fixedStep(World& world, float dt) {
    mWorld = &world;
    syncBeforeStep();
    mPhysics->step(dt);
    // The write-back comes before the events so that handlers see transforms as they are after the
    // step. Whatever the handlers move is picked up by the sync of the next step.
    writeBackAfterStep();
    deliverEvents(world);
}

// ---- filtering ---------------------------------------------------------------------------

void PhysicsSystem::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    // A default id names no collider, so there is no pair to store the setting for, and the
    // request is dropped, not remembered for later.
    if (a.mId == physics::ColliderId{} || b.mId == physics::ColliderId{}) {
        log::warning("ignoreCollision between \"{}\" and \"{}\": a collider that was never enabled has no pair to "
                     "change",
                     a.gameObject().name(), b.gameObject().name());
        return;
    }
    mPhysics->ignoreCollision(a.mId, b.mId, ignore);
}

bool PhysicsSystem::isCollisionIgnored(const Collider& a, const Collider& b) const {
    return mPhysics->isCollisionIgnored(a.mId, b.mId);
}

// ---- queries -----------------------------------------------------------------------------

bool PhysicsSystem::toSceneHit(const physics::Hit& hit, RaycastHit& out) const {
    // On false `out` is untouched; on true every field is overwritten, which lets callers reuse
    // one RaycastHit for a whole list.
    Collider* c = colliderFrom(hit.userData);
    if (c == nullptr) {
        return false;
    }
    out.collider = c;
    out.rigidbody = c->attachedRigidbody();
    out.transform = &c->transform();
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    return true;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) const {
    const auto hit = mPhysics->raycast(origin, direction, maxDistance, mask, triggers);
    if (!hit) {
        return std::nullopt;
    }
    if (RaycastHit h; toSceneHit(*hit, h)) {
        return h;
    }
    // Only colliders made outside the components lack one; skip them through the all-hits query.
    raycastAll(origin, direction, maxDistance, mask, triggers, mScratch);
    // The list holds only hits that have a component and comes nearest first, so its front is the
    // nearest collider the scene knows.
    if (mScratch.empty()) {
        return std::nullopt;
    }
    return mScratch.front();
}

void PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                               std::vector<RaycastHit>& out) const {
    // Raw hits go to mHits and converted ones to `out`, so raycast can pass mScratch here without
    // the two clashing. Being const does not make queries independent: they share these buffers,
    // so two threads must not query one system at the same time.
    mPhysics->raycastAll(origin, direction, maxDistance, mask, triggers, mHits);
    out.clear();
    RaycastHit h;
    for (const physics::Hit& hit : mHits) {
        if (toSceneHit(hit, h)) {
            out.push_back(h);
        }
    }
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                  QueryTriggers triggers) const {
    std::vector<RaycastHit> out;
    raycastAll(origin, direction, maxDistance, mask, triggers, out);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::linecast(Vec3 from, Vec3 to, LayerMask mask, QueryTriggers triggers) const {
    // The direction is left unnormalised, and the length is passed separately as the limit: from
    // (0, 0, 0) to (0, 3, 4) the ray runs along (0, 3, 4) and stops after 5.
    return raycast(from, to - from, distance(from, to), mask, triggers);
}

std::optional<RaycastHit> PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    LayerMask mask, QueryTriggers triggers) const {
    const auto hit = mPhysics->sphereCast(origin, radius, direction, maxDistance, mask, triggers);
    if (!hit) {
        return std::nullopt;
    }
    // Same two stages as raycast: the single-hit query answers the usual case, and the full list
    // is fetched only when the nearest hit has no component.
    if (RaycastHit h; toSceneHit(*hit, h)) {
        return h;
    }
    sphereCastAll(origin, radius, direction, maxDistance, mask, triggers, mScratch);
    if (mScratch.empty()) {
        return std::nullopt;
    }
    return mScratch.front();
}

void PhysicsSystem::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers, std::vector<RaycastHit>& out) const {
    // Overwrites mHits like raycastAll does, so raw hits from an earlier query are gone after this
    // call.
    mPhysics->sphereCastAll(origin, radius, direction, maxDistance, mask, triggers, mHits);
    out.clear();
    RaycastHit h;
    for (const physics::Hit& hit : mHits) {
        if (toSceneHit(hit, h)) {
            out.push_back(h);
        }
    }
}

std::vector<RaycastHit> PhysicsSystem::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                     LayerMask mask, QueryTriggers triggers) const {
    // A new vector for each call; code that queries often can keep its own and use the fill
    // overload.
    std::vector<RaycastHit> out;
    sphereCastAll(origin, radius, direction, maxDistance, mask, triggers, out);
    return out;
}

void PhysicsSystem::overlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                                  std::vector<Collider*>& out) const {
    mPhysics->overlapSphere(centre, radius, mask, triggers, mOverlaps);
    out.clear();
    for (const physics::ColliderId id : mOverlaps) {
        // This query yields ids instead of hits, so the user data is fetched for each one.
        // Colliders without a component are left out, and `out` can be shorter than mOverlaps.
        if (Collider* c = colliderFrom(mPhysics->userData(id))) {
            out.push_back(c);
        }
    }
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 centre, float radius, LayerMask mask,
                                                    QueryTriggers triggers) const {
    std::vector<Collider*> out;
    overlapSphere(centre, radius, mask, triggers, out);
    return out;
}

// ---- registration ------------------------------------------------------------------------

void registerPhysicsTypes(TypeRegistry& registry) {
    registerType<Ragdoll>(registry, "Ragdoll");
    registerType<BoxCollider>(registry, "BoxCollider");
    registerType<SphereCollider>(registry, "SphereCollider");
    registerType<CapsuleCollider>(registry, "CapsuleCollider");
    registerType<MeshCollider>(registry, "MeshCollider");
    registerType<Rigidbody>(registry, "Rigidbody");
}

} // namespace platform
