/*
 * Flies, strikes and retires one reusable projectile, which is an arrow by default, a knife or a
 * bursting bottle by its flags. Being enabled starts a shot: the state of the last one is wiped
 * and the weapon's draw is read. update() then casts a ray ahead on each frame until resolveHit()
 * stops the body, fixes it to a temporary anchor on what it struck and passes the damage on by
 * layer. `hit` splits the flight from the time spent stuck, and both end in returnToPool(), which
 * must free the object from its anchor before it is used again.
 */
#include "projectiles/ArrowObject.hpp"

#include "kit/AmmoCrate.hpp"
#include "kit/Exploder.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/OneShotAudio.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponLink.hpp"
#include "npc/AI.hpp"
#include "npc/LocationDamage.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"
#include "weapons/WeaponBehavior.hpp"
#include "weapons/WeaponHits.hpp"

namespace game {

namespace {
/// Damage that sets off any explosive, whatever its points.
constexpr float kSetOff = 1.0e9F;
// Extra life for the anchor beyond waitDuration, so that the projectile has left it by the time it
// is destroyed.
constexpr float kAnchorGrace = 1.0F;
} // namespace

// Called from both start() and onEnable(), so it returns at once while the rig it found is alive.
// If there was no camera or rig yet, or the rig has gone, the next enabling looks again.
void ArrowObject::findRig() {
    if (CameraControlComponent.alive()) {
        return;
    }
    const platform::GameObject* camera = world().findWithTag("MainCamera");
    kit::PlayerCameraRig* rig = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    CameraControlComponent = platform::Handle<kit::PlayerCameraRig>(rig);
    if (rig == nullptr) {
        return;
    }
    FPSPlayerComponent = platform::Handle<kit::PlayerLink>(rig->playerLink());
    weaponObj = rig->weaponObj;
    if (platform::GameObject* w = weaponObj.get()) {
        WeaponEffectsComponent = platform::Handle<kit::ImpactEffects>(w->get<kit::ImpactEffects>());
    }
}

void ArrowObject::awake() {
    // The buffer is reused by the cast of each frame; room for 8 hits spares the usual case an
    // allocation in flight.
    mRayHits.reserve(8);
}

void ArrowObject::start() {
    findRig();
}

void ArrowObject::onEnable() {
    // The rig comes first because takeDraw() reaches the weapon through the player link found
    // there.
    findRig();
    InitializeProjectile();
    takeDraw();
}

void ArrowObject::takeDraw() {
    // The weapon in the player's hands launched it: its draw sets this shot's bonus and reach.
    const kit::PlayerLink* player = FPSPlayerComponent.get();
    const auto* weapon = player != nullptr ? dynamic_cast<const FPSPlayer*>(player) : nullptr;
    const kit::WeaponLink* link = weapon != nullptr ? weapon->WeaponBehaviorComponent.get() : nullptr;
    if (link == nullptr) {
        return;
    }
    // A draw multiplier of 0.5 adds half of damageAdd to the shot. If no weapon is found, the
    // method has returned above and the values of the previous shot stay.
    velFactor = link->fireHoldMult;
    damageAddAmt = link->fireHoldMult * damageAdd;
    if (const auto* behaviour = dynamic_cast<const WeaponBehavior*>(link); behaviour != nullptr) {
        // The index has to follow the weapon, since returnToPool() uses it to say which pool the
        // object goes back to.
        objectPoolIndex = behaviour->projectilePoolIndex;
    }
}

void ArrowObject::showModel(bool shown) {
    platform::MeshRenderer* mesh = knife ? myMeshRenderer2.get() : myMeshRenderer.get();
    if (mesh != nullptr) {
        mesh->setEnabled(shown);
    }
}

void ArrowObject::InitializeProjectile() {
    hit = false;
    falling = false;
    platform::GameObject& go = gameObject();
    // The pickup on the same object is switched off for the new shot, so it cannot be collected in
    // flight.
    if (kit::AmmoCrate* crate = go.get<kit::AmmoCrate>()) {
        AmmoPickupComponent = platform::Handle<kit::AmmoCrate>(crate);
        crate->setEnabled(false);
    }
    myRigidbody = platform::Handle<platform::Rigidbody>(go.get<platform::Rigidbody>());
    myBoxCol = platform::Handle<platform::BoxCollider>(go.get<platform::BoxCollider>());
    // The visible model: the object's own renderer, or the first one of the model placed under
    // it (a knife's is its first child's).
    if (knife) {
        const auto& children = transform().children();
        myMeshRenderer2 = platform::Handle<platform::MeshRenderer>(
            children.empty() ? nullptr : children.front()->gameObject().getInChildren<platform::MeshRenderer>());
    } else {
        myMeshRenderer = platform::Handle<platform::MeshRenderer>(go.getInChildren<platform::MeshRenderer>());
    }
    showModel(false);
    if (platform::BoxCollider* b = myBoxCol.get()) {
        // Undoes what the last shot may have left behind: the wider box of a bottle that burst and
        // the solid collider of a projectile that dropped.
        b->setSize(initialColSize);
        b->setTrigger(true);
    }
    startTime = world().clock().time();
    if (platform::Rigidbody* rb = myRigidbody.get()) {
        // resolveHit() made the body kinematic to stop it; without this a reused projectile would
        // hang in the air.
        rb->setKinematic(false);
    }
    go.setTag("Untagged");
    DeleteEmptyObj();
    // Comes after the object has been taken off its old anchor, because a local scale set below
    // the struck object would be multiplied by that object's scale.
    transform().setLocalScale(scale);
}

void ArrowObject::DeleteEmptyObj() {
    platform::GameObject* anchor = emptyObject.get();
    if (anchor == nullptr) {
        return;
    }
    kit::ObjectPool* pool = kit::ObjectPool::find(world());
    // The projectile is moved out before the anchor is destroyed, since destroying a parent takes
    // its children along. Without a pool it goes to the top level of the scene.
    transform().setParent(pool != nullptr ? &pool->transform() : nullptr);
    world().destroy(*anchor);
    emptyObject = {};
}

void ArrowObject::update() {
    const float now = world().clock().time();
    if (pupkinweapon) {
        // The bottle bursts where it strikes.
        showModel(!hit);
    } else if (knife || now > startTime + visibleDelay) {
        // A knife shows from the throw on and stays in sight where it sticks; an arrow once its
        // delay has passed.
        showModel(true);
    }
    if (!hit) {
        const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
        if (physics != nullptr) {
            physics->raycastAll(transform().position(), transform().forward(), lookAhead(), rayMask,
                                platform::QueryTriggers::ignore, mRayHits);
            // The nearest thing it does not fly through.
            const platform::RaycastHit* nearest = nullptr;
            // The hits are searched for the smallest distance, so their order in the buffer
            // doesn't matter. What the projectile flies through is left out first, so that the
            // player's own capsule cannot hide a target behind it.
            for (const platform::RaycastHit& h : mRayHits) {
                if (h.collider != nullptr && !passesThrough(*h.collider) &&
                    (nearest == nullptr || h.distance < nearest->distance)) {
                    nearest = &h;
                }
            }
            if (nearest != nullptr) {
                // A copy, so the hit stays valid even if mRayHits changes while the damage is
                // dealt.
                const platform::RaycastHit struck = *nearest;
                resolveHit(struck);
                // Dealing the damage can switch this object off. The rest of the frame must then
                // leave it alone.
                if (!isActiveAndEnabled()) {
                    return;
                }
            }
        }
        // Turns the nose along the flight path, which also aims the next frame's ray, as that is
        // cast along forward(). At almost no speed the velocity gives no usable direction, so the
        // last rotation is kept.
        if (!hit && !falling) {
            if (const platform::Rigidbody* rb = myRigidbody.get()) {
                const platform::Vec3 v = rb->velocity();
                if (platform::magnitude(v) > 0.01F) {
                    transform().setRotation(platform::lookRotation(platform::normalizeSafe(v)));
                }
            }
        }
        if (!hit && now > startTime + kFlightTime) {
            returnToPool();
        }
        return;
    }
    if (now > hitTime + waitDuration) {
        returnToPool();
        return;
    }
    // The collider it stuck in was switched off (a severed limb, a broken prop): it drops.
    if (const platform::Collider* c = hitCol.get(); c != nullptr && !c->enabled() && !falling) {
        if (platform::Rigidbody* rb = myRigidbody.get()) {
            rb->setKinematic(false);
        }
        if (platform::BoxCollider* b = myBoxCol.get()) {
            b->setTrigger(false);
        }
        falling = true;
    }
}

bool ArrowObject::passesThrough(const platform::Collider& collider) const {
    // Projectiles pass through the player and each other.
    if (collider.gameObject().get<ArrowObject>() != nullptr) {
        return true;
    }
    const kit::PlayerLink* player = FPSPlayerComponent.get();
    const kit::PlayerMotor* motor = player != nullptr ? player->gameObject().get<kit::PlayerMotor>() : nullptr;
    // Compares with the motor's own capsule only, so another collider on the player can still be
    // struck. Without a player or motor, only other projectiles are passed through.
    return motor != nullptr && motor->capsule() == &collider;
}

void ArrowObject::resolveHit(const platform::RaycastHit& rayHit) {
    if (hit || rayHit.collider == nullptr) {
        return;
    }
    platform::Collider& struckCollider = *rayHit.collider;
    platform::GameObject& struck = struckCollider.gameObject();
    if (passesThrough(struckCollider)) {
        return;
    }
    hitCol = platform::Handle<platform::Collider>(&struckCollider);
    if (platform::Rigidbody* rb = myRigidbody.get()) {
        // Stops the physics from carrying the projectile on, so it stays at the hit point set
        // below.
        rb->setKinematic(true);
    }
    if (pupkinweapon) {
        if (platform::BoxCollider* b = myBoxCol.get()) {
            // Doubles the box across the flight direction and keeps its length: 0.1 x 0.1 x 0.5
            // becomes 0.2 x 0.2 x 0.5. The size is derived from initialColSize, so it doesn't grow
            // from shot to shot.
            b->setSize({2.0F * initialColSize.x, 2.0F * initialColSize.y, initialColSize.z});
        }
    }
    const platform::Vec3 forward = transform().forward();
    transform().setPosition(rayHit.point);
    if (pupkinweapon) {
        if (auto* own = gameObject().get<kit::Exploder>()) {
            own->takeDamage(kit::Hit{.amount = kSetOff, .kind = kit::HitKind::Projectile, .fromPlayer = true});
        }
        showModel(false);
    }
    // Looks for a body on the struck object and then on its direct parent, no higher. The push
    // goes along the flight, not along the surface normal.
    platform::Rigidbody* pushed = struck.get<platform::Rigidbody>();
    if (pushed == nullptr && struck.transform().parent() != nullptr) {
        pushed = struck.transform().parent()->gameObject().get<platform::Rigidbody>();
    }
    if (pushed != nullptr) {
        pushed->addForce(forward * force, platform::ForceMode::impulse);
    }
    platform::GameObject& anchor = world().createObject("ArrowAnchor");
    anchor.transform().setPosition(rayHit.point);
    anchor.transform().setRotation(struck.transform().rotation());
    emptyObject = platform::Handle<platform::GameObject>(&anchor);
    // A timed end in case DeleteEmptyObj() doesn't get to it first. With a waitDuration of 10 the
    // projectile leaves at 10 s and the anchor would go at 11 s.
    world().destroy(anchor, waitDuration + kAnchorGrace);
    // Riding on the anchor, an arrow or knife moves with what it struck. A bottle has burst and
    // needs no hold, so its anchor stays free in the scene.
    if (!pupkinweapon) {
        anchor.transform().setParent(&struck.transform());
        transform().setParent(&anchor.transform());
    }
    // The struck object may be gone after its damage (a broken crate): keep what the effects need.
    const platform::Handle<platform::Collider> effectCollider(&struckCollider);
    dealDamage(struck, rayHit.point);
    if (kit::ImpactEffects* fx = WeaponEffectsComponent.get()) {
        if (const platform::Collider* c = effectCollider.get()) {
            fx->showImpact(*c, rayHit.point, false, true, rayHit.normal);
        }
        if (knife) {
            if (const platform::AssetRef* clip = fx->stoneImpactSound()) {
                const float scale = world().clock().timeScale();
                kit::OneShotAudio::play(world(), *clip, transform().position(), 1.0F, 0.0F, scale, 1.0F, 500.0F);
            }
        }
    }
    hitTime = world().clock().time();
    // Set last, and even if the damage has switched this object off; InitializeProjectile() clears
    // it for the next shot.
    hit = true;
}

// Passes one blow on according to the layer of the struck object. On a layer not listed the
// projectile still sticks and shows its impact, but deals no damage.
void ArrowObject::dealDamage(platform::GameObject& struck, platform::Vec3 point) {
    kit::PlayerLink* player = FPSPlayerComponent.get();
    const platform::Transform* camera = CameraControlComponent.alive() ? &CameraControlComponent->transform() : nullptr;
    kit::Hit blow{.amount = shotDamage(),
                  .attacker = &gameObject(),
                  .point = point,
                  .direction = transform().forward(),
                  .origin = camera != nullptr ? camera->position() : transform().position(),
                  .kind = kit::HitKind::Projectile,
                  .fromPlayer = true,
                  .body = &struck};
    const auto marker = [&player] {
        if (player != nullptr) {
            player->UpdateHitTime();
        }
    };
    switch (struck.layer()) {
    case 13: {
        // A thrown knife kills the body part it strikes and slows the NPC down.
        LocationDamage* part = struck.get<LocationDamage>();
        if (knife && part != nullptr && part->enabled() && !part->tarvik) {
            blow.amount = kKnifeDamage;
            if (AI* ai = part->AIComponent.get()) {
                // The division is applied to the current speeds, so a second knife slows the same
                // NPC further. Parts that are disabled or marked `tarvik` skip this block and take
                // the ordinary shot damage.
                ai->walkSpeed /= kKnifeSlowdown;
                ai->runSpeed /= kKnifeSlowdown;
            }
        }
        deliverToCharacter(struck, blow, marker);
        break;
    }
    case 1:
        if (deliverToBreakable(struck, blow)) {
            marker();
        }
        break;
    case 0:
        // The prop is tried only if the first call didn't take the blow, so one hit is delivered
        // once.
        if (deliverToApple(struck, blow) || deliverToProp(struck, blow)) {
            marker();
        }
        break;
    default:
        break;
    }
}

void ArrowObject::returnToPool() {
    kit::ObjectPool* pool = kit::ObjectPool::find(world());
    // Must come before the object is handed over, or it would go back still tied to the anchor. A
    // shot that struck nothing has no anchor, which is why the parent is set again below.
    DeleteEmptyObj();
    if (pool != nullptr) {
        transform().setParent(&pool->transform());
        pool->recycle(gameObject(), objectPoolIndex);
    } else {
        gameObject().setActive(false);
    }
}

std::string ArrowObject::validate() const {
    // Written as a negated comparison so that NaN, which fails any comparison, is rejected along
    // with negative numbers.
    if (!(waitDuration >= 0.0F) || !(hitCheckDist >= 0.0F)) {
        return "waitDuration and hitCheckDist must be at least 0";
    }
    return {};
}

void ArrowObject::reflect(platform::TypeBuilder<ArrowObject>& t) {
    // The handles found at run time, such as the rigidbody and the anchor, are not registered;
    // findRig(), InitializeProjectile() and resolveHit() fill them in.
    t.field("hit", &ArrowObject::hit)
        .field("falling", &ArrowObject::falling)
        .field("damage", &ArrowObject::damage)
        .field("damageAdd", &ArrowObject::damageAdd)
        .field("force", &ArrowObject::force)
        .field("damageAddAmt", &ArrowObject::damageAddAmt)
        .field("hitTime", &ArrowObject::hitTime)
        .field("startTime", &ArrowObject::startTime)
        .field("waitDuration", &ArrowObject::waitDuration)
        .field("objectPoolIndex", &ArrowObject::objectPoolIndex)
        .field("scale", &ArrowObject::scale)
        .field("initialColSize", &ArrowObject::initialColSize)
        .field("hitCheckDist", &ArrowObject::hitCheckDist)
        .field("rayMask", &ArrowObject::rayMask)
        .field("velFactor", &ArrowObject::velFactor)
        .field("visibleDelay", &ArrowObject::visibleDelay)
        .field("pupkinweapon", &ArrowObject::pupkinweapon)
        .field("knife", &ArrowObject::knife);
    t.operation("InitializeProjectile", &ArrowObject::InitializeProjectile);
    t.operation("DeleteEmptyObj", &ArrowObject::DeleteEmptyObj);
}

} // namespace game
