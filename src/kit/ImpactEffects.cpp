/*
 * Shows hits and explosions from pools of objects built once and reused in turn: particle emitters
 * for impacts, quads for bullet marks, and sets of fire, smoke, light and sound for two kinds of
 * blast. Each pool has a cursor that wraps round, so the oldest entry is taken over when all have
 * been used. The show methods build the pools on demand, and update() fades the blast lights.
 * Apart from this, beginAttack() and endAttack() count the attacks in progress and keep the busy
 * flag in step with that count.
 */
#include "kit/ImpactEffects.hpp"

#include "kit/DecalFader.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/OneShotAudio.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Upper bound for the impact pool and the mark pool alike. build() clamps to it and validate()
// rejects more; the message there spells out 512, so change both together.
constexpr int kMaxEffects = 512;
/// Marks and impacts sit this far off the surface, so they never sink into it.
constexpr float kSurfaceOffset = 0.005F;
constexpr float kImpactOffset = 0.02F;

// lookOf() fills this by position, so the order of the fields must match its rows.
struct ImpactLook {
    platform::Color start;
    platform::Color end;
    int burst;
    float speed;
    float gravity;
    float startSize;
    float endSize;
    float lifetime;
    bool additive;
};

// Every end colour has alpha 0, so the particles fade out rather than vanish. Only metal is
// additive, which makes its sparks glow, and only the look for other surfaces grows (0.08 to 0.2),
// like dust spreading.
ImpactLook lookOf(ImpactEffects::Surface surface) {
    using S = ImpactEffects::Surface;
    switch (surface) {
    case S::flesh:
        // A spray of blood big and bright enough to read on a body 20 m away.
        return {{0.75F, 0.0F, 0.02F, 1.0F}, {0.4F, 0.0F, 0.0F, 0.0F}, 18, 2.4F, 5.0F, 0.13F, 0.05F, 0.5F, false};
    case S::water:
        return {{0.8F, 0.9F, 1.0F, 0.8F}, {0.8F, 0.9F, 1.0F, 0.0F}, 14, 3.0F, 9.0F, 0.08F, 0.04F, 0.6F, false};
    case S::metal:
        return {{1.0F, 0.8F, 0.3F, 1.0F}, {1.0F, 0.4F, 0.0F, 0.0F}, 12, 4.0F, 6.0F, 0.03F, 0.01F, 0.3F, true};
    case S::wood:
        return {{0.45F, 0.3F, 0.15F, 1.0F}, {0.45F, 0.3F, 0.15F, 0.0F}, 8, 2.0F, 7.0F, 0.05F, 0.02F, 0.5F, false};
    case S::other:
        break;
    }
    return {{0.6F, 0.58F, 0.55F, 0.9F}, {0.6F, 0.58F, 0.55F, 0.0F}, 8, 1.5F, 1.0F, 0.08F, 0.2F, 0.7F, false};
}

/// A rotation whose forward is `direction`, with an up that is never parallel to it.
platform::Quat facing(platform::Vec3 direction) {
    // For a direction such as (0, 1, 0), world up would be parallel and leave the rotation
    // undefined, so world forward serves as up instead.
    const platform::Vec3 up = std::abs(direction.y) > 0.99F ? platform::kWorldForward : platform::kWorldUp;
    return platform::lookRotation(direction, up);
}

} // namespace

// Builds ahead of the first effect; the show methods check again, so one requested earlier still
// finds its pool.
void ImpactEffects::start() {
    ensureBuilt();
}

// The container is created without a parent, so it would outlive this object if it were not
// destroyed here.
void ImpactEffects::onDestroy() {
    if (platform::GameObject* c = mContainer.get()) {
        world().destroy(*c);
    }
}

// Builds again if the container has been destroyed; true means the pools can be used.
bool ImpactEffects::ensureBuilt() {
    if (!mContainer.alive()) {
        build();
    }
    return mContainer.alive();
}

// The caller switches the object on: emitters as soon as they are set up, marks and scorches only
// when they are placed.
platform::GameObject& ImpactEffects::makeChild(const char* name, platform::Transform* parent) {
    // Switched off before anything is added, so that each part is set up before its first hook.
    platform::GameObject& go = world().createObject(name, parent);
    go.setActive(false);
    return go;
}

