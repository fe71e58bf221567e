// Contacts after a step, diffed against the previous step's into trigger and collision events.

#include "platform/physics/BulletPhysicsWorld.hpp"

namespace platform::physics::bullet {

// --- Events ------------------------------------------------------------------------------------

void BulletPhysicsWorld::reportExits(std::uint32_t slot) {
    // Queues exit events for a collider about to be destroyed or disabled. They are built from the
    // stored contacts, so they keep the ids and user data of the last step, and step hands them
    // out next time.
    const ColliderId id = colliderId(slot);
    auto touches = [&](const Contact& c) { return c.a == id || c.b == id; };
    for (const Contact& c : mPreviousContacts) {
        if (!touches(c)) {
            continue;
        }
        if (c.trigger) {
            mPendingTriggerExits.push_back({ContactPhase::exit, c.a, c.b, c.userDataA, c.userDataB});
        } else {
            mPendingCollisionExits.push_back({ContactPhase::exit, c.a, c.b, c.userDataA, c.userDataB, {}, {}, {}});
        }
    }
    // Removing the contacts keeps collectContacts from reporting the same exits again. The
    // remaining ones stay in sorted order, which its merge relies on.
    std::erase_if(mPreviousContacts, touches);
}

// Velocity of a body's point from the speeds saved before the solver ran, so events show the
// impact and not its aftermath. With linear (1, 0, 0), spin (0, 0, 2) and lever (0, 1, 0), the
// spin adds (-2, 0, 0) and the result is (-1, 0, 0). A collider without a body counts as still.
btVector3 BulletPhysicsWorld::pointVelocity(std::uint32_t colliderSlot, const btVector3& point) const {
    const std::uint32_t bodySlot = mColliders[colliderSlot].body;
    if (bodySlot == kNoSlot) {
        return {0, 0, 0};
    }
    const BodyRecord& b = mBodies[bodySlot];
    const btVector3 lever = point - b.rigid->getWorldTransform().getOrigin();
    return b.linearBeforeSolve + b.angularBeforeSolve.cross(lever);
}

void BulletPhysicsWorld::collectContacts() {
    mContacts.clear();
    const int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = mDispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) {
            continue;
        }
        // Bullet's distance is negative when shapes overlap, so the smallest value is the deepest
        // point. That point alone stands for the whole manifold.
        int deepest = 0;
        for (int p = 1; p < points; ++p) {
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) {
                deepest = p;
            }
        }
        const btManifoldPoint& point = m->getContactPoint(deepest);
        const std::uint32_t slot0 = colliderAt(m->getBody0(), point.m_index0);
        const std::uint32_t slot1 = colliderAt(m->getBody1(), point.m_index1);
        // Checked again per collider: a manifold joins whole objects, and two bodies may have met
        // through a different pair of children.
        if (slot0 == kNoSlot || slot1 == kNoSlot || !collidersMayInteract(slot0, slot1)) {
            continue;
        }
        const ColliderRecord& c0 = mColliders[slot0];
        const ColliderRecord& c1 = mColliders[slot1];
        Contact contact;
        contact.trigger = c0.isTrigger || c1.isTrigger;
        contact.depth = point.getDistance();
        // Triggers need a distance of zero or less, while solid contacts count up to
        // kContactOffset. A trigger 0.005 away is therefore dropped.
        if (contact.depth > (contact.trigger ? 0.0f : kContactOffset)) {
            continue;
        }
        const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body 1 towards body 0.
        const bool swap = slot1 < slot0;
        // The lower slot goes first whatever order Bullet used, so a pair keeps the same key from
        // step to step. With slots 7 and 3, a is 3 and b is 7, and the normal and relative
        // velocity are negated to match. The normal then points towards a, and the velocity is
        // that of a relative to b.
        contact.a = colliderId(swap ? slot1 : slot0);
        contact.b = colliderId(swap ? slot0 : slot1);
        contact.userDataA = swap ? c1.userData : c0.userData;
        contact.userDataB = swap ? c0.userData : c1.userData;
        contact.point = fromBullet(at);
        contact.normal = fromBullet(swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
        const btVector3 relative = pointVelocity(slot0, at) - pointVelocity(slot1, at);
        contact.relativeVelocity = fromBullet(swap ? -relative : relative);
        mContacts.push_back(contact);
    }
    std::sort(mContacts.begin(), mContacts.end(), [](const Contact& x, const Contact& y) {
        return contactLess(x, y) || (sameContactKey(x, y) && x.depth < y.depth);
    });
    // Several manifolds can join the same pair (a mesh's parts); the deepest sorts first.
    mContacts.erase(std::unique(mContacts.begin(), mContacts.end(), sameContactKey), mContacts.end());

    const auto emit = [&](const Contact& c, ContactPhase phase) {
        if (c.trigger) {
            mEvents.triggers.push_back({phase, c.a, c.b, c.userDataA, c.userDataB});
        } else if (phase == ContactPhase::exit) {
            mEvents.collisions.push_back({phase, c.a, c.b, c.userDataA, c.userDataB, {}, {}, {}});
        } else {
            mEvents.collisions.push_back(
                {phase, c.a, c.b, c.userDataA, c.userDataB, c.point, c.normal, c.relativeVelocity});
        }
    };
    // Both lists are sorted the same way, so one pass compares them. If the previous list holds P
    // and Q and the current one Q and R, this gives exit for P, stay for Q, and enter with stay
    // for R.
    auto previous = mPreviousContacts.begin();
    auto current = mContacts.begin();
    while (previous != mPreviousContacts.end() || current != mContacts.end()) {
        if (current == mContacts.end() || (previous != mPreviousContacts.end() && contactLess(*previous, *current))) {
            emit(*previous++, ContactPhase::exit);
        } else if (previous == mPreviousContacts.end() || contactLess(*current, *previous)) {
            // A new contact gets both enter and stay in the same step.
            emit(*current, ContactPhase::enter);
            emit(*current++, ContactPhase::stay);
        } else {
            emit(*current++, ContactPhase::stay);
            ++previous;
        }
    }
    // The current contacts become the baseline for the next step; the old buffer is cleared and
    // reused then.
    std::swap(mPreviousContacts, mContacts);
    // The lists may already hold exits queued between steps, so they are sorted as a whole.
    std::sort(mEvents.triggers.begin(), mEvents.triggers.end(), eventLess<TriggerEvent>);
    std::sort(mEvents.collisions.begin(), mEvents.collisions.end(), eventLess<CollisionEvent>);
}

} // namespace platform::physics::bullet
