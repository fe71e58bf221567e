/*
 * Fires an NPC's attack rays and paces them into bursts. Fire lets one shot through per fireRate
 * and marks the burst as running; update then calls Fire each frame until the burst's shot count
 * is reached or the target is lost. FireOneShot aims, casts the ray and chooses the effect by the
 * layer of what it struck. The shot's start time and mFlashState carry over to lateUpdate, which
 * lights the muzzle flash for a part of the interval.
 */
#include "npc/NPCAttack.hpp"

#include "npc/AI.hpp"
#include "npc/CharacterDamage.hpp"
#include "npc/LocationDamage.hpp"
#include "player/FPSPlayer.hpp"

#include "kit/Damageable.hpp"
#include "kit/PlayerMotor.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace game {

namespace {
constexpr int kPropLayer = 0;
constexpr int kPlayerLayer = 11;
constexpr int kBodyPartLayer = 13;
constexpr int kPlayerHitLayer = 20;
/// What a Vorna blow does to a prop: enough to break or set off anything.
constexpr float kPropBlow = 2000.0F;
} // namespace

// The upper bound is left out: randomShots of 3 gives 0, 1 or 2 extra shots.
int NPCAttack::drawExtraShots(int randomShots, platform::Random& random) {
    return randomShots > 0 ? random.rangeInclusive(0, randomShots - 1) : 0;
}

void NPCAttack::onEnable() {
    if (!AIComponent.alive()) {
        AIComponent = platform::Handle<AI>(gameObject().get<AI>());
    }
    // Two intervals in the past, so at time 0 the NPC is already free to shoot and the flash
    // window is over.
    shootStartTime = -2.0F * fireRate;
}

void NPCAttack::Fire() {
    const AI* ai = AIComponent.get();
    if (ai == nullptr || ai->gethitvorna) {
        return;
    }
    // An NPC that is down holds its fire; a running burst does not count shots meanwhile.
    if (const CharacterDamage* d = ai->CharacterDamageComponent.get(); d != nullptr && d->down) {
        return;
    }
    const float t = world().clock().time();
    if (!shooting) {
        FireOneShot();
        shootStartTime = t;
        shooting = true;
        // Opens the burst: update goes on firing only while this is false.
        doneShooting = false;
    } else if (shootStartTime + fireRate < t) {
        shooting = false;
    }
}

void NPCAttack::update() {
    const float t = world().clock().time();
    // Cleared before Fire is called below, so the next shot of a burst leaves in this same frame
    // instead of one call later.
    if (shootStartTime + fireRate < t) {
        shooting = false;
    }
    // With burstShots 3 and 2 extra shots, the burst ends once shotsFired reaches 5. Clearing
    // randBurstState lets the next burst draw its own extra shots.
    if (doneShooting || shotsFired >= burstShots + randShotsAmt) {
        shotsFired = 0;
        doneShooting = true;
        randBurstState = false;
        return;
    }
    const AI* ai = AIComponent.get();
    const kit::PlayerMotor* motor = ai != nullptr ? ai->FPSWalker.get() : nullptr;
    // The motor's leanPoint counts as the player too, since the AI may target that transform
    // instead of the player's own.
    const bool onPlayer = ai != nullptr && ai->target.alive() &&
                          (ai->target.get() == ai->playerTransform.get() ||
                           (motor != nullptr && ai->target.get() == motor->leanPoint.get()));
    const kit::NpcLink* other = ai != nullptr ? ai->TargetAIComponent.get() : nullptr;
    if (onPlayer || (other != nullptr && other->enabled())) {
        Fire();
        if (!randBurstState) {
            randShotsAmt = drawExtraShots(randomShots, world().random());
            randBurstState = true;
        }
    } else {
        // The target is neither the player nor an enabled NPC, so the rest of the burst is
        // dropped.
        shotsFired = 0;
        doneShooting = true;
        randBurstState = false;
    }
}

void NPCAttack::lateUpdate() {
    platform::GameObject* flash = muzzleFlash.get();
    if (flash == nullptr) {
        return;
    }
    const float t = world().clock().time();
    // The flash shows for the first third of the interval, about 0.03 s at a fireRate of 0.097.
    // mFlashState means a shot still waits for its flash, so each shot switches it on once.
    if (t < shootStartTime + 0.33F * fireRate) {
        if (mFlashState) {
            flash->setActive(true);
            mFlashState = false;
        }
    } else if (!mFlashState) {
        flash->setActive(false);
    }
}