// Can run more than once, so the lists are emptied and their cursors reset. The container and the
// mark home must be set first, because makeMark() and makeBlast() hang their objects under them.
void ImpactEffects::build() {
    platform::World& w = world();
    platform::GameObject& container = w.createObject("Impact effects");
    mContainer = platform::Handle<platform::GameObject>(&container);
    // Marks wait under the scene's pool object, where placed explosives also send theirs.
    ObjectPool* pool = ObjectPool::find(w);
    mMarkHome = platform::Handle<platform::Transform>(pool != nullptr ? &pool->transform() : &container.transform());

    mImpacts.clear();
    // At least one impact emitter is made whatever the setting, whereas zero marks is a valid
    // choice that turns bullet marks off.
    const int impacts = std::clamp(impactEmitterCount, 1, kMaxEffects);
    for (int i = 0; i < impacts; ++i) {
        platform::GameObject& go = makeChild("Impact", &container.transform());
        auto& emitter = go.add<platform::ParticleEmitter>();
        emitter.playOnAwake = false;
        emitter.looping = false;
        emitter.rate = 0.0F;
        emitter.duration = 0.1F;
        emitter.spread = 35.0F;
        // Leaves room for the largest burst in lookOf(), which is 18; raise it if a look needs
        // more.
        emitter.maxParticles = 24;
        go.setActive(true);
        mImpacts.emplace_back(&emitter);
    }
    mNextImpact = 0;

    mMarks.clear();
    const int marks = std::clamp(maxBulletMarks, 0, kMaxEffects);
    for (int i = 0; i < marks; ++i) {
        mMarks.emplace_back(makeMark());
    }
    mNextMark = 0;
    // -1 means that no mark has been placed since the pools were built.
    mLastMark = -1;

    for (Blast& b : mBlasts) {
        makeBlast(b, false);
    }
    for (Blast& b : mPupkinBlasts) {
        makeBlast(b, true);
    }
}

// Returns the mark switched off. Lifetime and fade time are copied now, so a later change to those
// settings reaches only marks made afterwards; the size is read at each placement.
platform::GameObject* ImpactEffects::makeMark() {
    platform::GameObject& go = makeChild("Bullet mark", mMarkHome.get());
    auto& renderer = go.add<platform::MeshRenderer>();
    renderer.mesh = "quad";
    renderer.shadowMode = platform::ShadowMode::off;
    renderer.receiveShadows = false;
    platform::Material material("Unlit/Transparent");
    material.setColor("_Color", platform::Color{0.06F, 0.05F, 0.04F, 0.85F});
    renderer.materials = {material};
    auto& fader = go.add<DecalFader>();
    fader.lifetime = bulletMarkLifetime;
    fader.fadeTime = bulletMarkFadeTime;
    fader.home = mMarkHome;
    fader.markRenderer = platform::Handle<platform::MeshRenderer>(&renderer);
    return &go;
}

