/*
 * Runs an NPC's senses, movement and attacks as cooperating routines. Enabling collects the
 * components and arranges a delayed SpawnNPC, which needs the nav mesh and then starts the helper
 * loops and one of StandWatch, Patrol or AttackTarget. The first two poll perceive and wait on
 * AttackTarget while there is something to attack. Movement goes through TravelToPoint, which
 * refuses while attackFinished is false, so a routine that clears that flag has to set it again.
 * stopAll ends the routines and undoes what they may have left half done.
 */
#include "npc/AI.hpp"

#include "npc/CharacterDamage.hpp"
#include "npc/LocationDamage.hpp"
#include "npc/NPCAttack.hpp"
#include "player/FPSPlayer.hpp"
#include "state/ProgressKeys.hpp"
#include "weapons/WeaponBehavior.hpp"

#include "kit/FactionRoster.hpp"
#include "kit/FootstepSounds.hpp"
#include "kit/NpcSpawnPoint.hpp"
#include "kit/PatrolRoute.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponLink.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationState.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiImage.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
/// Layers 0, 10, 11, 13 and 20: props, the lean collider, the player, NPC body parts and the
/// player's hit box.
constexpr std::uint32_t kSearchMask = 1059841U;
constexpr float kPlayerAimFactor = 0.25F;

// A clip the model lacks is passed over, so one set-up serves models with different sets of clips.
void setClip(platform::Animation& anim, std::string_view name, platform::WrapMode wrap, int layer, float speed) {
    if (platform::AnimationState* s = anim.state(name)) {
        s->wrapMode = wrap;
        s->layer = layer;
        s->speed = speed;
    }
}
} // namespace

void AI::setUpClips(platform::Animation& anim) const {
    using platform::WrapMode;
    // The layers rank the clips: standing and moving at -1, attacks at 0, the flinch at 1, the
    // fall and getting up at 2. A new clip needs a layer that fits this order.
    anim.setWrapMode(WrapMode::loop);
    setClip(anim, "idle", WrapMode::loop, -1, 1.0F);
    setClip(anim, "walk", WrapMode::loop, -1, walkAnimSpeed);
    setClip(anim, "run", WrapMode::loop, -1, runAnimSpeed);
    setClip(anim, "shoot", WrapMode::once, 0, shootAnimSpeed);
    setClip(anim, "shoot spray", WrapMode::once, 0, 1.5F * shootAnimSpeed);
    setClip(anim, "shoot taser", WrapMode::once, 0, shootAnimSpeed);
    // The model's one-off moves: a flinch, the fall (it stays down) and getting up.
    setClip(anim, "gshot", WrapMode::once, 1, 1.0F);
    setClip(anim, "crawlingattack", WrapMode::once, 0, shootAnimSpeed);
    setClip(anim, "die", WrapMode::clampForever, 2, 1.0F);
    setClip(anim, "standup", WrapMode::once, 2, 1.0F);
    anim.stop();
}

float AI::now() const {
    return world().clock().time();
}

// Without a damage component the answer is 0, the same as for an NPC that has no hit points left.
float AI::npcHitPoints() const {
    const CharacterDamage* d = CharacterDamageComponent.get();
    return d != nullptr ? d->hitPoints : 0.0F;
}

// onEnable overwrites walkSpeed and runSpeed with tuned values, so the configured ones are kept
// here first. The flag makes a second call harmless: it would otherwise keep the tuned speeds as
// the base.
void AI::awake() {
    if (!mBaseKept) {
        mBaseKept = true;
        mBaseWalk = walkSpeed;
        mBaseRun = runSpeed;
    }
}

// Replaces the handles to the player and its parts together, so that they belong to the same
// object; with no player they all become empty. The step sounds come from the player's children,
// which means NPCs walk with the player's sounds.
void AI::refreshPlayer() {
    platform::World& w = world();
    platform::GameObject* player = w.findWithTag("Player");
    playerObj = platform::Handle<platform::GameObject>(player);
    playerTransform = platform::Handle<platform::Transform>(player != nullptr ? &player->transform() : nullptr);
    FPSWalker = platform::Handle<kit::PlayerMotor>(player != nullptr ? player->get<kit::PlayerMotor>() : nullptr);
    mSteps = platform::Handle<kit::FootstepSounds>(player != nullptr ? player->getInChildren<kit::FootstepSounds>()
                                                                     : nullptr);
    playerHub = platform::Handle<FPSPlayer>(player != nullptr ? player->get<FPSPlayer>() : nullptr);
}

void AI::onEnable() {
    platform::World& w = world();
    myTransform = platform::Handle<platform::Transform>(&transform());
    upVec = platform::kWorldUp;
    startPosition = transform().position();
    // Far enough back that the tests for "attacked within the last 6 seconds" fail even at time 0:
    // -16 + 6 is -10.
    attackedTime = -16.0F;
    timeout = 0.0F;
    if (jokeLength > 0.0F) {
        jokePlaying = -2.0F * jokeLength;
    }
    // Makes perceive switch off the collisions with the player again after each enabling.
    collisionState = false;
    // The footstep source, then the voice: positional, no Doppler, audible to 50 m; made once.
    for (const auto& [source, volume] : {std::pair{&footstepsFx, footStepVol}, std::pair{&vocalFx, vocalVol}}) {
        if (!source->alive()) {
            auto& made = w.add<platform::AudioSource>(gameObject());
            made.playOnEnable = false;
            made.spatialBlend = 1.0F;
            made.pitch = 1.0F;
            made.dopplerLevel = 0.0F;
            made.bypassEffects = true;
            made.bypassListenerEffects = true;
            made.bypassReverbZones = true;
            made.maxDistance = 50.0F;
            made.volume = volume;
            *source = platform::Handle<platform::AudioSource>(&made);
        }
    }
    searchMask = platform::LayerMask{kSearchMask};
    // With no separate model the body animates itself. SpawnNPC then leaves UpdateModelYaw out,
    // because that loop would overwrite the rotation RotateTowards gives the body.
    if (!objectWithAnims.alive()) {
        objectWithAnims = platform::Handle<platform::Transform>(&transform());
    }
    // A vehicle skips the look-up, and crossFade does nothing while the component handle is empty.
    if (!golfcar && objectWithAnims.alive()) {
        AnimationComponent =
            platform::Handle<platform::Animation>(objectWithAnims->gameObject().getInChildren<platform::Animation>());
        if (platform::Animation* anim = AnimationComponent.get()) {
            setUpClips(*anim);
        }
    }
    // Level tuning from the configured speeds, so that enabling the NPC again does not add the
    // bonus twice.
    walkSpeed = mBaseWalk;
    runSpeed = mBaseRun;
    // Level 10 adds 0.3 to both speeds. The bonus is the same for walking and running, so the gap
    // between them stays, which SetSpeed relies on to tell the two apart.
    if (!tarvik && readKey(w.store(), keys::FreeMode) == 0) {
        const float bonus = static_cast<float>(readKey(w.store(), keys::Level)) * 0.03F;
        walkSpeed += bonus;
        runSpeed += bonus;
    }
    refreshPlayer();
    NPCAttackComponent = platform::Handle<NPCAttack>(gameObject().get<NPCAttack>());
    CharacterDamageComponent = platform::Handle<CharacterDamage>(gameObject().get<CharacterDamage>());
    agent = platform::Handle<platform::NavMeshAgent>(gameObject().get<platform::NavMeshAgent>());
    if (platform::NavMeshAgent* a = agent.get()) {
        a->setSpeed(walkSpeed);
        a->setAcceleration(60.0F);
    }
    attackRangeAmt = attackRange;
    if (!golfcar) {
        crossFade("idle");
    }
    // An NPC not marked as spawned starts itself after a delay. stopAll has to come before
    // startRoutine, or it would end the delayed start as well.
    if (!spawned) {
        stopAll();
        startRoutine("delayspawn", delayspawn());
    }
    if (golfcar) {
        // The vehicle's moving part: the second child of its first child.
        if (transform().childCount() > 0 && transform().child(0)->childCount() > 1) {
            platform::Transform& wheels = *transform().child(0)->child(1);
            wheels.gameObject().setActive(true);
            // Stopped by name first, so that enabling twice does not leave two loops turning the
            // same wheels.
            stopRoutine("turnWheels");
            startRoutine("turnWheels", turnWheels(platform::Handle<platform::Transform>(&wheels)));
        }
    }
    if (vorna) {
        // A faction other than 1 lets CanSeeTarget consider the player without having been
        // attacked first.
        factionNum = 2;
        if (gameObject().transform().childCount() > 1) {
            lifebarobj = platform::Handle<platform::GameObject>(&transform().child(1)->gameObject());
        }
        // A loop left from an earlier enabling is ended, so one routine at a time draws the bars.
        stopRoutine("lifebar");
        startRoutine("lifebar", lifebar());
        // She walks in with her bat in hand; the spray and the taser come out when she uses them.
        for (const auto& [prop, shown] :
             {std::pair{&vornabat, havehandweapon}, std::pair{&vornaspray, false}, std::pair{&taser, false}}) {
            if (platform::GameObject* o = prop->get()) {
                o->setActive(shown);
            }
        }
    }
}

