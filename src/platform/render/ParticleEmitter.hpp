#pragma once

#include "platform/core/Random.hpp"
#include "platform/render/Renderers.hpp"

#include <vector>

namespace platform {

/// Particles emitted from the object's position along its forward, simulated in scaled time
/// (frozen while paused) and drawn as billboards.
class ParticleEmitter final : public RenderComponent {
public:
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    bool playOnAwake = true;
    bool looping = true;
    /// Particles per second while emitting.
    float rate = 20.0f;
    /// Particles emitted at once when played.
    int burst = 0;
    float startDelay = 0.0f;
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 0.2f;
    float endSize = 0.2f;
    float lifetime = 1.0f;
    float speed = 2.0f;
    /// Half-angle of the emission cone, degrees.
    float spread = 15.0f;
    float gravity = 0.0f;
    /// Duration of one cycle when not looping.
    float duration = 1.0f;
    int maxParticles = 200;
    std::string texture = "white";
    bool additive = true;

    void play();
    void stop();
    void setEmitting(bool emitting);
    bool emitting() const { return mEmitting; }
    void setEmissionRate(float particlesPerSecond) { rate = particlesPerSecond; }
    void setStartDelay(float seconds) { startDelay = seconds; }
    bool isAlive() const { return mEmitting || mCount > 0; }
    int particleCount() const { return mCount; }
    const std::vector<Particle>& particles() const { return mParticles; }

    void awake() override;
    void onEnable() override;
    /// Advances the simulation by dt scaled seconds (called by the render system).
    void simulate(float dt);

    static void reflect(TypeBuilder<ParticleEmitter>& t);

private:
    void emitOne();

    std::vector<Particle> mParticles;
    int mCount = 0;
    bool mEmitting = false;
    float mDelayLeft = 0.0f;
    float mEmitDebt = 0.0f;
    float mCycleTime = 0.0f;
    Random mRandom;
};

} // namespace platform