void NPCAttack::FireOneShot() {
    AI* ai = AIComponent.get();
    if (ai == nullptr) {
        return;
    }
    platform::World& w = world();
    platform::Random& random = w.random();
    const platform::Vec3 origin = transform().position();
    const platform::Vec3 seen = ai->lastVisibleTargetPosition;
    // Within 2.5 units the aim is exact; farther away each axis is off by up to inaccuracy either
    // way.
    if (platform::distance(origin, seen) <= 2.5F) {
        targetPos = seen;
    } else {
        targetPos = seen + platform::Vec3{random.rangeClosed(-inaccuracy, inaccuracy),
                                          random.rangeClosed(-inaccuracy, inaccuracy),
                                          random.rangeClosed(-inaccuracy, inaccuracy)};
        const kit::PlayerMotor* motor = ai->FPSWalker.get();
        // Against a standing player the aim is raised to eye height. A crouched or prone player,
        // or an NPC target, is aimed at without this lift.
        if (!ai->TargetAIComponent.alive() && motor != nullptr && !motor->crouched && !motor->prone &&
            ai->playerTransform.alive()) {
            targetPos += ai->playerTransform->up() * ai->targetEyeHeight;
        }
    }
    rayOrigin = origin + platform::kWorldUp * ai->eyeHeight;
    targetDir = platform::normalizeSafe(targetPos - rayOrigin);
    hitObject = false;
    const platform::RaycastHit* hit = nullptr;
    if (const platform::PhysicsSystem* physics = w.system<platform::PhysicsSystem>()) {
        // The ray ends at the aimed point, so nothing beyond it is struck. mHits is a member so
        // that its storage is reused from shot to shot.
        mHits.clear();
        physics->raycastAll(rayOrigin, targetDir, platform::distance(rayOrigin, targetPos), ai->searchMask,
                            platform::QueryTriggers::ignore, mHits);
        // Nearest first; the NPC's own colliders never stop its blow.
        std::sort(mHits.begin(), mHits.end(),
                  [](const platform::RaycastHit& a, const platform::RaycastHit& b) { return a.distance < b.distance; });
        for (const platform::RaycastHit& h : mHits) {
            if (h.transform != nullptr && !h.transform->isChildOf(transform())) {
                hit = &h;
                hitObject = true;
                break;
            }
        }
    }
    // Between one and two times damage, so 10 gives 10 to 20; props ignore it and take kPropBlow.
    damageAmt = random.rangeClosed(damage, 2.0F * damage);
    if (hit != nullptr) {
        platform::GameObject& struck = hit->transform->gameObject();
        const int layer = struck.layer();
        kit::Hit blow;
        blow.attacker = platform::Handle<platform::GameObject>(&gameObject());
        blow.point = hit->point;
        blow.direction = targetDir;
        blow.origin = origin;
        blow.kind = isMeleeAttack ? kit::HitKind::Melee : kit::HitKind::Bullet;
        if (layer == kPropLayer) {
            blow.amount = kPropBlow;
            kit::deliverHit(struck, blow);
        } else if (layer == kPlayerLayer || layer == kPlayerHitLayer) {
            // The struck collider may sit below the player's object, hence the search upwards,
            // with the AI's own player reference as fallback.
            FPSPlayer* hub = struck.getInParent<FPSPlayer>();
            if (hub == nullptr) {
                hub = ai->playerHub.get();
            }
            // The taser comes first: it clears the bat and spray flags on both sides and deals no
            // damage here.
            if (ai->taserbool) {
                ai->vornabatbool = false;
                ai->vornaspraybool = false;
                if (hub != nullptr) {
                    hub->vornabat = false;
                    hub->vornaspray = false;
                }
            } else if (hub != nullptr && layer == kPlayerLayer && ai->vornabatbool) {
                hub->vornabat = true;
                hub->vornaspray = false;
                hub->ApplyDamage(1.5F * damageAmt, &gameObject(), isMeleeAttack);
                if (platform::Rigidbody* body = hit->rigidbody) {
                    // Scaled by the physics step: with a step of 0.02 s the divisor is 2, so a
                    // force of 20 becomes an impulse of 10.
                    body->addForceAtPosition(force * targetDir / (w.clock().fixedDeltaTime() * 100.0F), hit->point,
                                             platform::ForceMode::impulse);
                }
            } else if (hub != nullptr && layer == kPlayerLayer && ai->vornaspraybool) {
                hub->vornaspray = true;
                hub->vornabat = false;
                hub->ApplyDamage(damageAmt, &gameObject(), isMeleeAttack);
            } else if (hub != nullptr && layer == kPlayerHitLayer) {
                hub->ApplyDamage(damageAmt, &gameObject(), isMeleeAttack);
            }
        } else if (layer == kBodyPartLayer && !ai->tarvik) {
            if (LocationDamage* part = struck.get<LocationDamage>()) {
                // Enters below takeDamage, with isPlayer false so that the hit is not credited to
                // the player.
                part->ApplyDamage(damageAmt, platform::Vec3{0.0F}, origin, &transform(), false, false);
            }
        }
    }
    mFlashState = true;
    ++shotsFired;
    // The rest of the burst runs in update, so the component must be on even if it was off when
    // the shot was asked for.
    setEnabled(true);
}

void NPCAttack::reflect(platform::TypeBuilder<NPCAttack>& t) {
    t.field("AIComponent", &NPCAttack::AIComponent)
        .field("inaccuracy", &NPCAttack::inaccuracy)
        .field("fireRate", &NPCAttack::fireRate)
        .field("burstShots", &NPCAttack::burstShots)
        .field("randomShots", &NPCAttack::randomShots)
        .field("force", &NPCAttack::force)
        .field("damage", &NPCAttack::damage)
        .field("isMeleeAttack", &NPCAttack::isMeleeAttack)
        .field("muzzleFlash", &NPCAttack::muzzleFlash);
}

} // namespace game