// Builds one reusable blast, silent and dark until showBlast() uses it. The pupkin kind is
// smaller, with fewer particles, and leaves no scorch.
void ImpactEffects::makeBlast(Blast& blast, bool pupkin) {
    platform::GameObject& go = makeChild(pupkin ? "Pupkin explosion" : "Explosion", &mContainer->transform());
    auto& emitter = go.add<platform::ParticleEmitter>();
    emitter.playOnAwake = false;
    emitter.looping = false;
    emitter.rate = 0.0F;
    emitter.duration = 0.1F;
    emitter.burst = pupkin ? 30 : 50;
    emitter.speed = pupkin ? 3.5F : 5.0F;
    emitter.spread = 90.0F;
    // Negative gravity makes the fire drift upwards, faster than the smoke with its -0.5.
    emitter.gravity = -1.5F;
    emitter.lifetime = 0.9F;
    emitter.startSize = pupkin ? 0.3F : 0.5F;
    emitter.endSize = pupkin ? 0.9F : 1.6F;
    emitter.startColor = pupkin ? platform::Color{1.0F, 0.45F, 0.05F, 1.0F} : platform::Color{1.0F, 0.6F, 0.2F, 1.0F};
    emitter.endColor = pupkin ? platform::Color{0.2F, 0.6F, 0.1F, 0.0F} : platform::Color{0.3F, 0.3F, 0.3F, 0.0F};
    emitter.additive = true;
    emitter.maxParticles = 64;
    auto& light = go.add<platform::Light>();
    light.lightType = platform::LightType::point;
    light.color = platform::Color{1.0F, 0.6F, 0.25F, 1.0F};
    light.range = 10.0F;
    // Starts dark and disabled; showBlast() lights it and update() fades it out.
    light.intensity = 0.0F;
    light.setEnabled(false);
    auto& audio = go.add<platform::AudioSource>();
    audio.playOnEnable = false;
    audio.clip = pupkin ? pupkinExplosionSound : explosionSound;
    audio.spatialBlend = 1.0F;
    audio.minDistance = 2.0F;
    audio.maxDistance = 200.0F;
    go.setActive(true);
    // Smoke rises slowly from the fire and lingers after it.
    platform::GameObject& smokeObject = makeChild("Smoke", &go.transform());
    // A child of the fire's object, so moving the fire moves the smoke with it.
    auto& smoke = smokeObject.add<platform::ParticleEmitter>();
    smoke.playOnAwake = false;
    smoke.looping = false;
    smoke.rate = 0.0F;
    smoke.duration = 0.3F;
    smoke.burst = pupkin ? 14 : 28;
    smoke.speed = pupkin ? 0.8F : 1.4F;
    smoke.spread = 60.0F;
    smoke.gravity = -0.5F;
    smoke.lifetime = pupkin ? 1.4F : 2.6F;
    smoke.startSize = pupkin ? 0.5F : 0.9F;
    smoke.endSize = pupkin ? 1.4F : 3.2F;
    smoke.startColor = platform::Color{0.22F, 0.2F, 0.18F, 0.75F};
    smoke.endColor = platform::Color{0.45F, 0.45F, 0.45F, 0.0F};
    smoke.additive = false;
    smoke.maxParticles = 32;
    smokeObject.setActive(true);
    // A pupkin blast keeps an empty scorch handle, at which placeScorch() returns.
    if (!pupkin) {
        // The scorch left on the ground, a dark blot that fades like a bullet mark.
        platform::GameObject& scorch = makeChild("Scorch", &mContainer->transform());
        auto& renderer = scorch.add<platform::MeshRenderer>();
        renderer.mesh = "quad";
        renderer.shadowMode = platform::ShadowMode::off;
        renderer.receiveShadows = false;
        // A round blot of soot with a soft, ragged rim (the texture carries the colours).
        platform::Material material("Unlit/Transparent");
        material.setTexture("_MainTex", "scorch");
        material.setColor("_Color", platform::Color{1.0F, 1.0F, 1.0F, 0.9F});
        renderer.materials = {material};
        // A scorch stays under the container instead of being attached to what it lies on, so
        // unlike a bullet mark it is given no home.
        auto& fader = scorch.add<DecalFader>();
        fader.lifetime = scorchLifetime;
        fader.fadeTime = 3.0F;
        fader.markRenderer = platform::Handle<platform::MeshRenderer>(&renderer);
        blast.scorch = platform::Handle<platform::GameObject>(&scorch);
    }
    blast.emitter = platform::Handle<platform::ParticleEmitter>(&emitter);
    blast.smoke = platform::Handle<platform::ParticleEmitter>(&smoke);
    blast.light = platform::Handle<platform::Light>(&light);
    blast.audio = platform::Handle<platform::AudioSource>(&audio);
    blast.timeLeft = 0.0F;
}

// Looks at the object's own tag only; one without any of the four tags counts as other.
ImpactEffects::Surface ImpactEffects::surfaceOf(const platform::GameObject& object) {
    if (object.compareTag("Flesh")) {
        return Surface::flesh;
    }
    if (object.compareTag("Water")) {
        return Surface::water;
    }
    if (object.compareTag("Metal")) {
        return Surface::metal;
    }
    if (object.compareTag("Wood")) {
        return Surface::wood;
    }
    return Surface::other;
}