void AI::start() {
    platform::World& w = world();
    // A model's Animation wakes after this component's first enable and makes its clip states
    // then: they are set up again now that they exist.
    if (platform::Animation* anim = AnimationComponent.get()) {
        setUpClips(*anim);
        crossFade("idle");
    }
    NPCRegistryComponent = platform::Handle<kit::FactionRoster>(kit::FactionRoster::find(w));
    if (kit::FactionRoster* roster = NPCRegistryComponent.get()) {
        roster->registerNpc(*this);
    }
    // A draw above the chance removes the NPC: at 0.3 a draw of 0.5 destroys it and 0.2 keeps it.
    // It leaves the roster before it is destroyed, so that it is not handed out as a target.
    if (w.random().value01() > randomSpawnChance) {
        if (kit::FactionRoster* roster = NPCRegistryComponent.get()) {
            roster->unregisterNpc(*this);
        }
        w.destroy(gameObject());
    }
}

// Reacts to triggers tagged "pee" and ignores them while down or fall is set, so further contacts
// do not restart a knock-down in progress.
void AI::onTriggerEnter(platform::Collider& other) {
    CharacterDamage* d = CharacterDamageComponent.get();
    if (d == nullptr || d->down || d->fall || other.gameObject().tag() != "pee") {
        return;
    }
    // Run on the AI, so that death (which stops the AI's routines) also ends a knock-down.
    stopRoutine("up");
    startRoutine("up", d->up());
}

platform::Routine AI::delayspawn() {
    co_await platform::seconds(3.0F);
    SpawnNPC();
}

// A clip the model does not have leaves the present one playing, so callers may ask for any name
// without testing.
void AI::crossFade(const char* clip) {
    if (platform::Animation* anim = AnimationComponent.get(); anim != nullptr && anim->hasState(clip)) {
        anim->crossFade(clip, 0.3F);
    }
}

// Starts the NPC's behaviour: first the helper loops, then one main routine. A hunter goes
// directly to AttackTarget, an NPC with a usable first waypoint patrols, and the others stand
// watch where they were enabled.
void AI::SpawnNPC() {
    // Once per NPC: a spawner's call and the NPC's own delayed spawn never both take effect.
    if (mSpawnDone) {
        return;
    }
    stopRoutine("delayspawn");
    platform::NavMeshAgent* a = agent.get();
    // Returns before mSpawnDone is set, so a later call can still succeed once the agent is on the
    // mesh.
    if (a == nullptr || !a->isOnNavMesh()) {
        platform::log::warning("NPC can't find Navmesh: Please bake Navmesh for this scene or reposition NPC "
                               "closer to navmesh. (\"{}\")",
                               gameObject().name());
        return;
    }
    mSpawnDone = true;
    spawnTime = now();
    // StandWatch and Patrol clear mSpawnDone and call this method again when the NPC turns hunter.
    // Without the three running flags that second call would start another copy of each helper
    // loop.
    if (!mFootstepsRunning) {
        mFootstepsRunning = true;
        startRoutine("PlayFootSteps", PlayFootSteps());
    }
    if (!mYawRunning && objectWithAnims.get() != &transform()) {
        mYawRunning = true;
        startRoutine("UpdateModelYaw", UpdateModelYaw());
    }
    if (!mHitBoxesWatched) {
        mHitBoxesWatched = true;
        startRoutine("watchHitBoxes", watchHitBoxes());
    }
    if (huntPlayer) {
        // The player is looked up again, since the handles from enabling may be empty or out of
        // date by now.
        refreshPlayer();
        factionNum = 3;
        setTargetPlayer();
        if (const platform::Transform* p = playerTransform.get()) {
            lastVisibleTargetPosition = p->position() + p->up() * targetEyeHeight;
        }
        attackRange = 5.0F;
        stopRoutine("AttackTarget");
        startRoutine("AttackTarget", AttackTarget());
        speedAmt = walkSpeed;
        if (const platform::Transform* p = playerTransform.get()) {
            TravelToPoint(p->position());
        }
        return;
    }
    const kit::PatrolRoute* route = waypointGroup.get();
    // firstWaypoint counts from 1 while the route counts from 0, so 1 asks for waypoint 0.
    platform::Transform* first = route != nullptr ? route->waypoint(firstWaypoint - 1) : nullptr;
    if (standWatch || first == nullptr) {
        TravelToPoint(startPosition);
        startRoutine("StandWatch", StandWatch());
        return;
    }
    curWayPoint = platform::Handle<platform::Transform>(first);
    speedAmt = walkSpeed;
    startPosition = first->position();
    TravelToPoint(startPosition);
    startRoutine("Patrol", Patrol());
}

// Clearing the NPC link matters: AttackTarget and CanSeeTarget treat a link to a disabled NPC as a
// lost target, even when the target itself is the player.
void AI::setTargetPlayer() {
    TargetAIComponent = {};
    target = playerTransform;
    const kit::PlayerMotor* motor = FPSWalker.get();
    targetEyeHeight = motor != nullptr ? kPlayerAimFactor * motor->currentHeight() : 0.0F;
}

// The single way to send the NPC somewhere. While an attack runs the call is dropped, not queued;
// the polling loops ask again later. A vehicle or an NPC that is down still gets the new
// destination, but its agent is not resumed and its clip is left alone.
void AI::TravelToPoint(platform::Vec3 position) {
    if (!attackFinished) {
        return;
    }
    platform::NavMeshAgent* a = agent.get();
    if (a == nullptr) {
        return;
    }
    a->setDestination(position);
    const CharacterDamage* d = CharacterDamageComponent.get();
    if (golfcar || (d != nullptr && d->down)) {
        return;
    }
    a->resume();
    a->setSpeed(speedAmt);
    SetSpeed(speedAmt);
}

// Chooses the clip and the step interval for a speed; the agent's own speed is not touched. With
// walkSpeed 1, a speed of 3 runs and exactly 1 walks. Speed 0, or no path, means idle and an
// interval of -1, which silences PlayFootSteps and turns the model to idleYaw.
void AI::SetSpeed(float speed) {
    const platform::NavMeshAgent* a = agent.get();
    const bool hasPath = a != nullptr && a->hasPath();
    const CharacterDamage* d = CharacterDamageComponent.get();
    const bool crawl = d != nullptr && d->crawling;
    if (speed > walkSpeed && hasPath) {
        crossFade(crawl ? "crawling" : "run");
        stepInterval = runStepTime;
    } else if (speed > 0.0F && hasPath) {
        crossFade(crawl ? "crawling" : "walk");
        stepInterval = walkStepTime;
    } else {
        crossFade("idle");
        stepInterval = -1.0F;
    }
}

// The old target may be a friend under the new faction, so it is dropped and perceive searches
// afresh.
void AI::ChangeFaction(int factionChange) {
    factionNum = factionChange;
    target = {};
}

