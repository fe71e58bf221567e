/*
 * Runs a kick from zone detection to launch. The trigger events keep soccerinit, which tells
 * whether a ball is in reach; update polls the button and, when a kick is allowed, starts
 * delayshot if it is set and delaynormal if not. Both routines end in endKick, which clears the
 * busy state that update set. The ball found in the zone is not the one launched: it leaves play,
 * and a ball from the pool is spawned at shotOrigin instead.
 */
#include "level/detectsoccer.hpp"

#include "destructibles/ExplosiveObject.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/InputMapper.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerMotor.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"

namespace game {

namespace {

constexpr float kKickDelay = 0.2F;
// Runs after kKickDelay, so a ball kick keeps the player busy for 0.2 + 2.0 = 2.2 s, an ordinary
// one for 1.5 s.
constexpr float kBallKickLock = 2.0F;
constexpr float kNormalKickLock = 1.5F;
constexpr float kKickImpulse = 6.0F;
constexpr int kKickHitChild = 4;

// The ball's colliders and what draws it, on or off together.
void setBallInPlay(platform::GameObject& ball, bool inPlay) {
    if (auto* box = ball.get<platform::BoxCollider>()) {
        box->setEnabled(inPlay);
    }
    if (auto* sphere = ball.get<platform::SphereCollider>()) {
        sphere->setEnabled(inPlay);
    }
    for (platform::MeshRenderer* mesh : ball.getAllInChildren<platform::MeshRenderer>(true)) {
        mesh->setEnabled(inPlay);
    }
}

// The ball a collider belongs to: the object of its body, else its own.
platform::GameObject& ballOf(platform::Collider& collider) {
    platform::Rigidbody* body = collider.attachedRigidbody();
    return body != nullptr ? body->gameObject() : collider.gameObject();
}

} // namespace

void detectsoccer::start() {
    aSource = platform::Handle<platform::AudioSource>(gameObject().get<platform::AudioSource>());
    const platform::GameObject* camera = world().findWithTag("MainCamera");
    kit::PlayerCameraRig* rig = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    CameraControlComponent = platform::Handle<kit::PlayerCameraRig>(rig);
    if (rig != nullptr) {
        weaponObj = rig->weaponObj;
        if (platform::GameObject* w = weaponObj.get()) {
            // While this handle is empty update refuses to kick, since the attack state is kept in
            // the effects.
            WeaponEffectsComponent = platform::Handle<kit::ImpactEffects>(w->get<kit::ImpactEffects>());
        }
    }
    kit::ObjectPool* pool = kit::ObjectPool::find(world());
    mPool = platform::Handle<kit::ObjectPool>(pool);
    // The zone's own template is added just when the pool reports nothing under this slot, so an
    // entry already there is kept.
    if (pool != nullptr && pool->size(kBallSlot) == 0 && ball.prototype.alive()) {
        pool->slots.push_back(kit::PoolSlot{kBallSlot, ball, 1});
        pool->warmUp();
    }
}

bool detectsoccer::kickHeld() {
    const FPSPlayer* player = mPlayer.get(world());
    const kit::InputMapper* input = player != nullptr ? player->InputComponent.get() : nullptr;
    return input != nullptr && input->kickbutton;
}

bool detectsoccer::playerHit() {
    const FPSPlayer* player = mPlayer.get(world());
    // No player counts as hit, which blocks the kick.
    return player == nullptr || player->gethitbool;
}

void detectsoccer::showButton(bool shown) {
    if (platform::GameObject* button = buttonsoccer.get()) {
        button->setActive(shown);
    }
}

// A placed ball does not come from the pool, so it is destroyed. Others lose their colliders and
// meshes, are reset if explosive, and are recycled; delayshot turns colliders and meshes on again
// after the next spawn.
void detectsoccer::takeOutOfPlay(platform::GameObject& ball) {
    if (ball.compareTag("initball")) {
        world().destroy(ball);
        return;
    }
    setBallInPlay(ball, false);
    if (auto* explosive = ball.get<ExplosiveObject>()) {
        explosive->ResetExplosiveObject();
    }
    if (kit::ObjectPool* pool = mPool.get()) {
        pool->recycle(ball, kBallSlot);
    } else {
        ball.setActive(false);
    }
}

void detectsoccer::onTriggerStay(platform::Collider& other) {
    // While armed, further stays are ignored, so the first ball found keeps the zone until an exit
    // or a kick.
    if (soccerinit) {
        return;
    }
    platform::GameObject& ball = ballOf(other);
    if (!ball.compareTag("soccer") && !ball.compareTag("initball")) {
        return;
    }
    soccerinit = true;
    showButton(true);
    mArmedBall = platform::Handle<platform::GameObject>(&ball);
    // With the button already down the ball goes at once, and its handle is emptied first so that
    // delayshot does not take it out a second time.
    if (kickHeld() && !playerHit()) {
        mArmedBall = {};
        takeOutOfPlay(ball);
    }
}

void detectsoccer::onTriggerExit(platform::Collider& other) {
    const platform::GameObject& ball = ballOf(other);
    if (ball.compareTag("soccer") || ball.compareTag("initball") || ball.compareTag("soccerinit")) {
        soccerinit = false;
        showButton(false);
    }
}

void detectsoccer::update() {
    kit::ImpactEffects* effects = WeaponEffectsComponent.get();
    // The initial flag stops a held button from starting a new kick each frame until endKick
    // clears it.
    const bool mayKick = kickHeld() && !initial && effects != nullptr && !effects->finishsound && !playerHit();
    if (!mayKick) {
        return;
    }
    effects->beginAttack();
    initial = true;
    if (soccerinit) {
        // Disarmed at once; a ball that is still in the zone arms it again through the trigger.
        soccerinit = false;
        showButton(false);
        startRoutine("delayshot", delayshot());
    } else {
        startRoutine("delaynormal", delaynormal());
    }
}

// Undoes what update set, for both kick routines; without it initial would stay true and no
// further kick would start.
void detectsoccer::endKick() {
    initial = false;
    if (kit::ImpactEffects* effects = WeaponEffectsComponent.get()) {
        effects->endAttack();
    }
}

platform::Routine detectsoccer::delayshot() {
    platform::World& w = world();
    FPSPlayer* player = mPlayer.get(w);
    if (player != nullptr) {
        player->setBodyTrigger("kicksoccer");
    }
    if (platform::AudioSource* source = aSource.get()) {
        const float scale = w.clock().timeScale();
        // Scaled with slow motion: at time scale 0.5 the pitch falls between 0.375 and 0.5.
        source->pitch = w.random().rangeClosed(0.75F * scale, scale);
        source->play();
    }
    // A ball still lying in the zone leaves play first, so that only the kicked one is in the level.
    if (platform::GameObject* armed = mArmedBall.get(); armed != nullptr && armed->activeInHierarchy()) {
        takeOutOfPlay(*armed);
    }
    mArmedBall = {};
    platform::GameObject* ball = nullptr;
    const platform::GameObject* origin = shotOrigin.get();
    if (kit::ObjectPool* pool = mPool.get(); pool != nullptr && origin != nullptr) {
        ball = pool->spawn(kBallSlot, origin->transform().position(), transform().rotation());
    }
    // Stored even when no ball was spawned, so the step after the wait cannot push the ball of an
    // earlier kick.
    projectile = platform::Handle<platform::GameObject>(ball);
    if (ball != nullptr) {
        setBallInPlay(*ball, true);
    }
    co_await platform::seconds(kKickDelay);
    // Looked up again, as the ball, the origin or the player may be gone after the wait.
    if (platform::GameObject* kicked = projectile.get(); kicked != nullptr && shotOrigin.alive()) {
        player = mPlayer.get(w);
        const kit::PlayerMotor* motor = player != nullptr ? player->gameObject().get<kit::PlayerMotor>() : nullptr;
        platform::PhysicsSystem* physics = platform::PhysicsSystem::of(w);
        if (motor != nullptr && motor->capsule() != nullptr && physics != nullptr) {
            // Keeps the new ball from bumping into the kicker's own capsule as it starts.
            for (platform::Collider* c : kicked->getAllInChildren<platform::Collider>(true)) {
                physics->ignoreCollision(*c, *motor->capsule());
            }
        }
        projBody = platform::Handle<platform::Rigidbody>(kicked->get<platform::Rigidbody>());
        if (platform::Rigidbody* body = projBody.get()) {
            // A pooled body may still carry motion from its last use, which would add to the
            // impulse.
            body->setVelocity(platform::Vec3{0.0F});
            body->setAngularVelocity(platform::Vec3{0.0F});
            body->addForce(shotOrigin->transform().forward() * kKickImpulse, platform::ForceMode::impulse);
        }
    }
    // Reached with or without a ball, so endKick also runs when nothing was spawned.
    co_await platform::seconds(kBallKickLock);
    endKick();
}

platform::Routine detectsoccer::delaynormal() {
    if (FPSPlayer* player = mPlayer.get(world())) {
        player->setBodyTrigger("kicknormal");
        if (platform::GameObject* holder = player->bodyAnimatorObject()) {
            const auto& children = holder->transform().children();
            // Index 4 is the fifth child, so an animator object with four children or fewer skips
            // this.
            if (children.size() > static_cast<std::size_t>(kKickHitChild)) {
                children[kKickHitChild]->gameObject().setActive(true);
            }
        }
    }
    co_await platform::seconds(kNormalKickLock);
    endKick();
}

void detectsoccer::reflect(platform::TypeBuilder<detectsoccer>& t) {
    t.field("projectile", &detectsoccer::projectile)
        .field("projBody", &detectsoccer::projBody)
        .field("shotOrigin", &detectsoccer::shotOrigin)
        .field("soccerinit", &detectsoccer::soccerinit)
        .field("initial", &detectsoccer::initial)
        .field("buttonsoccer", &detectsoccer::buttonsoccer)
        .field("aSource", &detectsoccer::aSource)
        .field("WeaponEffectsComponent", &detectsoccer::WeaponEffectsComponent)
        .field("CameraControlComponent", &detectsoccer::CameraControlComponent)
        .field("weaponObj", &detectsoccer::weaponObj)
        .field("ball", &detectsoccer::ball);
}

} // namespace game