void ImpactEffects::showImpact(const platform::Collider& collider, platform::Vec3 point, bool npcAttack,
                               bool meleeOrProjectile, platform::Vec3 normal) {
    if (!ensureBuilt() || mImpacts.empty()) {
        return;
    }
    platform::ParticleEmitter* emitter = mImpacts[static_cast<std::size_t>(mNextImpact)].get();
    // The cursor moves on before the null test, so a destroyed emitter costs one impact and does
    // not block the pool.
    mNextImpact = (mNextImpact + 1) % static_cast<int>(mImpacts.size());
    if (emitter == nullptr) {
        return;
    }
    const ImpactLook look = lookOf(surfaceOf(collider.gameObject()));
    emitter->startColor = look.start;
    emitter->endColor = look.end;
    // NPC attacks, melee and projectiles show half the particles, rounded down but at least 1:
    // flesh gives 9 instead of 18.
    emitter->burst = npcAttack || meleeOrProjectile ? std::max(1, look.burst / 2) : look.burst;
    emitter->speed = look.speed;
    emitter->gravity = look.gravity;
    emitter->startSize = look.startSize;
    emitter->endSize = look.endSize;
    emitter->lifetime = look.lifetime;
    emitter->additive = look.additive;
    const platform::Vec3 n = platform::normalizeSafe(normal);
    emitter->transform().setPositionAndRotation(point + n * kImpactOffset, facing(n));
    emitter->play();
}

// Sticks the next mark of the pool to the struck surface. Melee blows, triggers, flesh and water
// get none.
void ImpactEffects::placeBulletMark(const platform::RaycastHit& hit, bool melee) {
    if (melee || hit.collider == nullptr || hit.transform == nullptr || hit.collider->isTrigger()) {
        return;
    }
    const Surface surface = surfaceOf(hit.transform->gameObject());
    // The order matters: ensureBuilt() has to run before mMarks is tested, as the list is empty
    // until then.
    if (surface == Surface::flesh || surface == Surface::water || !ensureBuilt() || mMarks.empty()) {
        return;
    }
    const int index = mNextMark;
    mNextMark = (mNextMark + 1) % static_cast<int>(mMarks.size());
    platform::GameObject* mark = mMarks[static_cast<std::size_t>(index)].get();
    if (mark == nullptr) {
        // It went with an object it was stuck to.
        mark = makeMark();
        mMarks[static_cast<std::size_t>(index)] = platform::Handle<platform::GameObject>(mark);
    }
    // The oldest mark starts over (its fader restarts when it is switched on again).
    mark->setActive(false);
    platform::Transform& t = mark->transform();
    // Parented to the struck object so that the mark moves along with it; the pose set below is in
    // world space.
    t.setParent(hit.transform, true);
    const platform::Vec3 n = platform::normalizeSafe(hit.normal);
    // The quad shows its face towards -Z: turn it so that the face looks out of the surface.
    t.setPositionAndRotation(hit.point + n * kSurfaceOffset, facing(-n));
    const platform::Vec3 parentScale = hit.transform->lossyScale();
    // Cancels the parent's scale so the mark keeps its size in the world: with size 0.1 on a
    // parent scaled by 2, the local scale is 0.05. A parent scale near zero would divide by
    // nothing, so the size is then used as it is.
    const auto share = [this](float s) { return std::abs(s) > 1.0e-6F ? bulletMarkSize / s : bulletMarkSize; };
    t.setLocalScale({share(parentScale.x), share(parentScale.y), share(parentScale.z)});
    mark->setActive(true);
    mLastMark = index;
}

// Null before the first mark, and also when the last one was destroyed along with the object it
// was stuck to.
platform::GameObject* ImpactEffects::lastBulletMark() const {
    return mLastMark < 0 ? nullptr : mMarks[static_cast<std::size_t>(mLastMark)].get();
}

// Serves both kinds of blast: the caller passes the pool and its own cursor, so one kind never
// uses up the other's entries. Light, smoke, sound and scorch are each optional, but without the
// fire's emitter nothing is shown.
void ImpactEffects::showBlast(std::array<Blast, kBlastsPerKind>& blasts, int& next, platform::Vec3 position) {
    if (!ensureBuilt()) {
        return;
    }
    Blast& blast = blasts[static_cast<std::size_t>(next)];
    next = (next + 1) % kBlastsPerKind;
    platform::ParticleEmitter* emitter = blast.emitter.get();
    if (emitter == nullptr) {
        return;
    }
    emitter->transform().setPositionAndRotation(position, facing(platform::kWorldUp));
    emitter->play();
    if (platform::Light* light = blast.light.get()) {
        light->intensity = explosionLightIntensity;
        light->setEnabled(true);
        // Starts the countdown that update() runs; an entry reused while still lit begins again at
        // full brightness.
        blast.timeLeft = explosionLightTime;
    }
    if (platform::ParticleEmitter* smoke = blast.smoke.get()) {
        smoke->play();
    }
    if (platform::AudioSource* audio = blast.audio.get(); audio != nullptr && !audio->clip.empty()) {
        audio->play();
    }
    placeScorch(blast, position);
    shakeCamera(position);
}

