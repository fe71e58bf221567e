#pragma once
// The hit object of a punch or a kick: a child of the player's body that the hub activates for
// the blow. When its object becomes active it strikes every Damageable within `radius` once (a
// melee Hit from the player), pushes loose rigid bodies, and after `activeTime` deactivates
// itself and ends the attack on the rig's ImpactEffects, which releases the busy flag that the
// punch set. Deactivated early (the player died, the level ended), it still ends the attack.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class Collider;
} // namespace platform

namespace kit {

class Damageable;
class ImpactEffects;

class FistBlow final : public platform::Behaviour {
public:
    float damage = 20.0F;
    /// Reach of the blow around the object (m).
    float radius = 0.6F;
    /// Speed change given to a struck loose rigid body (m/s, away from the player).
    float force = 4.0F;
    /// Seconds from the blow until the object deactivates and the attack ends.
    float activeTime = 0.75F;
    /// What the blow reaches: not the player's own layers 11 and 20.
    platform::LayerMask hitMask{~((1U << 11) | (1U << 20))};
    /// The attack-busy flag's holder (found on the main camera rig's weapon object when not set).
    platform::Handle<ImpactEffects> effects;

    void onEnable() override;
    void onDisable() override;

    static void reflect(platform::TypeBuilder<FistBlow>& t);
    std::string validate() const;

private:
    void strike();
    void endAttack();
    platform::Routine finish();

    std::vector<platform::Collider*> mOverlaps;
    std::vector<platform::Handle<platform::Collider>> mTargets;
    std::vector<const void*> mStruck;
    bool mAttackOpen = false;
};

} // namespace kit
