/*
 * Drives a reusable rocket from launch to explosion. onEnable puts the flight state back to its
 * start, update counts the fuse and tries to reveal the model, and either the fuse or a collision
 * leads to blowUp. The renderers gathered in awake are switched through handles, so one that has
 * gone is passed over.
 */
#include "weapons/RocketBlast.hpp"

#include "kit/ObjectPool.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

namespace game {

void RocketBlast::awake() {
    Exploder::awake();
    for (platform::MeshRenderer* renderer : gameObject().getAllInChildren<platform::MeshRenderer>(true)) {
        mModel.emplace_back(renderer);
    }
}

// Runs again for each launch from the pool, so it has to undo the last flight: a leftover exploded
// flag would make update and onCollisionEnter do nothing. The model is hidden first and then
// tested at once, so a rocket that starts far from the eye shows without waiting for update.
void RocketBlast::onEnable() {
    mElapsed = 0.0F;
    exploded = false;
    mShown = false;
    for (const auto& renderer : mModel) {
        if (platform::MeshRenderer* r = renderer.get()) {
            r->setEnabled(false);
        }
    }
    showPastEye();
}

void RocketBlast::showPastEye() {
    if (mShown) {
        return;
    }
    // The camera is looked up by tag again only after the remembered one has gone.
    if (!mEye.alive()) {
        const platform::GameObject* camera = world().findWithTag("MainCamera");
        mEye = platform::Handle<platform::Transform>(camera != nullptr ? &camera->transform() : nullptr);
    }
    const platform::Transform* eye = mEye.get();
    // Without a main camera there is no distance to test, and the model shows straight away.
    if (eye != nullptr && platform::distance(eye->position(), transform().position()) < hiddenNearEye) {
        return;
    }
    mShown = true;
    for (const auto& renderer : mModel) {
        if (platform::MeshRenderer* r = renderer.get()) {
            r->setEnabled(true);
        }
    }
}

void RocketBlast::update() {
    if (exploded) {
        return;
    }
    showPastEye();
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
    // The explosion comes first, because the calls below give the object away. A slot of 0 stands
    // for a rocket that the pool does not own, or for no pool at all, and such a rocket is
    // destroyed instead.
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
    // Written as a negated comparison so that a NaN is rejected too; fuseTime < 0 would let it
    // through.
    if (!(fuseTime >= 0.0F)) {
        return "fuseTime: expected 0 or more seconds";
    }
    if (!(hiddenNearEye >= 0.0F)) {
        return "hiddenNearEye: expected 0 or more metres";
    }
    return Exploder::validate();
}

void RocketBlast::reflect(platform::TypeBuilder<RocketBlast>& t) {
    reflectExplosion(t);
    t.field("fuseTime", &RocketBlast::fuseTime).field("hiddenNearEye", &RocketBlast::hiddenNearEye);
}

} // namespace game