void ImpactEffects::placeScorch(Blast& blast, platform::Vec3 position) {
    platform::GameObject* scorch = blast.scorch.get();
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    if (scorch == nullptr || physics == nullptr) {
        return;
    }
    // The ground: the nearest solid surface of the level's layer within 3 m below the blast.
    constexpr float kReach = 3.0F;
    // Starts 0.1 m up so that a blast lying right on the ground still meets it from above. The ray
    // is 3 m long, so it reaches 2.9 m below the blast.
    const platform::Vec3 from = position + platform::kWorldUp * 0.1F;
    physics->raycastAll(from, -platform::kWorldUp, kReach, platform::LayerMask{1U}, platform::QueryTriggers::ignore,
                        mGroundHits);
    for (const platform::RaycastHit& hit : mGroundHits) {
        // Anything with a rigid body is passed over, since it could move away and leave the scorch
        // hanging in the air.
        if (hit.collider == nullptr || hit.collider->attachedRigidbody() != nullptr) {
            continue;
        }
        // Off and on again, so that the fader of a reused scorch restarts.
        scorch->setActive(false);
        const platform::Vec3 n = platform::normalizeSafe(hit.normal);
        platform::Transform& t = scorch->transform();
        // Each blot turned a golden angle further than the last about the ground's normal, so that
        // neighbours never look stamped from one mould.
        mScorchTurn = std::fmod(mScorchTurn + 137.50777F, 360.0F);
        // Lies 0.01 off the surface, twice as far as a bullet mark, so the two do not flicker
        // where they overlap. The turn wraps at 360: 300 becomes about 77.5.
        t.setPositionAndRotation(hit.point + n * (2.0F * kSurfaceOffset),
                                 platform::angleAxis(mScorchTurn, n) * facing(-n));
        t.setLocalScale(platform::Vec3{scorchSize});
        scorch->setActive(true);
        return;
    }
}

void ImpactEffects::shakeCamera(platform::Vec3 position) {
    // The rig is searched for only while the handle is dead, so later blasts reuse it.
    if (!mRig.alive()) {
        const platform::GameObject* camera = world().findWithTag("MainCamera");
        mRig = platform::Handle<PlayerCameraRig>(camera != nullptr ? camera->get<PlayerCameraRig>() : nullptr);
    }
    PlayerCameraRig* rig = mRig.get();
    // A radius of 0 turns the shake off and also keeps the division below from dividing by zero.
    if (rig == nullptr || !(shakeRadius > 0.0F)) {
        return;
    }
    // Falls off linearly: with a radius of 20, a blast 5 m from the rig shakes at 0.75 of the
    // strength, and one at 20 m or more not at all.
    const float near =
        platform::clamp01(1.0F - platform::distance(rig->transform().position(), position) / shakeRadius);
    if (near > 0.0F) {
        rig->shake(shakeStrength * near, shakeTime);
    }
}

void ImpactEffects::showExplosionEffect(platform::Vec3 position) {
    showBlast(mBlasts, mNextBlast, position);
}

void ImpactEffects::showPupkinExplosionEffect(platform::Vec3 position) {
    showBlast(mPupkinBlasts, mNextPupkinBlast, position);
}

