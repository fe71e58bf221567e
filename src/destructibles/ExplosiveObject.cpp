/*
 * Turns a trigger (damage, being switched on, or a live ball touching a target) into one delayed
 * blast and then a clean-up. Detonate sets `mPending` and starts detonateRoutine, which waits,
 * shows the effect, runs the kit's blast and hands over to delayhitpupkin or DetectDestroyed, or
 * to neither for the football. `detonatebool`, `soccerball` and a nonzero `objectPoolIndex` choose
 * the path. A pooled object that DetectDestroyed cleans up is reset before it goes back, so its
 * next use starts intact.
 */
#include "destructibles/ExplosiveObject.hpp"

#include "destructibles/BreakableObject.hpp"
#include "kit/DecalFader.hpp"
#include "kit/ObjectPool.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

#include <vector>

namespace game {

namespace {
constexpr float kPupkinLifetime = 0.75F;
// The football is live for two of these steps, with a look at its state in between.
constexpr float kSoccerLiveStep = 1.0F;
// The clean-up checks the sound at this interval, so it can come up to about 0.2 s after the sound
// has ended.
constexpr float kDestroyedPoll = 0.2F;
} // namespace

void ExplosiveObject::awake() {
    Exploder::awake();
    // Fist and kick objects are switched on from the pool before anything else has started.
    aSource = platform::Handle<platform::AudioSource>(gameObject().get<platform::AudioSource>());
}

void ExplosiveObject::start() {
    initialHitPoints = hitPoints;
    // The second mesh: everything drawn under the first child (a placed model's parts).
    mSecondMeshes.clear();
    // Without children the list stays empty, and `tetin` then has nothing more to hide or show.
    if (const auto& children = transform().children(); !children.empty()) {
        for (auto* part : children.front()->gameObject().getAllInChildren<platform::MeshRenderer>(true)) {
            mSecondMeshes.emplace_back(part);
        }
    }
    mPool = platform::Handle<kit::ObjectPool>(world().findObjectOfType<kit::ObjectPool>());
}

kit::ImpactEffects* ExplosiveObject::effectsComponent() {
    // Searched again whenever the handle is dead. The result is null in a world without the
    // effects component, so callers check it.
    if (!effects.alive()) {
        effects = platform::Handle<kit::ImpactEffects>(world().findObjectOfType<kit::ImpactEffects>());
    }
    return effects.get();
}

void ExplosiveObject::onEnable() {
    aSource = platform::Handle<platform::AudioSource>(gameObject().get<platform::AudioSource>());
    // A blast left waiting when the object was last switched off must not block this one: with the
    // flag still set, Detonate would return at once.
    mPending = false;
    if (detonatebool) {
        Detonate();
        playSound();
    }
    if (soccerball) {
        startRoutine("delaysoccerball", delaysoccerball());
    }
}

void ExplosiveObject::playSound() {
    if (platform::AudioSource* source = aSource.get()) {
        // The pitch follows the time scale: at scale 1 it is drawn from 0.75 to 1, at 0.4 from 0.3
        // to 0.4, so slow motion also lowers the sound.
        const float scale = world().clock().timeScale();
        source->pitch = world().random().rangeClosed(0.75F * scale, scale);
        source->play();
    }
}

void ExplosiveObject::showMeshes(bool shown) {
    if (auto* mesh = gameObject().get<platform::MeshRenderer>()) {
        mesh->setEnabled(shown);
    }
    if (tetin) {
        for (const auto& h : mSecondMeshes) {
            if (platform::MeshRenderer* part = h.get()) {
                part->setEnabled(shown);
            }
        }
    }
}

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    // From 100 hit points, two hits of 60 leave 40 and then -20, and the second sets the object
    // off. Later hits still lower hitPoints, but `detonated` keeps them from triggering again
    // until a reset.
    if (hitPoints <= 0.0F && !detonated) {
        detonated = true;
        Detonate();
    }
}

void ExplosiveObject::onTriggerEnter(platform::Collider& other) {
    // The blast clears `activesoccer`, so after it the ball ignores contacts until it is switched
    // on again.
    if (!soccerball || !activesoccer) {
        return;
    }
    platform::GameObject& touched = other.gameObject();
    if (touched.compareTag("NPC") || touched.get<BreakableObject>() != nullptr) {
        Detonate();
    }
}

void ExplosiveObject::Detonate() {
    // One blast per trigger: several contacts (or hits) within the delay set it off once.
    if (mPending || !isActiveAndEnabled()) {
        return;
    }
    // Set before the routine starts, so a second call in the same frame is already turned away.
    mPending = true;
    startRoutine(detonateRoutine());
}