// Just records the order: the StandWatch and Patrol loops read startPosition on their next pass.
// cancelRotate ends a turn in progress, which would otherwise go on against the new direction.
void AI::GoToPosition(platform::Vec3 position, bool runToPos) {
    cancelRotate = true;
    orderedMove = runToPos;
    startPosition = position;
}

// The two bars are built differently: the fill is the second child of the floating bar and the
// first child of the one on screen. Both are emptied before they are hidden.
void AI::destroybar() {
    lifeFill = 0.0F;
    if (platform::GameObject* bar = lifebarobj.get()) {
        if (bar->transform().childCount() > 1) {
            showFill(bar->transform().child(1)->gameObject(), 0.0F);
        }
        bar->setActive(false);
    }
    if (platform::GameObject* bar = lifevorna.get()) {
        if (bar->transform().childCount() > 0) {
            showFill(bar->transform().child(0)->gameObject(), 0.0F);
        }
        bar->setActive(false);
    }
}

// Refreshes both bars ten times a second and ends itself after an empty bar has been drawn. It
// waits before the first reading, so the bars are not filled in the same frame they are switched
// on.
platform::Routine AI::lifebar() {
    if (platform::GameObject* bar = lifevorna.get()) {
        bar->setActive(true);
    }
    platform::Handle<platform::Transform> camera;
    for (;;) {
        co_await platform::seconds(0.1F);
        const CharacterDamage* d = CharacterDamageComponent.get();
        if (d == nullptr) {
            co_return;
        }
        // 150 of 200 hit points give 0.75. A starting value of 0 counts as empty instead of
        // dividing by it, and that also ends the loop.
        lifeFill = d->initialHitPoints > 0.0F ? std::clamp(d->hitPoints / d->initialHitPoints, 0.0F, 1.0F) : 0.0F;
        if (d->hitPoints <= 0.0F) {
            lifeFill = 0.0F;
        }
        const platform::GameObject* floating = lifebarobj.get();
        if (floating != nullptr && floating->transform().childCount() > 1) {
            showFill(floating->transform().child(1)->gameObject(), lifeFill);
            // Looked up again whenever the handle has died, so the bar goes on facing a camera
            // that was replaced.
            if (!camera.alive()) {
                platform::GameObject* cam = world().findWithTag("MainCamera");
                camera = platform::Handle<platform::Transform>(cam != nullptr ? &cam->transform() : nullptr);
            }
            if (const platform::Transform* eye = camera.get()) {
                // Both pieces face the camera (a cube's front is its -Z side towards the eye).
                for (int i = 0; i < 2; ++i) {
                    platform::Transform& piece = *floating->transform().child(i);
                    const platform::Vec3 away = piece.position() - eye->position();
                    const platform::Vec3 flat{away.x, 0.0F, away.z};
                    // The height difference was dropped to keep the pieces upright. With the
                    // camera straight above or below nothing is left to turn towards, so the old
                    // rotation stays.
                    if (glm::length(flat) > 1.0E-4F) {
                        piece.setRotation(platform::lookRotation(platform::normalizeSafe(flat)));
                    }
                }
            }
        }
        if (const platform::GameObject* screen = lifevorna.get();
            screen != nullptr && screen->transform().childCount() > 0) {
            showFill(screen->transform().child(0)->gameObject(), lifeFill);
        }
        if (lifeFill <= 0.0F) {
            co_return;
        }
    }
}

void AI::showFill(platform::GameObject& bar, float fill) {
    if (platform::UiImage* image = bar.get<platform::UiImage>()) {
        image->setFillAmount(fill);
        return;
    }
    // A bar in the world: its first child is the full-length strip, shortened from the right.
    if (bar.transform().childCount() == 0) {
        return;
    }
    platform::Transform& strip = *bar.transform().child(0);
    // The full length is read once, before the first change. Reading it later would take an
    // already shortened strip as full. The values are shared, so this serves one strip in the
    // world per NPC.
    if (!mStripKept) {
        mStripKept = true;
        mStripScale = strip.localScale();
        mStripPosition = strip.localPosition();
    }
    // The floor of a thousandth keeps the scale from becoming zero when the bar is empty.
    strip.setLocalScale({mStripScale.x * std::max(fill, 1.0E-3F), mStripScale.y, mStripScale.z});
    // Scaling shrinks the strip about its centre, so the centre moves left by half of what was
    // lost. A length of 2 at fill 0.25 becomes 0.5 and moves by -0.75, which leaves the left end
    // at -1.
    strip.setLocalPosition(
        {mStripPosition.x - 0.5F * mStripScale.x * (1.0F - fill), mStripPosition.y, mStripPosition.z});
}

// The alive test is needed because an empty target and an empty player handle would compare as
// equal.
bool AI::targetIsPlayer() const {
    return target.alive() && target.get() == playerTransform.get();
}

// While the player leans, the target may be the lean point instead of the player's own transform,
// so code that means the player has to ask both questions.
bool AI::targetIsLean() const {
    const kit::PlayerMotor* motor = FPSWalker.get();
    return motor != nullptr && target.alive() && target.get() == motor->leanPoint.get();
}

bool AI::targetNpcEnabled() const {
    const kit::NpcLink* other = TargetAIComponent.get();
    return other != nullptr && other->enabled();
}

