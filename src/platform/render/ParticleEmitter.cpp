/*
 * Emits billboard particles in a cone and moves them in a fixed pool whose first mCount entries
 * are the live ones. awake() sizes the pool and so must run before the first emission; play()
 * starts a cycle, and simulate() ages and moves particles, then emits new ones. stop() ends only
 * emission: live particles run out their lifetime.
 */
#include "platform/render/ParticleEmitter.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void ParticleEmitter::awake() {
    // Particles draw from their own generator: visual effects never shift the game's sequence.
    const Transform& t = transform();
    // The seed mixes name and x in thousandths, so two emitters named alike at x 1.5 and 2 differ
    // (1500 and 2000). abs is needed because converting a negative float to an unsigned type is
    // undefined.
    mRandom.reseed(static_cast<std::uint64_t>(std::hash<std::string>{}(gameObject().name())) ^
                   static_cast<std::uint64_t>(std::abs(t.position().x * 1000.0f)));
    mParticles.assign(static_cast<std::size_t>(std::clamp(maxParticles, 0, 100000)), Particle{});
}

void ParticleEmitter::onEnable() {
    RenderComponent::onEnable();
    if (playOnAwake) {
        play();
    }
}

void ParticleEmitter::play() {
    mEmitting = true;
    mDelayLeft = startDelay;
    mCycleTime = 0.0f;
    mEmitDebt = 0.0f;
    // With a delay, the burst is left to simulate().
    if (startDelay <= 0.0f) {
        for (int i = 0; i < burst; ++i) {
            emitOne();
        }
    }
}

void ParticleEmitter::stop() {
    mEmitting = false;
}

void ParticleEmitter::setEmitting(bool emitting) {
    // Only a change from off to on plays, so calling this each frame does not repeat the burst.
    if (emitting && !mEmitting) {
        play();
    } else if (!emitting) {
        stop();
    }
}

void ParticleEmitter::emitOne() {
    // A full pool drops the particle.
    if (mCount >= static_cast<int>(mParticles.size())) {
        return;
    }
    const Transform& t = transform();
    const float yaw = mRandom.angle360();
    const float tilt = glm::radians(mRandom.rangeClosed(0.0f, spread));
    // A unit vector about +z, so tilt 0 is straight ahead and `speed` is the exact starting speed.
    const Vec3 local{std::sin(tilt) * std::cos(glm::radians(yaw)), std::sin(tilt) * std::sin(glm::radians(yaw)),
                     std::cos(tilt)};
    Particle& p = mParticles[static_cast<std::size_t>(mCount++)];
    p.position = t.position();
    p.velocity = t.rotation() * local * speed;
    p.age = 0.0f;
    p.lifetime = std::max(0.01f, lifetime);
}

void ParticleEmitter::simulate(float dt) {
    // Live particles age and move; dead ones are replaced by the last live one (order is not kept).
    for (int i = 0; i < mCount;) {
        Particle& p = mParticles[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // `i` stays put, so the particle moved in is aged in this same step.
            p = mParticles[static_cast<std::size_t>(--mCount)];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!mEmitting) {
        return;
    }
    if (mDelayLeft > 0.0f) {
        mDelayLeft -= dt;
        if (mDelayLeft > 0.0f) {
            return;
        }
        for (int i = 0; i < burst; ++i) {
            emitOne();
        }
        // The time past the delay's end still emits: 0.05 left and a dt of 0.08 leave 0.03.
        dt = -mDelayLeft;
        mDelayLeft = 0.0f;
    }
    // Fractions carry over: rate 20 at dt 0.016 adds 0.32, so the fourth step reaches 1.28, emits
    // one and keeps 0.28.
    mEmitDebt += std::max(0.0f, rate) * dt;
    while (mEmitDebt >= 1.0f) {
        emitOne();
        mEmitDebt -= 1.0f;
    }
    mCycleTime += dt;
    if (!looping && mCycleTime >= duration) {
        mEmitting = false;
    }
}

void ParticleEmitter::reflect(TypeBuilder<ParticleEmitter>& t) {
    t.field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("looping", &ParticleEmitter::looping)
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("startDelay", &ParticleEmitter::startDelay)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("gravity", &ParticleEmitter::gravity)
        .field("duration", &ParticleEmitter::duration)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("texture", &ParticleEmitter::texture)
        .field("additive", &ParticleEmitter::additive);
}

} // namespace platform
