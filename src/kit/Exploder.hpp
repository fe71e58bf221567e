#pragma once
// The one explosion every explosive shares (the thrown grenade, the landmine, the game's
// explosive props). explode() shows the ImpactEffects' explosion effect at the object, then
// examines every collider within `radius` on `blastMask`: one shielded from the centre by
// something on `obstructionMask` is left alone; for the others, the Damageable a blow on the
// collider reaches (kit::findDamageable: the player, an NPC or one of its body parts, a prop)
// takes a HitKind::Explosion hit of explosionDamage × (1 − distance ÷ radius) when that is at
// least 1, each receiver once, and their rigid bodies get an explosion impulse of
// blastForce × mass. An explosive is itself a Damageable: each kind says what a hit does to it.

#include "kit/Damageable.hpp"
#include "kit/ImpactEffects.hpp"
#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
class Collider;
class Rigidbody;
} // namespace platform

namespace kit {

class Exploder : public Damageable {
public:
    /// Damage at the centre of the blast.
    float explosionDamage = 200.0F;
    /// Metres.
    float radius = 7.0F;
    /// Impulse factor, times the struck body's mass.
    float blastForce = 15.0F;
    float upwardsModifier = 3.0F;
    platform::LayerMask blastMask = platform::LayerMask::all();
    platform::LayerMask obstructionMask{1U};
    /// The player's effects; found in the scene when not set.
    platform::Handle<ImpactEffects> effects;
    /// Set once this object has gone off (until it is enabled again).
    bool exploded = false;

    void awake() override;

    /// Damage `explosionDamage` would deal at `distance` from the centre.
    float damageAt(float distance) const;
    /// The blast, at the object's position, now.
    void explode();
    /// The blast alone (no effect shown), centred at `centre`; the hits name this object as
    /// their attacker.
    void blast(platform::Vec3 centre);

    std::string validate() const;

protected:
    Exploder() = default;

    template <typename T>
    static void reflectExplosion(platform::TypeBuilder<T>& t) {
        t.field("explosionDamage", &Exploder::explosionDamage)
            .field("radius", &Exploder::radius)
            .field("blastForce", &Exploder::blastForce)
            .field("upwardsModifier", &Exploder::upwardsModifier)
            .field("blastMask", &Exploder::blastMask)
            .field("obstructionMask", &Exploder::obstructionMask)
            .field("effects", &Exploder::effects);
    }

private:
    bool shielded(const platform::PhysicsSystem& physics, const platform::Collider& collider, platform::Vec3 centre);

    // Scratch of one blast, kept so that a blast allocates nothing once they have grown.
    std::vector<platform::Collider*> mOverlaps;
    std::vector<platform::Handle<platform::Collider>> mTargets;
    std::vector<const void*> mDamaged;
    std::vector<platform::RaycastHit> mRayHits;
};

} // namespace kit