// Decides whether the present target can be seen and leaves the answer in targetVisible and
// sightBlocked, with the aim in targetPos and targetDirection. In order, it drops a target that is
// gone, listens for the player's shots, switches between body and lean point, and then tests
// range, facing and obstacles. The early returns leave the later values as they were.
void AI::CanSeeTarget() {
    const float t = now();
    // During the first second after spawning nothing is judged and the flags keep their values.
    if (t < spawnTime + 1.0F) {
        return;
    }
    // A dead target NPC, a target object switched off, or a vehicle: nothing to look at.
    const kit::NpcLink* other = TargetAIComponent.get();
    const bool targetGone = (TargetAIComponent.alive() && (other == nullptr || !other->enabled())) ||
                            (target.alive() && !target->gameObject().activeInHierarchy());
    if (targetGone || golfcar) {
        target = {};
        TargetAIComponent = {};
        targetVisible = false;
        heardTarget = false;
        return;
    }
    const platform::Vec3 eyes = transform().position() + upVec * eyeHeight;
    const kit::PlayerMotor* motor = FPSWalker.get();
    const bool playerThere = motor != nullptr && motor->capsule() != nullptr && playerTransform.alive();
    // Faction 1 takes no notice of the player here until playerAttacked is set.
    if ((factionNum != 1 || playerAttacked) && playerThere) {
        const float capsuleHeight = motor->currentHeight();
        const platform::Vec3 playerAim = playerTransform->position() + upVec * (kPlayerAimFactor * capsuleHeight);
        const float d = platform::distance(eyes, playerAim);
        if (huntPlayer) {
            setTargetPlayer();
        }
        // Hearing needs a shot fired within the last 2 seconds by a weapon that is not silent,
        // inside listenRange, and the player more than 2.5 seconds past landTime. An NPC busy with
        // another NPC does not listen.
        if (!heardPlayer && !huntPlayer && t > motor->landTime + 2.5F && d < listenRange &&
            (targetIsPlayer() || targetIsLean() || !target.alive())) {
            const auto* weapon = dynamic_cast<const WeaponBehavior*>(motor->currentWeapon());
            if (weapon != nullptr && weapon->shootStartTime + 2.0F > t && !weapon->silentShots) {
                if (targetIsLean()) {
                    targetEyeHeight = 0.0F;
                    pursueTarget = true;
                } else {
                    setTargetPlayer();
                }
                heardPlayer = true;
                // Six seconds of interest without sight: AttackTarget keeps walking to the target
                // until this time has passed.
                timeout = t + 6.0F;
                return;
            }
        }
        if (d < attackRangeAmt) {
            const float lean = std::abs(motor->leanAmt);
            // Beyond 2 units a leaning player is aimed at through the lean point, provided the NPC
            // is already alerted by an attack or a sound.
            if (d > 2.0F && lean > 0.1F && targetIsPlayer() && (attackedTime + 6.0F > t || heardPlayer) &&
                motor->leanPoint.alive()) {
                target = motor->leanPoint;
                targetEyeHeight = 0.0F;
            }
            // The way back to the body: the player is closer than 2 units or has straightened up.
            // The lean limit is 0.1 in both tests, so exactly 0.1 changes nothing at a distance.
            if ((d < 2.0F || lean < 0.1F) && targetIsLean()) {
                setTargetPlayer();
            }
        }
    }
    // Guards the dereference below: each of these kinds of target is meant to have a living
    // transform behind it.
    const bool valid = targetIsPlayer() || targetIsLean() || targetNpcEnabled();
    if (!valid) {
        targetVisible = false;
        return;
    }
    const platform::Transform& aimed = *target;
    targetPos = aimed.position() + aimed.up() * targetEyeHeight;
    targetDistance = platform::distance(eyes, targetPos);
    targetDirection = platform::normalizeSafe(targetPos - eyes);
    if (targetDistance > attackRangeAmt) {
        targetVisible = false;
        sightBlocked = true;
        return;
    }
    const platform::PhysicsSystem* physics = world().system<platform::PhysicsSystem>();
    mHits.clear();
    if (physics != nullptr) {
        // The probe's width depends on the target: at radius 0.5 it is 0.175 for the player's body
        // and 0.05 for the lean point, so that it passes closer to a corner. Another NPC gets a
        // plain ray.
        const float radius = agent.alive() ? agent->radius() : 0.5F;
        if (targetIsPlayer()) {
            physics->sphereCastAll(eyes, 0.35F * radius, targetDirection, targetDistance, searchMask,
                                   platform::QueryTriggers::ignore, mHits);
        } else if (targetIsLean()) {
            physics->sphereCastAll(eyes, 0.1F * radius, targetDirection, targetDistance, searchMask,
                                   platform::QueryTriggers::ignore, mHits);
        } else {
            physics->raycastAll(eyes, targetDirection, targetDistance, searchMask, platform::QueryTriggers::ignore,
                                mHits);
        }
    }
    sightBlocked = false;
    const bool playerTargeted = targetIsPlayer() || targetIsLean();
    const bool sprinting = motor != nullptr && motor->sprintActive;
    if (!huntPlayer && timeout < t && attackedTime + 6.0F < t && !heardPlayer && playerTargeted && !sprinting) {
        // A dot product below -0.45 is more than about 117 degrees off the facing. This blind spot
        // is skipped for hunters, for a sprinting player and while the NPC is alerted, so an NPC
        // that has been hit can turn on someone behind it.
        if (glm::dot(targetDirection, transform().forward()) < -0.45F) {
            playerIsBehind = true;
            sightBlocked = true;
            targetVisible = false;
            return;
        }
        playerIsBehind = false;
    }
    // Nearest first, so that what stands in front decides.
    std::sort(mHits.begin(), mHits.end(),
              [](const platform::RaycastHit& a, const platform::RaycastHit& b) { return a.distance < b.distance; });
    // The comparison uses the target's root, so a hit on any part of its hierarchy counts as the
    // target.
    const platform::Transform& targetRoot = const_cast<platform::Transform&>(aimed).root();
    const bool unprovokedFriend = factionNum == 1 && !playerAttacked;
    bool blocked = false;
    // Walks outwards from the eyes. The NPC's own colliders are passed over, the target ends the
    // search with a clear view, and anything else blocks it. No hits at all also count as a clear
    // view.
    for (const platform::RaycastHit& hit : mHits) {
        if (hit.transform == nullptr) {
            continue;
        }
        const bool inTarget = hit.transform->isChildOf(targetRoot);
        const bool inSelf = hit.transform->isChildOf(transform());
        if (!inTarget && !inSelf) {
            blocked = true;
            break;
        }
        // A friend that was not attacked treats its view of the player as blocked, so it does not
        // come to attack the player through sight.
        if (unprovokedFriend && playerTargeted) {
            blocked = true;
            break;
        }
        if (inTarget) {
            break;
        }
    }
    if (!blocked) {
        targetVisible = true;
        // Remembers that the lean point was seen; AttackTarget and RotateTowards then aim there
        // and not at the body.
        pursueTarget = targetIsLean();
        return;
    }
    sightBlocked = true;
    if (!huntPlayer && TargetAIComponent.alive()) {
        const auto* otherAi = dynamic_cast<const AI*>(TargetAIComponent.get());
        // Shoot sets attackTime 2 seconds ahead, so a value still in the future means the other
        // NPC struck just now. Its noise keeps it a target although it is out of sight.
        if (otherAi != nullptr && otherAi->attackTime > t &&
            platform::distance(otherAi->transform().position(), transform().position()) < listenRange) {
            heardTarget = true;
            timeout = t + 6.0F;
        }
    }
    targetVisible = false;
}

// Walks to where the target is now, even when it is not visible. If the target is no longer of a
// valid kind, timeout is cleared, and the test in AttackTarget then gives the search up.
void AI::SearchTarget() {
    if (!attackFinished) {
        return;
    }
    if (!targetIsPlayer() && !targetIsLean() && !targetNpcEnabled()) {
        damaged = false;
        timeout = 0.0F;
        return;
    }
    if (huntPlayer || !target.alive()) {
        return;
    }
    speedAmt = walkSpeed;
    TravelToPoint(target->position());
}

// Switches a friendly NPC between following and staying. Presses less than half a second after the
// last accepted one do not switch again, but they still count towards a joke; a commandedTime of 0
// stands for no command yet.
void AI::CommandNPC() {
    if (factionNum != 1 || !followOnUse) {
        return;
    }
    const float t = now();
    if (commandedTime + 0.5F < t || commandedTime == 0.0F) {
        cancelRotate = false;
        orderedMove = false;
        commandedTime = t;
        if (attackFinished && !turning && playerTransform.alive()) {
            stopRoutine("RotateTowards");
            startRoutine("RotateTowards", RotateTowards(playerTransform->position(), 2.0F, false));
        }
        if (followPlayer) {
            // Staying means staying here: StandWatch returns to startPosition, so without this the
            // NPC would walk back to its old post.
            startPosition = transform().position();
            followPlayer = false;
        } else {
            followPlayer = true;
        }
    }
    if (jokeLength > 0.0F) {
        if (!mTalked || t - talkedTime < 0.5F) {
            mTalked = true;
            talkedTime = t;
            ++jokeCount;
            // The count must exceed jokeActivate: with 3, the fourth press in quick succession
            // starts the joke. A pause of half a second or more sets the count to 0, and the press
            // that ended the pause is not counted.
            if (jokeCount > jokeActivate) {
                jokePlaying = t;
                jokeCount = 0;
                ++jokesPlayed;
            }
        } else {
            talkedTime = t;
            jokeCount = 0;
        }
    }
}

// Goes up and down the route instead of round it: four points are visited as 0, 1, 2, 3, 2, 1, 0,
// 1. The direction is kept in countBackwards between calls. The max and min keep a route of one
// point at 0.
platform::Transform* AI::PickNextWaypoint(int n) {
    const kit::PatrolRoute* route = waypointGroup.get();
    if (route == nullptr || route->count() == 0) {
        return nullptr;
    }
    const int last = route->count() - 1;
    int next = n;
    if (!countBackwards) {
        if (n < last) {
            next = n + 1;
        } else {
            next = std::max(n - 1, 0);
            countBackwards = true;
        }
    } else {
        if (n > 0) {
            next = n - 1;
        } else {
            next = std::min(1, last);
            countBackwards = false;
        }
    }
    return route->waypoint(next);
}

// Gives -1 for a point that is not on the route; Patrol raises that to 0 before it picks the next
// one.
int AI::waypointNumber(const platform::Transform* point) const {
    const kit::PatrolRoute* route = waypointGroup.get();
    if (route == nullptr || point == nullptr) {
        return -1;
    }
    for (int i = 0; i < route->count(); ++i) {
        if (route->waypoint(i) == point) {
            return i;
        }
    }
    return -1;
}

// Leaves speedAmt at 0, so callers set it again before their next TravelToPoint, which would
// otherwise resume the agent with no speed.
void AI::stopMoving() {
    speedAmt = 0.0F;
    if (platform::NavMeshAgent* a = agent.get()) {
        a->stop();
    }
    SetSpeed(0.0F);
}

