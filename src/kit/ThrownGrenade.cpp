/*
 * Counts a fuse from the moment the grenade is enabled, sets off the inherited explosion when it
 * runs out, then returns the object to its pool slot or destroys it. Contacts before that replace
 * the body's velocity with a damped reflection. The exploded flag gates both paths: once it is
 * set, neither the fuse nor the bounces act until the object is enabled again.
 */
#include "kit/ThrownGrenade.hpp"

#include "kit/ObjectPool.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/World.hpp"

namespace kit {

namespace {
/// Slower impacts than this (m/s into the surface) do not bounce: the grenade settles.
constexpr float kMinBounceSpeed = 0.5F;
} // namespace

void ThrownGrenade::awake() {
    Exploder::awake();
    mBody = platform::Handle<platform::Rigidbody>(gameObject().get<platform::Rigidbody>());
}

// A pooled grenade is enabled again with its old values; a flag left set would make update()
// return at once.
void ThrownGrenade::onEnable() {
    mElapsed = 0.0F;
    exploded = false;
}

void ThrownGrenade::update() {
    if (exploded) {
        return;
    }
    mElapsed += world().clock().deltaTime();
    if (mElapsed >= fuseTime) {
        explode();
        goAway();
    }
}

void ThrownGrenade::goAway() {
    // The search runs once, even when it finds no pool; slot 0 then leads to destruction.
    if (!mPoolSearched) {
        mPoolSearched = true;
        mPool = platform::Handle<ObjectPool>(ObjectPool::find(world()));
    }
    ObjectPool* pool = mPool.get();
    const int slot = pool != nullptr ? pool->slotOf(gameObject()) : 0;
    if (slot != 0) {
        pool->recycle(gameObject(), slot);
    } else {
        world().destroy(gameObject());
    }
}

void ThrownGrenade::onCollisionEnter(const platform::Collision& collision) {
    platform::Rigidbody* body = mBody.get();
    if (body == nullptr || body->isKinematic() || exploded) {
        return;
    }
    // The engine's contacts do not bounce: reflect the speed the grenade came in with.
    const platform::Vec3 v = collision.relativeVelocity;
    const platform::Vec3 n = collision.normal;
    const float into = glm::dot(v, n);
    if (into > -kMinBounceSpeed) {
        return;
    }
    // With normal (0, 1, 0) and incoming (3, -4, 0), into is -4 and along is (3, 0, 0); the
    // default factors give (2.4, 1.8, 0).
    const platform::Vec3 along = v - into * n;
    body->setVelocity(along * bounceFriction - into * bounciness * n);
}

std::string ThrownGrenade::validate() const {
    if (!(fuseTime >= 0.0F) || !(bounciness >= 0.0F) || !(bounceFriction >= 0.0F)) {
        return "fuseTime, bounciness and bounceFriction must be at least 0";
    }
    return Exploder::validate();
}

void ThrownGrenade::reflect(platform::TypeBuilder<ThrownGrenade>& t) {
    reflectExplosion(t);
    t.field("fuseTime", &ThrownGrenade::fuseTime)
        .field("bounciness", &ThrownGrenade::bounciness)
        .field("bounceFriction", &ThrownGrenade::bounceFriction);
}

} // namespace kit
