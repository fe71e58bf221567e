#include "weapons/RocketBlast.hpp"

#include "kit/ObjectPool.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/World.hpp"

namespace game {

void RocketBlast::onEnable() {
    mElapsed = 0.0F;
    exploded = false;
}

void RocketBlast::update() {
    if (exploded) {
        return;
    }
    mElapsed += world().clock().deltaTime();
    if (mElapsed >= fuseTime) {
        blowUp();
    }
}

void RocketBlast::onCollisionEnter(const platform::Collision& /*collision*/) {
    if (!exploded) {
        blowUp();
    }
}

void RocketBlast::blowUp() {
    explode();
    if (!mPool) {
        mPool = kit::ObjectPool::find(world());
    }
    kit::ObjectPool* pool = mPool.get();
    const int slot = pool != nullptr ? pool->slotOf(gameObject()) : 0;
    if (slot != 0) {
        pool->recycle(gameObject(), slot);
    } else {
        world().destroy(gameObject());
    }
}

std::string RocketBlast::validate() const {
    if (!(fuseTime >= 0.0F)) {
        return "fuseTime: expected 0 or more seconds";
    }
    return Exploder::validate();
}

void RocketBlast::reflect(platform::TypeBuilder<RocketBlast>& t) {
    reflectExplosion(t);
    t.field("fuseTime", &RocketBlast::fuseTime);
}

} // namespace game
