/*
 * Delivers one blow each time the object is enabled, then waits out the active time and switches
 * the object off. The strike gathers the colliders in a sphere, damages each receiver once and
 * pushes each loose body once. An open-attack flag ties the two ways of ending together, so the
 * attack on ImpactEffects is ended once per blow, whether the routine finishes or the object is
 * disabled early.
 */
#include "kit/FistBlow.hpp"

#include "kit/Damageable.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/PlayerCameraRig.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace kit {

void FistBlow::onEnable() {
    if (!effects) {
        if (const platform::GameObject* camera = world().findWithTag("MainCamera")) {
            if (const auto* rig = camera->get<PlayerCameraRig>()) {
                if (const platform::GameObject* weapons = rig->weaponObj.get()) {
                    effects = weapons->get<ImpactEffects>();
                }
            }
        }
    }
    // Set before the strike, so that if a hit leads to this object being disabled, onDisable()
    // still ends the attack.
    mAttackOpen = true;
    strike();
    startRoutine("finish", finish());
}

void FistBlow::onDisable() {
    endAttack();
}

void FistBlow::endAttack() {
    if (!mAttackOpen) {
        return;
    }
    mAttackOpen = false;
    if (ImpactEffects* e = effects.get()) {
        e->endAttack();
    }
}

// Ends the attack before deactivating; the onDisable() that follows finds the flag cleared and
// does nothing more.
platform::Routine FistBlow::finish() {
    co_await platform::seconds(activeTime);
    endAttack();
    gameObject().setActive(false);
}

void FistBlow::strike() {
    // Without a physics system nothing is struck, but the routine still runs and ends the attack.
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    if (physics == nullptr) {
        return;
    }
    const platform::Vec3 centre = transform().position();
    physics->overlapSphere(centre, radius, hitMask, platform::QueryTriggers::ignore, mOverlaps);
    // Handles: a receiver's answer may remove other objects the blow reached.
    mTargets.assign(mOverlaps.begin(), mOverlaps.end());
    mStruck.clear();
    // The blow comes from the player: the top of the body's hierarchy.
    platform::Transform& root = transform().root();
    const platform::Vec3 from = root.position();
    for (const platform::Handle<platform::Collider>& h : mTargets) {
        platform::Collider* c = h.get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        platform::GameObject& struck = c->gameObject();
        const platform::Vec3 at = c->transform().position();
        const platform::Vec3 away = at - from;
        const float length = glm::length(away);
        // A collider centred exactly on the root has no direction; zero avoids dividing by a zero
        // length.
        const platform::Vec3 direction = length > 0.0F ? away / length : platform::Vec3{0.0F};
        if (Damageable* receiver = findDamageable(struck);
            receiver != nullptr && std::find(mStruck.begin(), mStruck.end(), receiver) == mStruck.end()) {
            // Recorded before the damage call, so a body with several colliders in reach is hurt
            // only once.
            mStruck.push_back(receiver);
            Hit hit;
            hit.amount = damage;
            hit.attacker = &root.gameObject();
            hit.point = at;
            hit.direction = direction;
            hit.origin = from;
            hit.kind = HitKind::Melee;
            hit.fromPlayer = true;
            hit.body = &struck;
            hit.force = force;
            receiver->takeDamage(hit);
        }
        // Read again because takeDamage() may have destroyed the collider.
        c = h.get();
        platform::Rigidbody* body = c != nullptr ? c->attachedRigidbody() : nullptr;
        if (body != nullptr && !body->isKinematic() &&
            std::find(mStruck.begin(), mStruck.end(), body) == mStruck.end()) {
            // Bodies share the list with receivers, so several colliders on one body give it a
            // single push.
            mStruck.push_back(body);
            // Adds speed regardless of mass: a body at rest gains 4 m/s with force 4.
            body->setVelocity(body->velocity() + direction * force);
        }
    }
}

void FistBlow::reflect(platform::TypeBuilder<FistBlow>& t) {
    t.field("damage", &FistBlow::damage)
        .field("radius", &FistBlow::radius)
        .field("force", &FistBlow::force)
        .field("activeTime", &FistBlow::activeTime)
        .field("hitMask", &FistBlow::hitMask)
        .field("effects", &FistBlow::effects);
}

std::string FistBlow::validate() const {
    // The negated comparisons also reject NaN, which a plain radius <= 0 test would let through.
    if (!(radius > 0.0F) || !(damage >= 0.0F) || !(activeTime >= 0.0F)) {
        return fmt::format("radius: expected above 0 (got {}); damage, activeTime: expected 0 or more", radius);
    }
    return {};
}

} // namespace kit