void ImpactEffects::update() {
    const float dt = world().clock().deltaTime();
    const auto fade = [this, dt](Blast& blast) {
        if (blast.timeLeft <= 0.0F) {
            return;
        }
        blast.timeLeft -= dt;
        platform::Light* light = blast.light.get();
        if (light == nullptr) {
            return;
        }
        // The light time is tested as well because it can be changed to 0 while a light burns, and
        // the other branch divides by it.
        if (blast.timeLeft <= 0.0F || explosionLightTime <= 0.0F) {
            light->intensity = 0.0F;
            light->setEnabled(false);
        } else {
            // Dims in proportion to the time left: intensity 8 over 0.4 s stands at 2 when 0.1 s
            // remains.
            light->intensity = explosionLightIntensity * blast.timeLeft / explosionLightTime;
        }
    };
    for (Blast& b : mBlasts) {
        fade(b);
    }
    for (Blast& b : mPupkinBlasts) {
        fade(b);
    }
}

// Only chooses a sound; playing it is up to the caller.
const platform::AssetRef* ImpactEffects::fleshImpactSound() {
    return OneShotAudio::pick(world(), fleshImpactSounds);
}

const platform::AssetRef* ImpactEffects::stoneImpactSound() {
    return OneShotAudio::pick(world(), stoneImpactSounds);
}

// Counts attacks rather than just setting the flag, since several may overlap. The count is a
// reflected field, so a negative value is first raised to 0, and the saturating add keeps it from
// overflowing.
void ImpactEffects::beginAttack() {
    finishsoundnumber = platform::addSaturating(std::max(0, finishsoundnumber), 1);
    finishsound = true;
}

// The flag drops only with the last attack: after two begins, the first end leaves the count at 1
// and the flag set. A surplus end stays at 0.
void ImpactEffects::endAttack() {
    finishsoundnumber = std::max(0, finishsoundnumber - 1);
    if (finishsoundnumber <= 0) {
        finishsound = false;
    }
}

// Returns the first problem found, or an empty string. The comparisons on floats are negated so
// that NaN fails them too.
std::string ImpactEffects::validate() const {
    if (impactEmitterCount < 1 || impactEmitterCount > kMaxEffects || maxBulletMarks < 0 ||
        maxBulletMarks > kMaxEffects) {
        return "impactEmitterCount must be from 1 to 512 and maxBulletMarks from 0 to 512";
    }
    if (!(bulletMarkSize > 0.0F) || !(bulletMarkLifetime > 0.0F) || !(bulletMarkFadeTime >= 0.0F) ||
        !(explosionLightTime >= 0.0F)) {
        return "bulletMarkSize and bulletMarkLifetime must be above 0, the fade and light times at least 0";
    }
    if (!(scorchSize > 0.0F) || !(scorchLifetime > 0.0F) || !(shakeStrength >= 0.0F) || !(shakeRadius >= 0.0F) ||
        !(shakeTime >= 0.0F)) {
        return "scorchSize and scorchLifetime must be above 0, the shake's strength, radius and time at least 0";
    }
    return {};
}

// Exposes the settings and the attack counter; pools, cursors and handles are left out, as build()
// creates them at run time.
void ImpactEffects::reflect(platform::TypeBuilder<ImpactEffects>& t) {
    t.field("finishsound", &ImpactEffects::finishsound)
        .field("finishsoundnumber", &ImpactEffects::finishsoundnumber)
        .field("fleshImpactSounds", &ImpactEffects::fleshImpactSounds)
        .field("stoneImpactSounds", &ImpactEffects::stoneImpactSounds)
        .field("explosionSound", &ImpactEffects::explosionSound)
        .field("pupkinExplosionSound", &ImpactEffects::pupkinExplosionSound)
        .field("impactEmitterCount", &ImpactEffects::impactEmitterCount)
        .field("maxBulletMarks", &ImpactEffects::maxBulletMarks)
        .field("bulletMarkSize", &ImpactEffects::bulletMarkSize)
        .field("bulletMarkLifetime", &ImpactEffects::bulletMarkLifetime)
        .field("bulletMarkFadeTime", &ImpactEffects::bulletMarkFadeTime)
        .field("explosionLightIntensity", &ImpactEffects::explosionLightIntensity)
        .field("explosionLightTime", &ImpactEffects::explosionLightTime)
        .field("scorchSize", &ImpactEffects::scorchSize)
        .field("scorchLifetime", &ImpactEffects::scorchLifetime)
        .field("shakeStrength", &ImpactEffects::shakeStrength)
        .field("shakeRadius", &ImpactEffects::shakeRadius)
        .field("shakeTime", &ImpactEffects::shakeTime);
}

} // namespace kit