// Tells the polling loops whether to begin an attack: a visible target, or one that was heard, is
// enough. Otherwise it asks the roster for the closest enemy.
bool AI::perceive() {
    const float t = now();
    // For 6 seconds after being attacked the NPC notices targets six times as far away: a range of
    // 10 becomes 60.
    attackRangeAmt = attackedTime + 6.0F > t ? 6.0F * attackRange : attackRange;
    if (!collisionState && playerObj.alive() && playerObj->activeInHierarchy() && FPSWalker.alive()) {
        if (platform::PhysicsSystem* physics = world().system<platform::PhysicsSystem>()) {
            if (const platform::Collider* capsule = FPSWalker->capsule()) {
                // Solid parts stop bumping the player; a trigger (the taser's dart) never bumps,
                // and its contact with the player is what it is for.
                for (const platform::Collider* c : gameObject().getAllInChildren<platform::Collider>(true)) {
                    if (!c->isTrigger()) {
                        physics->ignoreCollision(*c, *capsule);
                    }
                }
                // Set once the player's capsule was there to pair with; until then each call tries
                // again.
                collisionState = true;
            }
        }
    }
    CanSeeTarget();
    if ((target.alive() && targetVisible) || heardPlayer || heardTarget) {
        return true;
    }
    // The result is false whatever the roster finds. A new target is first judged by CanSeeTarget
    // on the next call, about 0.3 seconds later.
    if (kit::FactionRoster* roster = NPCRegistryComponent.get()) {
        roster->findClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt, factionNum);
    }
    return false;
}

// Holds a post or follows the player, with a pass about every 0.3 seconds. Waiting on AttackTarget
// means no movement is ordered from here until the attack routine has ended.
platform::Routine AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            // SpawnNPC refuses a second run while this flag is set; clearing it lets the new
            // hunter enter its attack branch. Returning straight after keeps the old loop from
            // running beside it.
            mSpawnDone = false;
            SpawnNPC();
            co_return;
        }
        if (perceive()) {
            co_await startRoutine("AttackTarget", AttackTarget());
        }
        const float t = now();
        // For 2 seconds after a blow attackTime lies in the future and the NPC is not sent
        // anywhere.
        if (attackTime < t) {
            if (!followPlayer || orderedMove) {
                if (platform::distance(transform().position(), startPosition) > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    TravelToPoint(startPosition);
                } else {
                    stopMoving();
                }
            } else if (playerTransform.alive()) {
                const float d = platform::distance(transform().position(), playerTransform->position());
                if (d > pickNextDestDist) {
                    // With pickNextDestDist 2 the NPC runs beyond 4 and stops within 2. In between
                    // it keeps its pace until 2 seconds after it last had to run, so it does not
                    // flicker between walking and running at the edge.
                    if (d > 2.0F * pickNextDestDist) {
                        speedAmt = runSpeed;
                        lastRunTime = t;
                    } else if (lastRunTime + 2.0F < t) {
                        speedAmt = walkSpeed;
                    }
                    TravelToPoint(playerTransform->position());
                } else {
                    stopMoving();
                }
            }
        }
        co_await platform::seconds(0.3F);
    }
}

// Follows the route from curWayPoint, which SpawnNPC set. It hands over to StandWatch when the
// route is gone, when it is finished, or when an ordered place has been reached, and ends itself
// each time so that one main loop remains.
platform::Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            mSpawnDone = false;
            SpawnNPC();
            co_return;
        }
        const kit::PatrolRoute* route = waypointGroup.get();
        if (!curWayPoint.alive() || route == nullptr) {
            startRoutine("StandWatch", StandWatch());
            co_return;
        }
        const platform::Vec3 waypointPos = curWayPoint->position();
        if (platform::distance(transform().position(), waypointPos) < pickNextDestDist) {
            const int n = waypointNumber(curWayPoint.get());
            // A route with one point, or the last point of a route walked once, becomes the post
            // to watch.
            if ((patrolOnce && n == route->count() - 1) || route->count() == 1) {
                speedAmt = 0.0F;
                startPosition = waypointPos;
                startRoutine("StandWatch", StandWatch());
                co_return;
            }
            curWayPoint = platform::Handle<platform::Transform>(PickNextWaypoint(std::max(n, 0)));
            // A spawned NPC may run to its first waypoint; from there on it walks the route.
            if (spawned) {
                walkOnPatrol = true;
            }
        }
        if (perceive()) {
            // The attack is awaited, so patrol movement starts again at the present waypoint once
            // it has ended.
            co_await startRoutine("AttackTarget", AttackTarget());
        } else if (attackTime < now()) {
            const float t = now();
            // An order comes first, then following, then the route. An order and following
            // together match neither test and fall through to the route.
            if (orderedMove && !followPlayer) {
                if (platform::distance(transform().position(), startPosition) > pickNextDestDist) {
                    speedAmt = walkSpeed;
                    TravelToPoint(startPosition);
                } else {
                    stopMoving();
                    startRoutine("StandWatch", StandWatch());
                    co_return;
                }
            } else if (followPlayer && !orderedMove && playerTransform.alive()) {
                const float d = platform::distance(transform().position(), playerTransform->position());
                if (d > pickNextDestDist) {
                    if (d > 2.0F * pickNextDestDist) {
                        speedAmt = runSpeed;
                        lastRunTime = t;
                    } else if (lastRunTime + 2.0F < t) {
                        speedAmt = walkSpeed;
                    }
                    TravelToPoint(playerTransform->position());
                } else {
                    stopMoving();
                }
            } else {
                speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                TravelToPoint(waypointPos);
            }
        }
        co_await platform::seconds(0.3F);
    }
}

