// The split broadphase: an active tree of what may interact with anything, a quiet tree of what
// only meets the active one, and the pairs between the two.

#include "platform/physics/BulletPhysicsWorld.hpp"

namespace platform::physics::bullet {

namespace {

// Hands what a tree query finds to the shared pair cache (whose filter decides), counted where
// Bullet's own tree collider counts its new pairs: the active tree's clean-up reads that count.
struct PairMaker final : btDbvt::ICollide {
    explicit PairMaker(btDbvtBroadphase& counted) : counted(counted) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        counted.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
        ++counted.m_newpairs;
    }
    btDbvtBroadphase& counted;
};

// Whether a proxy's tree node was moved or resized, after which it may overlap new things.
struct LeafState {
    explicit LeafState(const btDbvtProxy& proxy) : leaf(proxy.leaf), volume(proxy.leaf->volume) {}
    bool changed(const btDbvtProxy& proxy) const { return proxy.leaf != leaf || NotEqual(proxy.leaf->volume, volume); }
    const btDbvtNode* leaf;
    btDbvtVolume volume;
};

} // namespace

bool BulletPhysicsWorld::staysQuiet(const btCollisionObject& object) const {
    if (object.getUserIndex() >= 0) {
        // Its own object: a static collider, or a trigger (on a body or not).
        const ColliderRecord& c = mColliders[static_cast<std::uint32_t>(object.getUserIndex())];
        return !c.isTrigger && c.body == kNoSlot;
    }
    // A body: its compound holds solid colliders only.
    const int body = object.getUserIndex2();
    return body >= 0 && !isDynamicBody(static_cast<std::uint32_t>(body));
}

SplitBroadphase::SplitBroadphase(const BulletPhysicsWorld& world) : mWorld(world) {
    mQuiet.m_gid = kQuietIds;
    // The quiet tree never looks for pairs among its own; meetActive looks in the other tree.
    mQuiet.m_deferedcollide = true;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (object != nullptr && mWorld.staysQuiet(*object)) {
        auto* proxy = static_cast<btDbvtProxy*>(mQuiet.createProxy(
            aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
        meetActive(*proxy);
        return proxy;
    }
    auto* proxy = static_cast<btDbvtProxy*>(mActive.createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                                collisionFilterGroup, collisionFilterMask, dispatcher));
    meetQuiet(*proxy);
    return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    btDbvtBroadphase& tree = treeOf(*proxy);
    tree.destroyProxy(proxy, dispatcher);
    mActive.m_needcleanup = true;
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    const LeafState before(*p);
    if (isQuiet(*p)) {
        mQuiet.setAabb(p, aabbMin, aabbMax, dispatcher);
        if (before.changed(*p)) {
            meetActive(*p);
        }
        return;
    }
    mActive.setAabb(p, aabbMin, aabbMax, dispatcher);
    if (before.changed(*p)) {
        meetQuiet(*p);
    }
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    const btDbvtBroadphase& tree = isQuiet(*proxy) ? mQuiet : mActive;
    tree.getAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::meetQuiet(const btDbvtProxy& active) {
    PairMaker pairs(mActive);
    mQuiet.m_sets[0].collideTTpersistentStack(mQuiet.m_sets[0].m_root, active.leaf, pairs);
}

void SplitBroadphase::meetActive(const btDbvtProxy& quiet) {
    PairMaker pairs(mActive);
    mActive.m_sets[1].collideTTpersistentStack(mActive.m_sets[1].m_root, quiet.leaf, pairs);
    mActive.m_sets[0].collideTTpersistentStack(mActive.m_sets[0].m_root, quiet.leaf, pairs);
    // Pairs that end as this proxy leaves are dropped by the active tree's clean-up.
    mActive.m_needcleanup = true;
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    mActive.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    mQuiet.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    mActive.aabbTest(aabbMin, aabbMax, callback);
    mQuiet.aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The quiet tree's share of the upkeep Bullet's collide gives a tree each step.
    mQuiet.m_sets[0].optimizeIncremental(1 + (mQuiet.m_sets[0].m_leaves * mQuiet.m_dupdates) / 100);
    mActive.calculateOverlappingPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    if (quietCount() == 0) {
        mActive.getBroadphaseAabb(aabbMin, aabbMax);
        return;
    }
    mQuiet.getBroadphaseAabb(aabbMin, aabbMax);
    if (activeCount() > 0) {
        btVector3 activeMin;
        btVector3 activeMax;
        mActive.getBroadphaseAabb(activeMin, activeMax);
        aabbMin.setMin(activeMin);
        aabbMax.setMax(activeMax);
    }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    mActive.resetPool(dispatcher);
    mQuiet.resetPool(dispatcher);
    mQuiet.m_gid = std::max(mQuiet.m_gid, kQuietIds);
    mQuiet.m_deferedcollide = true;
}

} // namespace platform::physics::bullet
