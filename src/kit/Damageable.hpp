#pragma once
// The one damage contract between whatever deals damage and whatever takes it. The player's hub,
// NPC damage, body parts, breakables, explosives, landmines and falling apples are Damageables;
// weapons, projectiles, kicks and explosions build a kit::Hit and call kit::deliverHit, never a
// chain of tests over receiver types.
//
// A receiver whose game operations carry their own names (ApplyDamage, HitObject, ...) keeps
// them and calls them from takeDamage, so both entry points share one arithmetic.

#include "kit/Hit.hpp"
#include "platform/scene/Behaviour.hpp"

namespace platform {
class GameObject;
}

namespace kit {

class Damageable : public platform::Behaviour {
public:
    virtual void takeDamage(const Hit& hit) = 0;

protected:
    Damageable() = default;
};

/// The receiver a blow on `object` reaches: the first enabled Damageable on the object, else on
/// its nearest ancestor that has one (a collider on a child of the receiver). Null when none.
Damageable* findDamageable(const platform::GameObject& object);

/// The one entry point: gives `hit` to findDamageable(object); false when none took it.
bool deliverHit(platform::GameObject& object, const Hit& hit);

} // namespace kit
