/*
 * Turns a hit on one body part into damage or a reaction of the whole NPC. A hit enters through
 * takeDamage, which either staggers the character or unpacks the hit for ApplyDamage, and that
 * hands it to the CharacterDamage beside the AI. The collision and trigger callbacks go through
 * the same AI handle and read its enabled flag as the sign of life. A part whose AI handle is
 * empty therefore passes on neither damage nor triggers.
 */
#include "npc/LocationDamage.hpp"

#include "npc/AI.hpp"
#include "npc/CharacterDamage.hpp"
#include "player/FPSPlayer.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

namespace game {

void LocationDamage::onEnable() {
    myTransform = platform::Handle<platform::Transform>(&transform());
    // Cleared on each enable, so the one scream that hittarvik allows can sound again.
    screamState = false;
    thisRigidBody = platform::Handle<platform::Rigidbody>(gameObject().get<platform::Rigidbody>());
}

void LocationDamage::ApplyDamage(float damage, platform::Vec3 attackDir, platform::Vec3 attackerPos,
                                 platform::Transform* attacker, bool isPlayer, bool isExplosion) {
    const AI* ai = AIComponent.get();
    // Looked up on the AI's object at each hit, because the part itself keeps only the AI handle.
    CharacterDamage* body = ai != nullptr ? ai->gameObject().get<CharacterDamage>() : nullptr;
    if (body == nullptr) {
        platform::log::warning("LocationDamage: NPC body part hit without reference to its main AI script "
                               "component, please set reference in inspector. (\"{}\")",
                               gameObject().name());
        return;
    }
    body->ApplyDamage(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, thisRigidBody.get(),
                      damageForce);
}

void LocationDamage::takeDamage(const kit::Hit& hit) {
    // The unhurtable character staggers instead.
    const AI* ai = AIComponent.get();
    // Either flag diverts the hit, but hittarvik does the full stagger only when the part's own
    // flag is set; with the AI's flag alone it just screams.
    if (tarvik || (ai != nullptr && ai->tarvik)) {
        hittarvik();
        return;
    }
    platform::GameObject* attacker = hit.attacker.get();
    ApplyDamage(hit.amount, hit.direction, hit.origin, attacker != nullptr ? &attacker->transform() : nullptr,
                hit.fromPlayer, hit.kind == kit::HitKind::Explosion);
}

void LocationDamage::hittarvik() {
    if (tarvik) {
        platform::World& w = world();
        // An even chance: the draw is 0 or 1, and 1 starts the bullet time.
        if (w.random().rangeInclusive(0, 1) > 0) {
            if (platform::GameObject* player = w.findWithTag("Player")) {
                if (FPSPlayer* hub = player->get<FPSPlayer>()) {
                    hub->StartBulletTime(1.0F);
                }
            }
        }
        // Restarts the wait, so a second stagger 2 s after the first keeps the collider off until
        // 5 s after the first.
        stopRoutine("enablecollider");
        startRoutine("enablecollider", enablecollider());
        if (const AI* ai = AIComponent.get()) {
            if (platform::Animation* anim = ai->AnimationComponent.get(); anim != nullptr && anim->hasState("gshot")) {
                anim->play("gshot");
            }
        }
    }
    if (platform::GameObject* s = scream.get(); s != nullptr && !screamState) {
        s->setActive(true);
        screamState = true;
    }
}

platform::Routine LocationDamage::enablecollider() {
    platform::Collider* own = gameObject().get<platform::Collider>();
    if (own != nullptr) {
        own->setEnabled(false);
    }
    co_await platform::seconds(3.0F);
    // Fetched again because the collider may have been removed during the three seconds.
    if (platform::Collider* again = gameObject().get<platform::Collider>()) {
        again->setEnabled(true);
    }
}

void LocationDamage::onCollisionEnter(const platform::Collision& collision) {
    const AI* ai = AIComponent.get();
    if (ai == nullptr || !ai->enabled() || collision.collider == nullptr) {
        return;
    }
    const LocationDamage* other = collision.collider->gameObject().get<LocationDamage>();
    const AI* otherAi = other != nullptr ? other->AIComponent.get() : nullptr;
    // Goes on only when this NPC's AI is enabled and the other's is not, so two living NPCs still
    // collide.
    if (otherAi == nullptr || otherAi->enabled()) {
        return;
    }
    platform::PhysicsSystem* physics = world().system<platform::PhysicsSystem>();
    const platform::Collider* own = gameObject().get<platform::Collider>();
    if (physics != nullptr && own != nullptr) {
        physics->ignoreCollision(*collision.collider, *own);
    }
}

void LocationDamage::onTriggerEnter(platform::Collider& other) {
    // A dead NPC (its AI switched off) is knocked down by nothing.
    if (AI* ai = AIComponent.get(); ai != nullptr && ai->enabled()) {
        ai->onTriggerEnter(other);
    }
}

void LocationDamage::reflect(platform::TypeBuilder<LocationDamage>& t) {
    t.field("AIComponent", &LocationDamage::AIComponent)
        .field("damageForce", &LocationDamage::damageForce)
        .field("scream", &LocationDamage::scream)
        .field("tarvik", &LocationDamage::tarvik);
}

} // namespace game
