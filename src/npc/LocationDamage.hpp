#pragma once
// A body part of an NPC (head, chest, limbs): passes every hit on unchanged to its NPC's
// CharacterDamage with its own rigid body, stops living NPCs from bumping into the parts of dead
// ones, and gives the unhurtable scripted character (`tarvik`) his stagger and scream. The parts
// together are the NPC's trigger volume: what touches one (the player's pee) reaches its AI.

#include "kit/Damageable.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

namespace platform {
class GameObject;
class Collider;
class Rigidbody;
class Transform;
struct Collision;
} // namespace platform

namespace game {

class AI;

class LocationDamage : public kit::Damageable {
public:
    platform::Handle<AI> AIComponent;
    float damageForce = 2.75F;
    platform::Handle<platform::GameObject> scream;
    bool screamState = false;
    bool tarvik = false;
    platform::Handle<platform::Transform> myTransform;
    platform::Handle<platform::Rigidbody> thisRigidBody;

    void ApplyDamage(float damage, platform::Vec3 attackDir, platform::Vec3 attackerPos, platform::Transform* attacker,
                     bool isPlayer, bool isExplosion);
    /// The scripted character's reaction instead of damage.
    void hittarvik();
    void takeDamage(const kit::Hit& hit) override;

    void onEnable() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    /// Passes a trigger touching the part to the NPC's AI (whose body the part is).
    void onTriggerEnter(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<LocationDamage>& t);

private:
    platform::Routine enablecollider();
};

} // namespace game