// Runs for as long as there is a target. A pass speaks, checks the distance, looks, and then acts
// on a visible target or searches for a hidden one. It ends when the target is dead, out of range
// or unseen past timeout, and the loop that awaited it takes over.
platform::Routine AI::AttackTarget() {
    for (;;) {
        if (now() < 1.0F) {
            co_await platform::seconds(1.0F);
        }
        // A hunter is exempt, because its target is set to the player again below.
        const bool npcTargetDead = TargetAIComponent.alive() && !targetNpcEnabled() && !huntPlayer;
        if (!target.alive() || npcTargetDead) {
            heardPlayer = false;
            heardTarget = false;
            damaged = false;
            TargetAIComponent = {};
            target = {};
            timeout = 0.0F;
            co_return;
        }
        {
            // A groan now and then while attacking, after the alert line of the attack.
            const float t = now();
            if (!tauntSnds.empty() && t > lastTauntTime + tauntDelay && (alertTaunt || alertSnds.empty()) &&
                world().random().value01() < tauntChance) {
                speak(*pick(tauntSnds), tauntVol);
                lastTauntTime = t;
            }
            // The alert line is spoken once per attack. Until then taunts are held back, unless
            // there are no alert sounds to wait for.
            if (!alertTaunt && !alertSnds.empty()) {
                speak(*pick(alertSnds), alertVol);
                lastTauntTime = t;
                alertTaunt = true;
            }
        }
        const float attackDistance = platform::distance(transform().position(), target->position());
        if (huntPlayer) {
            setTargetPlayer();
            speedAmt = walkSpeed;
            if (playerTransform.alive()) {
                TravelToPoint(playerTransform->position());
            }
        } else {
            if (heardPlayer && (targetIsPlayer() || targetIsLean())) {
                speedAmt = walkSpeed;
                SearchTarget();
            }
            if (heardTarget) {
                speedAmt = walkSpeed;
                SearchTarget();
            }
            // The range comes from attackRangeAmt as it stood when the routine began; this loop
            // does not recalculate it.
            if (attackDistance > attackRangeAmt) {
                target = {};
                TargetAIComponent = {};
                speedAmt = walkSpeed;
                co_return;
            }
        }
        if (!target.alive()) {
            // Goes to the top without waiting, where the empty target clears the remaining state
            // and ends the routine.
            continue;
        }
        const kit::PlayerMotor* motor = FPSWalker.get();
        lastVisibleTargetPosition = pursueTarget && motor != nullptr && motor->leanPoint.alive()
                                        ? motor->leanPoint->position()
                                        : target->position() + target->up() * targetEyeHeight;
        CanSeeTarget();
        // A vehicle has no attack of its own. CanSeeTarget clears its target, so the next pass
        // normally ends the routine.
        if (golfcar) {
            co_await platform::seconds(0.3F);
            continue;
        }
        const CharacterDamage* dmg = CharacterDamageComponent.get();
        const bool isDown = dmg != nullptr && dmg->down;
        if (targetVisible) {
            const float t = now();
            timeout = t + 6.0F;
            // The stopping distance is drawn anew on each pass. At 5 or less the NPC halts every
            // time, beyond 15 it does not, and at 10 the draws from 10 to 15 halt it, 6 out of 11.
            const int r = world().random().rangeInclusive(5, 15);
            if (attackDistance <= static_cast<float>(r)) {
                if (!turning && !isDown) {
                    stopRoutine("RotateTowards");
                    startRoutine("RotateTowards", RotateTowards(lastVisibleTargetPosition, 2.0F, true));
                }
                stopMoving();
                if (platform::NavMeshAgent* a = agent.get()) {
                    a->setSpeed(0.0F);
                }
                // stopMoving has just set this to 0; the walking speed is put back for the next
                // order to move.
                speedAmt = walkSpeed;
            } else if (!huntPlayer) {
                // A watcher has no waypoint: it stays where it is and goes on after the wait.
                if (curWayPoint.alive()) {
                    TravelToPoint(curWayPoint->position());
                }
                co_await platform::seconds(1.0F);
                speedAmt = walkSpeed;
            } else {
                speedAmt = walkSpeed;
            }
            // Actions: only Vorna acts.
            if (vorna && attackFinished && !gethitvorna && !isDown) {
                const platform::Vec3 eyes = transform().position() + upVec * eyeHeight;
                platform::Vec3 flat = lastVisibleTargetPosition - eyes;
                // Only the horizontal angle matters, so a target on higher ground is not judged to
                // be off to the side.
                flat.y = 0.0F;
                const float angleToTarget = platform::angle(transform().forward(), flat);
                // The taser is for the middle distance, inside shootAngle, and is used on 0 or 1
                // out of 0 to 4, two times in five.
                if (attackDistance > 3.1F && attackDistance < 15.0F && angleToTarget < shootAngle &&
                    world().random().rangeInclusive(0, 4) <= 1 && havetaser) {
                    co_await startRoutine("taserlunch", taserlunch());
                }
                const float meleeReach = world().random().rangeClosed(2.0F, 3.1F);
                const CharacterDamage* d2 = CharacterDamageComponent.get();
                // The state is read again because the taser above may have taken several seconds,
                // in which she can have been knocked down.
                if (attackDistance < meleeReach && attackFinished && !gethitvorna && (d2 == nullptr || !d2->down)) {
                    co_await startRoutine("Shoot", Shoot());
                }
            }
        } else {
            const float t = now();
            if (huntPlayer || !attackFinished) {
                // go to the wait
            } else if (timeout > t) {
                // Still within the 6 seconds since the last sight or sound: walk to the target's
                // present place.
                speedAmt = walkSpeed;
                SetSpeed(walkSpeed);
                SearchTarget();
            } else {
                heardTarget = false;
                heardPlayer = false;
                // Lets the next attack begin with an alert line again.
                alertTaunt = false;
                stopMoving();
                target = {};
                TargetAIComponent = {};
                co_return;
            }
        }
        co_await platform::seconds(0.3F);
    }
}

// Turns the body towards a goal for at most turnTime seconds. The attack loop starts it without
// waiting for it and uses turning to avoid a second one, so each way out has to clear that flag.
// cancelRotate is used up when it ends a turn.
platform::Routine AI::RotateTowards(platform::Vec3 position, float turnTime, bool attacking) {
    const float startTime = now();
    SetSpeed(0.0F);
    if (platform::NavMeshAgent* a = agent.get()) {
        a->stop();
    }
    const CharacterDamage* d = CharacterDamageComponent.get();
    if (d != nullptr && d->down) {
        turning = false;
        co_return;
    }
    for (;;) {
        if (now() > startTime + turnTime || cancelRotate) {
            cancelRotate = false;
            turning = false;
            co_return;
        }
        turning = true;
        d = CharacterDamageComponent.get();
        if (d != nullptr && d->down) {
            // A knocked-down NPC does not turn, but its time goes on running, so a long knock-down
            // uses up the turn.
            co_await platform::nextFrame();
            continue;
        }
        platform::Vec3 goal = position;
        const kit::PlayerMotor* motor = FPSWalker.get();
        if (pursueTarget) {
            goal = lastVisibleTargetPosition;
            if (motor != nullptr && motor->leanPoint.alive()) {
                position = motor->leanPoint->position();
            }
        } else {
            // While attacking, the goal follows the moving target; otherwise the position given at
            // the call stays the goal.
            if (attacking && target.alive() && (targetIsPlayer() || targetNpcEnabled())) {
                goal = target->position() + target->up() * targetEyeHeight;
            }
            lastVisibleTargetPosition = goal;
        }
        const platform::Vec3 dir = goal - transform().position();
        // Only a goal straight above or below (no horizontal direction at all) ends the turn.
        if (dir.x == 0.0F && dir.z == 0.0F) {
            turning = false;
            co_return;
        }
        const platform::Quat look = platform::lookRotation(platform::Vec3{dir.x, 0.0F, dir.z});
        // The share per frame is the frame time itself, so the turn slows as it nears its goal. At
        // 60 frames a second, 2 seconds cover roughly 87 percent of the angle to a still target.
        const platform::Quat turned = platform::slerp(transform().rotation(), look, world().clock().deltaTime());
        const platform::Vec3 euler = platform::eulerAngles(turned);
        // Only the yaw is kept, so the body stays upright whatever the interpolation adds.
        transform().setRotation(platform::fromEuler(0.0F, euler.y, 0.0F));
        co_await platform::nextFrame();
    }
}

// Turns the model inside the body at 180 degrees a second, so a change of 90 degrees takes half a
// second. A stepInterval above 0, set by SetSpeed, is the sign that the NPC is moving.
platform::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float goal = stepInterval > 0.0F ? movingYaw : idleYaw;
        yawAmt = platform::moveTowards(yawAmt, goal, 180.0F * world().clock().deltaTime());
        if (platform::Transform* model = objectWithAnims.get()) {
            model->setLocalRotation(platform::fromEuler(0.0F, yawAmt, 0.0F));
        }
        co_await platform::nextFrame();
    }
}

// Lowers the cost of the hit boxes by letting them follow less often while the player is not
// aiming near this NPC. The bodies are collected once; a later start of the loop uses the same
// list.
platform::Routine AI::watchHitBoxes() {
    if (!mHitBodiesFound) {
        mHitBodiesFound = true;
        for (platform::Rigidbody* rb : gameObject().getAllInChildren<platform::Rigidbody>(true)) {
            if (rb->isKinematic() && rb->gameObject().get<LocationDamage>() != nullptr) {
                mHitBodies.emplace_back(rb);
            }
        }
    }
    // What the player's shots, arrows and throws can strike lies close to the line of the view
    // (the widest shotgun spread and an arrow's drop included); close by, blows and kicks land
    // from any side. Everywhere else an NPC's hit boxes may lag its bones by a few steps.
    constexpr float kAimCos = 0.94F; // 20 degrees off the view's axis
    constexpr float kNear = 4.0F;
    int interval = 1;
    for (;;) {
        if (!mCamera.alive()) {
            platform::GameObject* cam = world().findWithTag("MainCamera");
            mCamera = platform::Handle<platform::Transform>(cam != nullptr ? &cam->transform() : nullptr);
        }
        bool aimedAt = true;
        if (const platform::Transform* eye = mCamera.get()) {
            const platform::Vec3 to = transform().position() + upVec * (0.5F * eyeHeight) - eye->position();
            const float d = glm::length(to);
            // Comparing with kAimCos * d avoids a division by the distance, which may be 0. At 10
            // units the dot product must exceed 9.4. Without a camera aimedAt stays true and the
            // boxes follow exactly.
            aimedAt = d < kNear || glm::dot(to, eye->forward()) > kAimCos * d;
        }
        // The bodies are written to when the answer changes, not on each frame. The loop's
        // starting value of 1 matches what stopAll leaves behind.
        if (const int wanted = aimedAt ? 1 : kUnaimedFollowSteps; wanted != interval) {
            interval = wanted;
            for (const auto& h : mHitBodies) {
                if (platform::Rigidbody* rb = h.get()) {
                    rb->setFollowInterval(interval);
                }
            }
        }
        co_await platform::nextFrame();
    }
}

