#pragma once
// A prop that shatters at the first real hit (crates, bottles, furniture parts): at 1 point of
// damage in total it emits its particles, plays its sound, sends "Explode" to itself and its
// children (the shatter effect answers), plays the player's destroy sound, pays 50, 100 or 150
// gold in the gold-reward mode and is destroyed. Vorna's blows break it as hers, which only
// changes the pop-up that shows the reward.

#include "kit/Damageable.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Handle.hpp"

#include <cstdint>
#include <string>

namespace platform {
class ParticleEmitter;
}

namespace game {

class FPSPlayer;
class ShatterPool;

class BreakableObject : public kit::Damageable {
public:
    /// The rewards a break draws from, equally likely.
    static constexpr std::int32_t kRewards[3] = {50, 100, 150};

    /// Damage still needed to break the prop: 1 once the prop has woken, whatever the level said.
    float hitPoints = 150.0F;
    /// The prop has broken.
    bool broken = false;
    /// The prop belongs to a robot: breaking it pays nothing.
    bool robot = false;
    /// The prop's own particles (its dust), emitting when it breaks; found before the first frame.
    platform::Handle<platform::ParticleEmitter> breakParticles;

    void awake() override;
    void start() override;

    void ApplyDamage(float damage, bool isvorna);
    /// Vorna's melee blows are hers; every other hit (the player's weapons, arrows, blasts) is
    /// the player's.
    void takeDamage(const kit::Hit& hit) override;
    void StartExplosion();
    void StartExplosionVorna();

    static void reflect(platform::TypeBuilder<BreakableObject>& t);

private:
    void breakProp(bool byVorna);
    FPSPlayer* player();
    ShatterPool& pool();

    platform::Handle<FPSPlayer> mPlayer;
    platform::Handle<ShatterPool> mPool;
};

} // namespace game