platform::Routine ExplosiveObject::detonateRoutine() {
    co_await platform::seconds(damageDelay);
    mPending = false;
    // Read after the delay, so an object that moved meanwhile blasts where it is now.
    const platform::Vec3 centre = transform().position();
    if (kit::ImpactEffects* fx = effectsComponent()) {
        // The football never takes the pupkin effect, even with `pupkinweapon` set. A
        // `detonatebool` object without `pupkinweapon` shows nothing.
        if (pupkinweapon && !soccerball) {
            fx->showPupkinExplosionEffect(centre);
        } else if (!detonatebool) {
            fx->showExplosionEffect(centre);
        }
    }
    if (soccerball) {
        // Disarms the ball, which delaysoccerball also reads to end its wait early.
        activesoccer = false;
        playSound();
    } else if (!detonatebool) {
        showMeshes(false);
        playSound();
        audioPlayed = true;
    }
    exploded = true;
    blast(centre);
    explosionDamageAmt = damageAt(0.0F);
    // Colliders go off only on an object placed in the level, so that nothing bumps into the
    // hidden prop. ResetExplosiveObject does not switch colliders back on, so a pooled object has
    // to keep its own.
    if (objectPoolIndex == 0) {
        if (auto* b = gameObject().get<platform::BoxCollider>()) {
            b->setEnabled(false);
        }
        if (auto* m = gameObject().get<platform::MeshCollider>()) {
            m->setEnabled(false);
        }
    }
    if (detonatebool) {
        startRoutine(delayhitpupkin());
    } else if (!soccerball) {
        // The football bounces on after its blast (the kick zone takes it back to the pool);
        // everything else is cleaned up once its sound has ended, a pooled one back to the pool.
        startRoutine("DetectDestroyed", DetectDestroyed());
    }
}

platform::Routine ExplosiveObject::delaysoccerball() {
    // The tag is "soccerinit" during the live time and "soccer" afterwards. The state is looked at
    // after 1 s: a ball that blasted at 0.3 s changes its tag at 1 s, while an unspent one is
    // disarmed and changes it at 2 s.
    gameObject().setTag("soccerinit");
    activesoccer = true;
    co_await platform::seconds(kSoccerLiveStep);
    if (activesoccer) {
        co_await platform::seconds(kSoccerLiveStep);
        activesoccer = false;
    }
    gameObject().setTag("soccer");
}

platform::Routine ExplosiveObject::delayhitpupkin() {
    co_await platform::seconds(kPupkinLifetime);
    // The fist or kick is over; the busy counter never goes below 0.
    if (kit::ImpactEffects* fx = effectsComponent()) {
        fx->endAttack();
    }
    // Switched off, not destroyed: the next switch-on runs onEnable, which sets the object off
    // again.
    gameObject().setActive(false);
}

platform::Routine ExplosiveObject::DetectDestroyed() {
    for (;;) {
        co_await platform::seconds(kDestroyedPoll);
        const platform::AudioSource* source = aSource.get();
        // A missing source counts as a finished sound, so the loop cannot wait forever for one
        // that is gone.
        if (source == nullptr || !source->isPlaying()) {
            break;
        }
    }
    if (objectPoolIndex != 0) {
        kit::ObjectPool* pool = mPool.get();
        // Reset before recycling, so the object lies in the pool with its meshes shown, its flags
        // cleared and its hit points restored.
        ResetExplosiveObject();
        if (pool != nullptr) {
            pool->recycle(gameObject(), objectPoolIndex);
        } else {
            gameObject().setActive(false);
        }
        co_return;
    }
    // Bullet marks on a prop placed in the level outlive it: they move to the pool and are put away.
    const std::vector<kit::DecalFader*> decals = gameObject().getAllInChildren<kit::DecalFader>(true);
    kit::ObjectPool* pool = mPool.get();
    for (kit::DecalFader* decal : decals) {
        // Read before the move, because setParent replaces it. A holder between the prop and the
        // mark is switched off as well; the prop itself is left out by the comparison below.
        platform::Transform* parent = decal->transform().parent();
        if (pool != nullptr) {
            decal->transform().setParent(&pool->transform());
        }
        decal->gameObject().setActive(false);
        if (parent != nullptr && parent != &transform()) {
            parent->gameObject().setActive(false);
        }
    }
}

void ExplosiveObject::ResetExplosiveObject() {
    detonated = false;
    audioPlayed = false;
    exploded = false;
    mPending = false;
    hitPoints = initialHitPoints;
    // The blast does not hide the meshes of a `detonatebool` object, so there is nothing to bring
    // back.
    if (!detonatebool) {
        showMeshes(true);
    }
}

std::string ExplosiveObject::validate() const {
    // Written as a negated comparison so that NaN is refused too; a plain `damageDelay < 0` would
    // let it through.
    if (!(damageDelay >= 0.0F)) {
        return "damageDelay must be at least 0 seconds";
    }
    if (objectPoolIndex < 0) {
        return "objectPoolIndex must be 0 (placed in the level) or a pool slot";
    }
    return Exploder::validate();
}

void ExplosiveObject::reflect(platform::TypeBuilder<ExplosiveObject>& t) {
    reflectExplosion(t);
    t.field("WeaponEffectsComponent", &ExplosiveObject::effects)
        .field("hitPoints", &ExplosiveObject::hitPoints)
        .field("initialHitPoints", &ExplosiveObject::initialHitPoints)
        .field("damageDelay", &ExplosiveObject::damageDelay)
        .field("explosionDamageAmt", &ExplosiveObject::explosionDamageAmt)
        .field("detonated", &ExplosiveObject::detonated)
        .field("audioPlayed", &ExplosiveObject::audioPlayed)
        .field("objectPoolIndex", &ExplosiveObject::objectPoolIndex)
        .field("pupkinweapon", &ExplosiveObject::pupkinweapon)
        .field("detonatebool", &ExplosiveObject::detonatebool)
        .field("soccerball", &ExplosiveObject::soccerball)
        .field("activesoccer", &ExplosiveObject::activesoccer)
        .field("tetin", &ExplosiveObject::tetin);
    t.operation("ResetExplosiveObject", &ExplosiveObject::ResetExplosiveObject);
    t.operation("Detonate", &ExplosiveObject::Detonate);
}

} // namespace game