// Returns null for an empty list, so callers either test the list first or test the result before
// using it.
const platform::AssetRef* AI::pick(const std::vector<platform::AssetRef>& clips) {
    return clips.empty() ? nullptr
                         : &clips[static_cast<std::size_t>(world().random().index(static_cast<int>(clips.size())))];
}

void AI::speak(const platform::AssetRef& clip, float volume) {
    if (platform::AudioSource* voice = vocalFx.get()) {
        voice->pitch = world().random().rangeClosed(0.94F, 1.0F);
        voice->spatialBlend = 1.0F;
        // The wanted volume is divided by the source's own: 0.6 on a source at 0.8 is passed as
        // 0.75. A source at 0 gets 0 and not a division by zero.
        voice->playOneShot(clip, voice->volume > 0.0F ? volume / voice->volume : 0.0F);
    }
}

// Plays a random step whenever the NPC is moving. At any speed other than walkSpeed the pause is
// halved: an interval of 0.5 waits 0.25. While idle the interval is negative and the loop waits
// one frame, without which it would never give up control.
platform::Routine AI::PlayFootSteps() {
    for (;;) {
        const kit::FootstepSounds* steps = mSteps.get();
        if (platform::AudioSource* feet = footstepsFx.get();
            feet != nullptr && steps != nullptr && stepInterval > 0.0F) {
            if (const platform::AssetRef* step = pick(steps->stoneSteps)) {
                feet->pitch = 1.0F;
                feet->volume = 1.0F;
                feet->playOneShot(*step);
            }
        }
        const float wait = speedAmt != walkSpeed ? stepInterval * 0.5F : stepInterval;
        if (wait > 0.0F) {
            co_await platform::seconds(wait);
        } else {
            co_await platform::nextFrame();
        }
    }
}

// Carries out one close attack and holds attackFinished at false meanwhile, which blocks
// TravelToPoint and further attacks. Each way out sets it to true again. Vorna may use her spray
// instead of the blow.
platform::Routine AI::Shoot() {
    attackFinished = false;
    CharacterDamage* dmg = CharacterDamageComponent.get();
    if (dmg == nullptr || !dmg->down) {
        if (dmg != nullptr && dmg->crawling) {
            if (platform::Animation* anim = AnimationComponent.get();
                anim != nullptr && anim->hasState("crawlingattack")) {
                anim->play("crawlingattack");
            }
        }
        if (dmg == nullptr || !dmg->jumping1) {
            if (vorna) {
                const int draw = world().random().rangeInclusive(0, 4);
                // Two draws in five choose the spray. Without a can the attempt simply ends, and
                // the attack loop tries again on a later pass.
                if (draw <= 1) {
                    if (!havespray) {
                        attackFinished = true;
                        co_return;
                    }
                    crossFade("shoot spray");
                    holdVornaWeapon(false, true, false);
                    setSprayMist(true);
                    if (NPCAttack* attack = NPCAttackComponent.get()) {
                        attack->FireOneShot();
                    }
                    // The mist goes at what she aims at, whatever her hand's clip does with the can.
                    const float sprayEnd = world().clock().time() + 2.0F;
                    while (world().clock().time() < sprayEnd) {
                        aimSprayMist();
                        co_await platform::nextFrame();
                    }
                    setSprayMist(false);
                    attackFinished = true;
                    co_return;
                }
                if (havehandweapon) {
                    crossFade("shoot");
                    holdVornaWeapon(true, false, false);
                }
            } else {
                crossFade("shoot");
            }
        }
    }
    speedAmt = 0.0F;
    SetSpeed(0.0F);
    if (platform::NavMeshAgent* a = agent.get()) {
        a->stop();
    }
    // The blow lands after this delay and not at the start, so that the clip has time to swing.
    co_await platform::seconds(delayShootTime);
    // This kind plays the attack and keeps its timing but does not fire.
    if (!tarvik) {
        if (NPCAttack* attack = NPCAttackComponent.get()) {
            attack->Fire();
        }
    }
    // Keeps StandWatch and Patrol from moving the NPC for 2 seconds and is what lets other NPCs
    // hear the attack in CanSeeTarget.
    attackTime = now() + 2.0F;
    float shootLength = 0.0F;
    if (const platform::Animation* anim = AnimationComponent.get()) {
        if (const platform::AnimationState* s = anim->state("shoot")) {
            shootLength = s->length;
        }
    }
    // A clip of 1.0, a delay of 0.2, a shotDuration of 0.3 and a randShotDelay of 0.2 give a pause
    // between 1.5 and 1.7 seconds.
    co_await platform::seconds(shootLength + delayShootTime +
                               world().random().rangeClosed(shotDuration, shotDuration + randShotDelay));
    attackFinished = true;
}

// Sets the three props and their flags together. taserbool is more than a display flag:
// taserCleanup does nothing unless it is set.
void AI::holdVornaWeapon(bool bat, bool spray, bool taserOn) {
    if (vornabat.alive()) {
        vornabat->setActive(bat);
    }
    if (vornaspray.alive()) {
        vornaspray->setActive(spray);
    }
    if (taser.alive()) {
        taser->setActive(taserOn);
    }
    taserbool = taserOn;
    vornabatbool = bat;
    vornaspraybool = spray;
}

// Fires the taser and holds it out for 4 seconds. The tidying is a method of its own because
// stopAll can end this routine during the wait, and then has to do that work itself.
platform::Routine AI::taserlunch() {
    attackFinished = false;
    holdVornaWeapon(false, false, true);
    if (FPSPlayer* hub = playerHub.get()) {
        hub->vornabat = false;
        hub->vornaspray = false;
    }
    if (platform::GameObject* wire = taserwire.get()) {
        platform::Transform& w = wire->transform();
        // Rounding can bring the dot product of two unit vectors slightly past 1, where acos has
        // no result; the clamp below prevents that.
        if (playerTransform.alive()) {
            // The wire runs along its x: turned from looking at the player by a quarter turn of
            // yaw, and tilted by the angle between the aim and the NPC's facing.
            const float angle = glm::degrees(std::acos(
                std::clamp(glm::dot(platform::normalizeSafe(targetDirection), transform().forward()), -1.0F, 1.0F)));
            w.setRotation(platform::lookRotation(playerTransform->position() - w.position()));
            const platform::Vec3 e = platform::eulerAngles(w.rotation());
            // The tilt's sign follows the aim: below the horizontal the angle is subtracted,
            // otherwise it is added.
            w.setRotation(platform::fromEuler(0.0F, e.y - 90.0F, targetDirection.y < 0.0F ? e.z - angle : e.z + angle));
        }
        // Out from the taser at its first step of length: a wire of no length has no place for its dart.
        w.setLocalScale({0.01F, 1.0F, 1.0F});
        wire->setActive(true);
        // Taken off the taser, so that the moving hand no longer carries the wire; taserCleanup
        // hangs it back.
        w.setParent(nullptr, true);
    }
    crossFade("shoot taser");
    stopMoving();
    co_await platform::seconds(4.0F);
    taserCleanup();
    attackFinished = true;
}

