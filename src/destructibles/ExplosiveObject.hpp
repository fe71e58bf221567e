#pragma once
// Everything that blows up: barrels and other props shot until they go off, the player's fist and
// kick hit objects (they go off as soon as they are switched on) and the football, live for 2 s
// after a kick. A trigger waits `damageDelay`, then the kit's blast hurts and pushes what is within
// `radius` and not shielded; explosives in range take that damage too, so explosions run in
// chains, one `damageDelay` per step. A body part of an NPC takes a flat 100 (its own receiver
// applies it).

#include "kit/Exploder.hpp"
#include "kit/ImpactEffects.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Collider;
class MeshRenderer;
class Transform;
} // namespace platform

namespace kit {
class ObjectPool;
}

namespace game {

class ExplosiveObject : public kit::Exploder {
public:
    // explosionDamage (200), radius (7), blastForce (15), blastMask, obstructionMask and the
    // effects component (`WeaponEffectsComponent`) are the kit explosion's fields.

    /// Damage still needed to set the object off.
    float hitPoints = 100.0F;
    /// hitPoints at start, restored by a reset.
    float initialHitPoints = 100.0F;
    /// Seconds between the trigger and the blast.
    float damageDelay = 0.2F;
    /// Damage the last blast dealt at its centre (each receiver takes its share by distance).
    float explosionDamageAmt = 0.0F;
    /// Set off by damage already.
    bool detonated = false;
    /// The explosion sound has started.
    bool audioPlayed = false;
    /// The ObjectPool slot the object came from; 0 for an object placed in the level.
    int objectPoolIndex = 0;
    /// The explosion of the player's fist and kick: shows the pupkin explosion effect.
    bool pupkinweapon = false;
    /// Goes off on being switched on, shows no effect of its own unless `pupkinweapon`, and is
    /// switched off 0.75 s after the blast.
    bool detonatebool = false;
    /// The object is the football.
    bool soccerball = false;
    /// The football is live: it goes off when it touches an NPC or a breakable.
    bool activesoccer = false;
    /// A second mesh on the first child is hidden and shown with the main one.
    bool tetin = false;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onTriggerEnter(platform::Collider& other) override;

    /// The damage receiver: player weapons, arrows, NPC attacks and other explosions.
    void ApplyDamage(float damage);
    void takeDamage(const kit::Hit& hit) override { ApplyDamage(hit.amount); }
    /// Starts the explosion unless one is already waiting for its blast.
    void Detonate();
    /// The object intact again, for reuse.
    void ResetExplosiveObject();
    /// An explosion is waiting for its blast.
    bool pending() const { return mPending; }

    std::string validate() const;
    static void reflect(platform::TypeBuilder<ExplosiveObject>& t);

private:
    platform::Routine detonateRoutine();
    platform::Routine delaysoccerball();
    platform::Routine DetectDestroyed();
    platform::Routine delayhitpupkin();
    void showMeshes(bool shown);
    void playSound();
    kit::ImpactEffects* effectsComponent();

    platform::Handle<platform::AudioSource> aSource;
    /// With `tetin`: the renderers under the first child, found before the first frame.
    std::vector<platform::Handle<platform::MeshRenderer>> mSecondMeshes;
    platform::Handle<kit::ObjectPool> mPool;
    bool mPending = false;
};

} // namespace game
