// Which pairs interact: the broadphase and compound-child filters and the filtering calls.

#include "platform/physics/BulletPhysicsWorld.hpp"

namespace platform::physics::bullet {

// --- Filtering ---------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return mWorld.objectsMayInteract(static_cast<const btCollisionObject*>(a->m_clientObject),
                                     static_cast<const btCollisionObject*>(b->m_clientObject));
}

// Bullet's compound algorithms ask this global before testing two child shapes (or a child and a
// whole shape). Every shape a world creates carries the world and its collider slot, so the
// function itself holds no state and serves every world at once; shapes from elsewhere pass.
bool childShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* world = static_cast<const BulletPhysicsWorld*>(a->getUserPointer());
    if (world == nullptr || !world->ownsShape(b) || a->getUserIndex() < 0 || b->getUserIndex() < 0) {
        return true;
    }
    return world->collidersMayInteract(static_cast<std::uint32_t>(a->getUserIndex()),
                                       static_cast<std::uint32_t>(b->getUserIndex()));
}

bool BulletPhysicsWorld::objectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    // Two bodies that no solver moves, with only solid shapes (a body's triggers are objects of
    // their own), never interact: crowds of kinematic hit boxes are turned away here at once.
    if (a->getUserIndex() < 0 && b->getUserIndex() < 0 &&
        !isDynamicBody(static_cast<std::uint32_t>(a->getUserIndex2())) &&
        !isDynamicBody(static_cast<std::uint32_t>(b->getUserIndex2()))) {
        return false;
    }
    bool any = false;
    forEachCollider(a, [&](std::uint32_t slotA) {
        if (!any) {
            forEachCollider(b, [&](std::uint32_t slotB) { any = any || collidersMayInteract(slotA, slotB); });
        }
    });
    return any;
}

bool BulletPhysicsWorld::collidersMayInteract(std::uint32_t slotA, std::uint32_t slotB) const {
    const ColliderRecord& a = mColliders[slotA];
    const ColliderRecord& b = mColliders[slotB];
    if (a.body == kNoSlot && b.body == kNoSlot) {
        return false;
    }
    if (a.body == b.body) {
        return false;
    }
    if (!a.isTrigger && !b.isTrigger && !isDynamicBody(a.body) && !isDynamicBody(b.body)) {
        return false;
    }
    if (layersIgnored(a.layer, b.layer)) {
        return false;
    }
    return a.ignoredWith.empty() || b.ignoredWith.empty() || !mIgnoredPairs.contains(pairKey(slotA, slotB));
}

// --- Filtering calls ---------------------------------------------------------------------------

void BulletPhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31 || layersIgnored(a, b) == ignore) {
        return;
    }
    const auto setBit = [&](int row, int column) {
        if (ignore) {
            mIgnoredLayers[row] |= 1u << column;
        } else {
            mIgnoredLayers[row] &= ~(1u << column);
        }
    };
    setBit(a, b);
    setBit(b, a);
    for (const ColliderRecord& c : mColliders) {
        if (c.alive && (c.layer == a || c.layer == b)) {
            if (btCollisionObject* object = ownerObject(c)) {
                refilter(object);
            }
        }
    }
}

bool BulletPhysicsWorld::isLayerCollisionIgnored(int a, int b) const {
    return a >= 0 && a <= 31 && b >= 0 && b <= 31 && layersIgnored(a, b);
}

void BulletPhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
    ColliderRecord* ca = findCollider(a);
    ColliderRecord* cb = findCollider(b);
    if (ca == nullptr || cb == nullptr || a == b || isCollisionIgnored(a, b) == ignore) {
        return;
    }
    const std::uint64_t key = pairKey(a.index, b.index);
    if (ignore) {
        mIgnoredPairs.insert(key);
        ca->ignoredWith.push_back(b.index);
        cb->ignoredWith.push_back(a.index);
    } else {
        mIgnoredPairs.erase(key);
        std::erase(ca->ignoredWith, b.index);
        std::erase(cb->ignoredWith, a.index);
    }
    if (btCollisionObject* object = ownerObject(*ca)) {
        refilter(object);
    }
}

bool BulletPhysicsWorld::isCollisionIgnored(ColliderId a, ColliderId b) const {
    return findCollider(a) != nullptr && findCollider(b) != nullptr &&
           mIgnoredPairs.contains(pairKey(a.index, b.index));
}

} // namespace platform::physics::bullet
