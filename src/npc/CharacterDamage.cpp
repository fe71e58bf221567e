/*
 * Keeps an NPC's hit points and carries it from the first blow to the corpse. Blows enter through
 * takeDamage or ApplyDamage, which may turn the AI on its attacker, subtract the damage and, at
 * zero, pay rewards and shut the AI down. An NPC with several rigid bodies then dies through
 * RagDollDie, where update releases the bodies and ApplyForce pushes them; robots and NPCs with at
 * most one body go through Die instead. A separate routine, up, knocks an NPC down and stands it
 * up again unless it has died meanwhile. The AI component is shared state throughout: its target,
 * flags, voice and agent are written directly from here.
 */
#include "npc/CharacterDamage.hpp"

#include "npc/AI.hpp"
#include "npc/NPCAttack.hpp"
#include "player/FPSPlayer.hpp"
#include "state/ProgressKeys.hpp"
#include "weapons/WeaponBehavior.hpp"

#include "kit/CorpseRemover.hpp"
#include "kit/FactionRoster.hpp"
#include "kit/NpcSpawnPoint.hpp"
#include "kit/PlayerMotor.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Ragdoll.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"

namespace game {

namespace {
// Replaces both the configured base and the level bonus while free mode is on.
constexpr float kFreeModeHitPoints = 250.0F;
/// A non-Vorna NPC loses this many hit points per point of damage; a robot loses one.
constexpr float kFleshFactor = 1000.0F;
/// Vorna loses one hit point per this many points of damage.
constexpr float kVornaDivisor = 100.0F;
} // namespace

// Outside free mode each level adds 2 hit points to the configured base: base 100 at level 5 gives
// 110. It reads mBaseHitPoints, so onEnable must have stored the base first.
float CharacterDamage::startingHitPoints() const {
    const platform::KeyStore& store = const_cast<CharacterDamage*>(this)->world().store();
    if (readKey(store, keys::FreeMode) == 1) {
        return kFreeModeHitPoints;
    }
    return mBaseHitPoints + 2.0F * static_cast<float>(readKey(store, keys::Level));
}

void CharacterDamage::onEnable() {
    die = false;
    down = false;
    fall = false;
    if (!AIComponent.alive()) {
        AIComponent = platform::Handle<AI>(gameObject().get<AI>());
    }
    // The configured base is kept, so that enabling again does not add the level bonus twice.
    if (!mBaseKept) {
        mBaseKept = true;
        mBaseHitPoints = initialHitPoints;
    }
    hitPoints = startingHitPoints();
    // From here on initialHitPoints holds the tuned maximum, no longer the configured value.
    // ApplyDamage divides by it to judge how badly the NPC is hurt.
    initialHitPoints = hitPoints;
    // The remover must not run while the NPC lives; RagDollDie and Die switch it on at death.
    if (removeBody) {
        if (kit::CorpseRemover* remover = gameObject().get<kit::CorpseRemover>()) {
            remover->setEnabled(false);
        }
    }
    // The number of bodies found here also picks the way of dying: two or more allow a ragdoll,
    // fewer lead to Die.
    mBodies.clear();
    for (platform::Rigidbody* body : gameObject().getAllInChildren<platform::Rigidbody>(true)) {
        mBodies.emplace_back(body);
    }
    mRagdoll = platform::Handle<platform::Ragdoll>(gameObject().get<platform::Ragdoll>());
}

// Acts only when the requested state (ragdollActive) and the applied one differ. Note the sense of
// ragdollState: true means the bodies are held kinematic for animation, false means they have been
// let go. Each change is therefore applied once, and a further call without a new request does
// nothing.
void CharacterDamage::update() {
    if (robot || mBodies.size() <= 1) {
        return;
    }
    if (!ragdollActive && !ragdollState) {
        for (const auto& body : mBodies) {
            if (platform::Rigidbody* b = body.get()) {
                b->setKinematic(true);
            }
        }
        if (platform::GameObject* gun = gunObj.get()) {
            gun->setActive(true);
        }
        ragdollState = true;
    } else if (ragdollActive && ragdollState) {
        releaseBodies();
        if (platform::GameObject* gun = gunObj.get()) {
            gun->setActive(false);
        }
        ragdollState = false;
    }
}

// The Ragdoll component gets the first try, since it handles the whole body at once. If there is
// none, or it reports failure, the bodies are made dynamic one by one.
void CharacterDamage::releaseBodies() {
    if (platform::Ragdoll* r = mRagdoll.get()) {
        if (r->enableRagdoll()) {
            return;
        }
    }
    for (const auto& body : mBodies) {
        if (platform::Rigidbody* b = body.get()) {
            b->setKinematic(false);
        }
    }
}

// Starts at the parent of the part that was hit and climbs until a bone accepts the impulse. The
// climb stops at the NPC's own transform, so if no bone on the way accepts it, the push is
// dropped.
void CharacterDamage::pushRagdollAt(const platform::Rigidbody& part, platform::Vec3 impulse) {
    platform::Ragdoll* r = mRagdoll.get();
    if (r == nullptr) {
        return;
    }
    // A part hangs below its bone; bones without a body of their own (a hand, the neck) pass the
    // push up to the one that carries them.
    for (const platform::Transform* t = part.transform().parent(); t != nullptr && t != &transform(); t = t->parent()) {
        if (r->addForce(t->gameObject().name(), impulse)) {
            return;
        }
    }
}

// Unpacks a kit hit for ApplyDamage. The attacker and the body part are handles that may be empty
// or gone, and both then arrive as null.
void CharacterDamage::takeDamage(const kit::Hit& hit) {
    platform::GameObject* attacker = hit.attacker.get();
    platform::Rigidbody* body = nullptr;
    if (platform::GameObject* part = hit.body.get()) {
        body = part->get<platform::Rigidbody>();
    }
    ApplyDamage(hit.amount, hit.direction, hit.origin, attacker != nullptr ? &attacker->transform() : nullptr,
                hit.fromPlayer, hit.kind == kit::HitKind::Explosion, body, hit.force);
}

void CharacterDamage::ApplyDamage(float damage, platform::Vec3 attackDir, platform::Vec3 attackerPos,
                                  platform::Transform* attacker, bool isPlayer, bool isExplosion,
                                  platform::Rigidbody* hitBody, float bodyForce) {
    AI* ai = AIComponent.get();
    // A dead NPC ignores further blows, so the death steps below run once per life. One that is
    // just being knocked down (fall, the first 1.3 s of up) cannot be hurt either.
    if (ai == nullptr || hitPoints <= 0.0F || fall) {
        return;
    }
    const AI* attackerAi = attacker != nullptr ? attacker->gameObject().get<AI>() : nullptr;
    // NPCs of faction 2 can hurt Vorna but no other NPC; their blows end here, before any change
    // of target or flinch.
    if (attackerAi != nullptr && attackerAi->factionNum == 2 && !ai->vorna) {
        return;
    }
    platform::World& w = world();
    const float t = w.clock().time();
    // Turning on the attacker, once, when badly hurt.
    if (!ai->damaged && !ai->huntPlayer && initialHitPoints > 0.0F && hitPoints / initialHitPoints < 0.65F &&
        attacker != nullptr && !isExplosion) {
        if (isPlayer) {
            if (!ai->ignoreFriendlyFire) {
                ai->target = ai->playerTransform;
                const kit::PlayerMotor* motor = ai->FPSWalker.get();
                ai->targetEyeHeight = motor != nullptr ? 0.25F * motor->currentHeight() : 0.0F;
                ai->playerAttacked = true;
                ai->TargetAIComponent = {};
                ai->damaged = true;
            }
        } else if (attackerAi != nullptr && attackerAi->factionNum != ai->factionNum) {
            ai->target = platform::Handle<platform::Transform>(attacker);
            ai->TargetAIComponent = platform::Handle<kit::NpcLink>(const_cast<AI*>(attackerAi));
            ai->targetEyeHeight = attackerAi->eyeHeight;
            ai->damaged = true;
        }
    }
    if (!ai->vorna) {
        // The kill test uses the plain damage and comes before the backstab test, so a blow at
        // least as large as the remaining hit points kills from behind too.
        if (hitPoints - damage <= 0.0F) {
            hitPoints = 0.0F;
        } else {
            // A blow from behind with a melee swing that does not kill does nothing.
            bool backstab = false;
            if (ai->playerIsBehind) {
                if (const kit::PlayerMotor* motor = ai->FPSWalker.get()) {
                    if (const kit::WeaponLink* weapon = motor->currentWeapon()) {
                        backstab = weapon->meleeSwingDelay > 0.0F || weapon->meleeActive;
                    }
                }
            }
            if (!backstab) {
                // A robot with 50 hit points keeps 40 after 10 damage. Anyone else with 110 loses
                // about 100 to a damage of just 0.1, and a damage of 1 leaves -890, which is
                // raised to 0 further down.
                hitPoints -= robot ? damage : kFleshFactor * damage;
                flinch(*ai);
            }
        }
    } else {
        ai->stopRoutine("delayhitvorna");
        startRoutine(delayhitvorna());
        // 500 points of damage cost Vorna 5 hit points.
        hitPoints -= damage / kVornaDivisor;
        // The reeling has just begun, so she always shows the hit.
        if (ai->attackFinished || ai->gethitvorna) {
            flinch(*ai);
        }
    }
    // Kept in members because ApplyForce reads them after a short wait, when this call has long
    // returned.
    explosionCheck = isExplosion;
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    ai->attackedTime = t;
    if (hitPoints > 0.0F) {
        return;
    }
    // Dead reads 0, however far the last blow went.
    hitPoints = 0.0F;
    FPSPlayer* hub = ai->playerHub.get();
    const bool levelRunning = readKey(w.store(), keys::EndLevel) == 0;
    if (ai->vorna && levelRunning) {
        ai->destroybar();
        if (platform::GameObject* brawl = brawlobj.get()) {
            brawl->setActive(true);
        }
        if (hub != nullptr) {
            hub->StartBulletTime(1.0F);
        }
    }
    // An explosion counts as the player's kill when choosing the pop-up, whoever set it off.
    if (flagOn(w.store(), keys::SurvivalMode) && levelRunning && !ai->vorna && !ai->alien) {
        survivalReward(isPlayer || isExplosion);
    }
    if (platform::AudioSource* voice = ai->vocalFx.get()) {
        voice->stop();
    }
    if (platform::NavMeshAgent* agent = ai->agent.get()) {
        agent->stop();
    }
    ai->stopAll();
    startRoutine(delaysound());
    if (mBodies.size() <= 1 || robot) {
        Die();
        return;
    }
    if (ragdollActive) {
        return;
    }
    // Tells a running up routine to leave this NPC on the ground.
    if (ai->factionNum > 1) {
        die = true;
    }
    RagDollDie(hitBody, bodyForce);
    if ((isPlayer || isExplosion) && hub != nullptr && w.random().value01() <= sloMoKillChance) {
        hub->StartBulletTime(1.0F);
    }
}

// The gold is paid first, so it does not depend on the pop-up or on a player hub being found.
// byPlayer chooses which pop-up shows, not the amount.
void CharacterDamage::survivalReward(bool byPlayer) {
    const AI* ai = AIComponent.get();
    platform::World& w = world();
    const bool isRobot = ai != nullptr && ai->robot;
    const int gold = isRobot ? 75 : 25;
    addToKey(w.store(), keys::GoldLevel, gold);
    const AI* me = AIComponent.get();
    FPSPlayer* hub = me != nullptr ? me->playerHub.get() : nullptr;
    if (hub == nullptr) {
        return;
    }
    platform::GameObject* popUp = byPlayer ? hub->Score.get() : hub->ScoreVorna.get();
    if (popUp == nullptr) {
        return;
    }
    // Switching it off first makes the activation take effect even if the pop-up is still showing
    // from the previous kill.
    popUp->setActive(false);
    popUp->setActive(true);
    const platform::Transform& t = popUp->transform();
    // The text sits two levels down, on the first child of the first child; without it the pop-up
    // appears with its text unchanged.
    if (t.childCount() > 0 && t.child(0)->childCount() > 0) {
        platform::setText(t.child(0)->child(0)->gameObject(), isRobot ? "+75" : "+25");
    }
}

// Both ways of dying call this, so that neither the faction roster nor the spawner goes on
// counting a dead NPC. The spawner is told only if the NPC is marked as spawned.
void CharacterDamage::leaveRosters() {
    AI* ai = AIComponent.get();
    if (ai == nullptr) {
        return;
    }
    if (kit::FactionRoster* roster = ai->NPCRegistryComponent.get()) {
        roster->unregisterNpc(*ai);
    }
    if (kit::NpcSpawnPoint* spawner = ai->NPCSpawnerComponent.get(); spawner != nullptr && ai->spawned) {
        spawner->unregisterNpc(*ai);
    }
}

void CharacterDamage::RagDollDie(platform::Rigidbody* hitBody, float /*bodyForce*/) {
    AI* ai = AIComponent.get();
    leaveRosters();
    // Requests the release; update carries it out, either on the next frame or when ApplyForce
    // calls it.
    ragdollActive = true;
    if (ai != nullptr) {
        if (NPCAttack* attack = ai->NPCAttackComponent.get()) {
            if (platform::GameObject* flash = attack->muzzleFlash.get()) {
                flash->setActive(false);
            }
            attack->setEnabled(false);
        }
        // A running animation or navigation agent would go on moving the body against the physics,
        // so both are disabled and not merely stopped.
        if (platform::Animation* anim = ai->AnimationComponent.get()) {
            anim->stop();
            anim->setEnabled(false);
        }
        ai->stopAll();
        if (platform::NavMeshAgent* agent = ai->agent.get()) {
            agent->setEnabled(false);
        }
        ai->setEnabled(false);
    }
    // Runs on this component because the AI has just been stopped and disabled. The body is passed
    // as a handle since it may be gone after the wait.
    startRoutine(ApplyForce(platform::Handle<platform::Rigidbody>(hitBody)));
    if (kit::CorpseRemover* remover = gameObject().get<kit::CorpseRemover>()) {
        remover->setEnabled(removeBody);
    }
}

// Pushes the fallen body once it is free to move, as an impulse on a kinematic body would have no
// effect. Calling update directly makes sure of the release whatever the frame rate; if it has
// already happened, the call changes nothing.
platform::Routine CharacterDamage::ApplyForce(platform::Handle<platform::Rigidbody> body) {
    co_await platform::seconds(0.02F);
    // The bodies turn dynamic on the frame after the release.
    update();
    platform::Ragdoll* limp = mRagdoll.get();
    const bool jointed = limp != nullptr && limp->isRagdoll();
    if (explosionCheck) {
        platform::World& w = world();
        // Placing the origin 2.5 units below the blast tilts the push upwards: a blast 2.5 units
        // away at the NPC's own height throws it up at 45 degrees. All parts share this direction,
        // but each gets its own random strength.
        const platform::Vec3 from = attackerPos2 - 2.5F * platform::kWorldUp;
        const platform::Vec3 dir = platform::normalizeSafe(transform().position() - from);
        if (jointed) {
            for (const platform::RagdollBone& b : limp->description()) {
                limp->addForce(b.bone, dir * w.random().rangeClosed(2.5F, 4.5F));
            }
        } else {
            for (const auto& b : mBodies) {
                if (platform::Rigidbody* rb = b.get()) {
                    rb->addForce(dir * w.random().rangeClosed(2.5F, 4.5F), platform::ForceMode::impulse);
                }
            }
        }
    } else if (platform::Rigidbody* rb = body.get()) {
        if (jointed) {
            pushRagdollAt(*rb, attackDir2 * attackForce);
        } else {
            rb->addForce(attackDir2 * attackForce, platform::ForceMode::impulse);
        }
    }
}

// The death without a ragdoll. Robots play their clip and set off their explosive; the remaining
// steps, leaving the rosters and shutting down the AI, apply to everyone who comes here.
void CharacterDamage::Die() {
    AI* ai = AIComponent.get();
    if (robot && ai != nullptr) {
        if (platform::Animation* anim = ai->AnimationComponent.get(); anim != nullptr && anim->hasState("die")) {
            anim->play("die");
        }
        if (NPCAttack* attack = ai->NPCAttackComponent.get()) {
            attack->setEnabled(false);
        }
        if (platform::GameObject* boom = exploder.get()) {
            // The explosive goes off as from a blow that no explosive survives.
            boom->setActive(true);
            kit::Hit blast;
            blast.amount = 1.0E6F;
            blast.kind = kit::HitKind::Explosion;
            blast.origin = boom->transform().position();
            kit::deliverHit(*boom, blast);
        }
    }
    leaveRosters();
    if (ai != nullptr) {
        if (platform::NavMeshAgent* agent = ai->agent.get()) {
            agent->stop();
        }
        ai->stopAll();
        ai->setEnabled(false);
    }
    if (kit::CorpseRemover* remover = gameObject().get<kit::CorpseRemover>()) {
        remover->setEnabled(removeBody);
    }
}

void CharacterDamage::flinch(AI& ai) {
    if (platform::Animation* anim = ai.AnimationComponent.get(); anim != nullptr && anim->hasState("gshot")) {
        anim->play("gshot");
    }
    platform::AudioSource* voice = ai.vocalFx.get();
    // Called after the damage is subtracted, so a blow that brings the hit points to zero or below
    // can show the clip but gives no cry. A line already being spoken is not cut off.
    if (hitPoints > 0.0F && voice != nullptr && !voice->isPlaying()) {
        if (const platform::AssetRef* cry = ai.pick(painSnds)) {
            ai.speak(*cry, 1.0F);
        }
    }
}

// Played through the audio system at a point 1.5 units above the NPC, not on its voice source,
// which death has just silenced. The time scale is read after the wait, when slow motion begun by
// the kill may already be running.
platform::Routine CharacterDamage::delaysound() {
    co_await platform::seconds(0.1F);
    if (dieSound.empty()) {
        co_return;
    }
    if (auto* audio = world().system<platform::AudioSystem>()) {
        audio->playAt(world(), dieSound, transform().position() + platform::Vec3{0.0F, 1.5F, 0.0F}, 1.0F, 1.0F,
                      world().clock().timeScale(), 1.0F, 50.0F);
    }
}

platform::Routine CharacterDamage::delayhitvorna() {
    AI* ai = AIComponent.get();
    if (ai == nullptr) {
        co_return;
    }
    ai->gethitvorna = true;
    ++ai->gethitvornanumber;
    co_await platform::seconds(1.0F);
    ai = AIComponent.get();
    if (ai == nullptr) {
        co_return;
    }
    --ai->gethitvornanumber;
    if (ai->gethitvornanumber <= 0) {
        ai->gethitvornanumber = 0;
        ai->gethitvorna = false;
    }
}

// Knocks the NPC down and later stands it up. fall covers the first 1.3 s, when blows are ignored;
// down covers the whole time, 1.3 + 0.2 + 5 to 7 + 1.3 s, so 7.8 to 9.8 s. While it lies limp in
// between it can be hurt and killed.
platform::Routine CharacterDamage::up() {
    AI* ai = AIComponent.get();
    down = true;
    fall = true;
    if (ai != nullptr) {
        if (platform::NavMeshAgent* agent = ai->agent.get()) {
            agent->stop();
        }
        if (platform::Animation* anim = ai->AnimationComponent.get(); anim != nullptr && anim->hasState("die")) {
            anim->play("die");
        }
    }
    co_await platform::seconds(1.3F);
    fall = false;
    // A character model lies limp on the ground until it gets up.
    if (platform::Ragdoll* r = mRagdoll.get()) {
        r->enableRagdoll();
    }
    co_await platform::seconds(0.2F);
    co_await platform::seconds(static_cast<float>(world().random().rangeInclusive(5, 7)));
    if (platform::GameObject* brawl = brawlobj.get()) {
        brawl->setActive(false);
    }
    // Killed while lying there: it must stay limp, so the ragdoll is not undone and down stays
    // true.
    if (die || ragdollActive) {
        co_return;
    }
    if (platform::Ragdoll* r = mRagdoll.get()) {
        r->disableRagdoll();
    }
    // Fetched again because the AI may have gone during the waits.
    ai = AIComponent.get();
    if (ai != nullptr) {
        if (platform::Animation* anim = ai->AnimationComponent.get(); anim != nullptr && anim->hasState("standup")) {
            anim->play("standup");
        }
    }
    co_await platform::seconds(1.3F);
    down = false;
}

platform::Routine CharacterDamage::jumping() {
    jumping1 = true;
    co_await platform::seconds(3.0F);
    jumping1 = false;
}

// Health is configured through initialHitPoints, since onEnable overwrites hitPoints. Running
// state such as die, down and the kept base is left out because onEnable sets it.
void CharacterDamage::reflect(platform::TypeBuilder<CharacterDamage>& t) {
    t.field("AIComponent", &CharacterDamage::AIComponent)
        .field("hitPoints", &CharacterDamage::hitPoints)
        .field("initialHitPoints", &CharacterDamage::initialHitPoints)
        .field("attackForce", &CharacterDamage::attackForce)
        .field("sloMoKillChance", &CharacterDamage::sloMoKillChance)
        .field("crawling", &CharacterDamage::crawling)
        .field("notParent", &CharacterDamage::notParent)
        .field("removeBody", &CharacterDamage::removeBody)
        .field("robot", &CharacterDamage::robot)
        .field("exploder", &CharacterDamage::exploder)
        .field("gunObj", &CharacterDamage::gunObj)
        .field("brawlobj", &CharacterDamage::brawlobj)
        .field("dieSound", &CharacterDamage::dieSound)
        .field("painSnds", &CharacterDamage::painSnds);
}

} // namespace game