// Safe to call at any time as far as state goes: the flag lets one call through per shot, so the
// routine and stopAll may both ask for it.
void AI::taserCleanup() {
    if (!taserbool) {
        return;
    }
    taserbool = false;
    if (platform::GameObject* wire = taserwire.get()) {
        // Back under the taser first, since the local position, rotation and scale set below are
        // measured from that parent.
        if (platform::GameObject* holder = taser.get()) {
            wire->transform().setParent(&holder->transform(), false);
        }
        // Hidden first, so that its dart's collider is never live at no length.
        wire->setActive(false);
        wire->transform().setLocalPosition(platform::Vec3{0.0F});
        wire->transform().setLocalRotation(platform::Quat{1.0F, 0.0F, 0.0F, 0.0F});
        wire->transform().setLocalScale(platform::Vec3{0.0F, 1.0F, 1.0F});
    }
    if (FPSPlayer* hub = playerHub.get()) {
        // Releases the player from the taser's hold, also when the shot was cut short by the NPC's
        // death.
        hub->hittaser = false;
    }
}

// The mist is the can's first child. A can without children, or a child without an emitter, is
// left alone.
void AI::setSprayMist(bool on) {
    platform::GameObject* can = vornaspray.get();
    if (can == nullptr || can->transform().childCount() == 0) {
        return;
    }
    if (auto* mist = can->transform().child(0)->gameObject().get<platform::ParticleEmitter>()) {
        if (on) {
            mist->play();
        }
        mist->setEmitting(on);
    }
}

void AI::aimSprayMist() {
    platform::GameObject* can = vornaspray.get();
    if (can == nullptr || can->transform().childCount() == 0) {
        return;
    }
    platform::Transform& nozzle = *can->transform().child(0);
    const platform::Vec3 to = targetPos - nozzle.position();
    // Compares the squared distance, so the limit is a hundredth of a unit; closer than that there
    // is no direction to look in.
    if (glm::dot(to, to) > 1.0E-4F) {
        nozzle.lookAt(targetPos);
    }
}

platform::Routine AI::turnWheels(platform::Handle<platform::Transform> wheels) {
    // Each wheel keeps the pose the data gives it (a unit cylinder laid on its side, its axle
    // along its own y, which that pose lays along the car's -x) and rolls about the axle by the
    // distance driven; those ahead of the middle also steer into the car's turns.
    constexpr float kMaxSteer = 30.0F;
    // Turning at 40 degrees a second steers the wheels by 14; the limit of 30 is reached at about
    // 86.
    constexpr float kSteerPerTurn = 0.35F; // degrees of steering per degree a second of turning
    constexpr float kSteerSpeed = 120.0F;  // degrees a second
    // The rotation is built from these resting poses on each frame, so rounding does not add up
    // over a long drive.
    std::vector<std::pair<platform::Handle<platform::Transform>, platform::Quat>> rest;
    for (platform::Transform* wheel : wheels->children()) {
        rest.emplace_back(platform::Handle<platform::Transform>(wheel), wheel->localRotation());
    }
    platform::Vec3 last = transform().position();
    float lastYaw = transform().eulerAngles().y;
    float driven = 0.0F;
    float steer = 0.0F;
    for (;;) {
        co_await platform::nextFrame();
        const float dt = world().clock().deltaTime();
        const platform::Vec3 here = transform().position();
        const float yaw = transform().eulerAngles().y;
        // Measured along the facing, so reversing counts as negative and rolls the wheels
        // backwards; sideways sliding does not roll them.
        const float ahead = glm::dot(here - last, transform().forward());
        // The difference is taken the short way round, so going from 359 to 1 is a turn of 2
        // degrees and not of -358.
        const float turn = platform::deltaAngle(lastYaw, yaw);
        last = here;
        lastYaw = yaw;
        // A stopped clock gives a frame time of 0, by which the steering below would divide.
        if (dt <= 0.0F) {
            continue;
        }
        driven += ahead;
        // Standing still keeps the wheels as they are; moving, they follow the turn.
        const float wanted =
            std::abs(ahead) > 1.0E-4F ? std::clamp(kSteerPerTurn * turn / dt, -kMaxSteer, kMaxSteer) : steer;
        // Steering takes time: from straight ahead to the full 30 degrees is a quarter of a
        // second.
        steer = platform::moveTowards(steer, wanted, kSteerSpeed * dt);
        for (const auto& [handle, pose] : rest) {
            platform::Transform* wheel = handle.get();
            if (wheel == nullptr) {
                continue;
            }
            // The scale is the wheel's diameter: 0.6 gives a radius of 0.3, and driving 0.3 turns
            // the wheel by one radian, about 57 degrees. The floor prevents a division by zero.
            const float radius = 0.5F * std::max(wheel->localScale().x, 1.0E-3F);
            const platform::Quat roll = platform::angleAxis(-glm::degrees(driven / radius), platform::kWorldUp);
            const float steered = wheel->localPosition().z > 0.0F ? steer : 0.0F;
            // Read from right to left: the roll about the wheel's own axle, then its resting pose,
            // then the steering about the vertical. Another order would make the wheel wobble.
            wheel->setLocalRotation(platform::angleAxis(steered, platform::kWorldUp) * pose * roll);
        }
    }
}

// Brings the NPC to rest in a state from which it can start again. A routine ended midway cannot
// tidy up after itself, so the taser and the mist are dealt with here and the flags are reset;
// attackFinished left at false would block movement for good.
void AI::stopAll() {
    taserCleanup();
    setSprayMist(false);
    stopAllRoutines();
    mFootstepsRunning = false;
    mYawRunning = false;
    mHitBoxesWatched = false;
    // A body that has stopped (or died) keeps exact hit boxes.
    for (const auto& h : mHitBodies) {
        if (platform::Rigidbody* rb = h.get()) {
            rb->setFollowInterval(1);
        }
    }
    turning = false;
    attackFinished = true;
}

void AI::reflect(platform::TypeBuilder<AI>& t) {
    // Registers the part that belongs to the link base; the names below are the NPC's own
    // settings.
    reflectLink(t);
    t.field("randomSpawnChance", &AI::randomSpawnChance)
        .field("vocalVol", &AI::vocalVol)
        .field("footStepVol", &AI::footStepVol)
        .field("tauntSnds", &AI::tauntSnds)
        .field("tauntDelay", &AI::tauntDelay)
        .field("tauntChance", &AI::tauntChance)
        .field("tauntVol", &AI::tauntVol)
        .field("alertSnds", &AI::alertSnds)
        .field("alertVol", &AI::alertVol)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("walkAnimSpeed", &AI::walkAnimSpeed)
        .field("runAnimSpeed", &AI::runAnimSpeed)
        .field("speedAmt", &AI::speedAmt)
        .field("idleYaw", &AI::idleYaw)
        .field("movingYaw", &AI::movingYaw)
        .field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .field("playerAttacked", &AI::playerAttacked)
        .field("patrolOnce", &AI::patrolOnce)
        .field("pickNextDestDist", &AI::pickNextDestDist)
        .field("jokeActivate", &AI::jokeActivate)
        .field("jokeLength", &AI::jokeLength)
        .field("walkStepTime", &AI::walkStepTime)
        .field("runStepTime", &AI::runStepTime)
        .field("attackRange", &AI::attackRange)
        .field("listenRange", &AI::listenRange)
        .field("shotDuration", &AI::shotDuration)
        .field("shootAnimSpeed", &AI::shootAnimSpeed)
        .field("shootAngle", &AI::shootAngle)
        .field("delayShootTime", &AI::delayShootTime)
        .field("randShotDelay", &AI::randShotDelay)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("robot", &AI::robot)
        .field("alien", &AI::alien)
        .field("vorna", &AI::vorna)
        .field("tarvik", &AI::tarvik)
        .field("golfcar", &AI::golfcar)
        .field("lifebarobj", &AI::lifebarobj)
        .field("lifevorna", &AI::lifevorna)
        .field("vornabat", &AI::vornabat)
        .field("vornaspray", &AI::vornaspray)
        .field("taser", &AI::taser)
        .field("taserwire", &AI::taserwire)
        .field("havetaser", &AI::havetaser)
        .field("havehandweapon", &AI::havehandweapon)
        .field("havespray", &AI::havespray);
}

} // namespace game
