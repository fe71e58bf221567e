#pragma once
// What the kit calls on the player's hub component. The game's player component derives from
// this behaviour; the kit's PlaceholderPlayer and its tests use small stand-ins. Kit pieces find
// the hub once (on the object tagged "Player", or above themselves) and keep a
// platform::Handle<PlayerLink>, so a destroyed hub reads as gone.

#include "kit/Damageable.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
class GameObject;
}

namespace kit {

class WeaponLink;

class PlayerLink : public Damageable {
public:
    /// Damage with its attacker (null for none: falls, drowning, blasts, instant-death volumes);
    /// an attacker makes the blow blockable, `isMelee` marks a melee attack.
    virtual void ApplyDamage(float damage, platform::GameObject* attacker, bool isMelee) = 0;
    virtual void HealPlayer(float amount, bool isHungryThirsty) = 0;
    virtual void UpdateHunger(float amount) = 0;
    virtual void UpdateThirst(float amount) = 0;
    /// The in-game menu's restart button; reloading the scene is the menu's own job after it.
    virtual void RestartMap() = 0;
    /// Called after a kit receiver (landmine, falling apple) took a hit from the player.
    virtual void UpdateHitTime() = 0;
    /// Set by the WeaponInventory when a weapon is selected (empty for none).
    virtual void setCurrentWeapon(platform::Handle<WeaponLink> weapon) = 0;

    /// A hit reaches the hub as ApplyDamage: blasts, falls and fire have no attacker to block
    /// against; only melee counts as melee.
    void takeDamage(const Hit& hit) override {
        const bool blockable =
            hit.kind == HitKind::Bullet || hit.kind == HitKind::Melee || hit.kind == HitKind::Projectile;
        ApplyDamage(hit.amount, blockable ? hit.attacker.get() : nullptr, hit.kind == HitKind::Melee);
    }

    /// Aiming down the sights (or raising a shield): written by the hub, read by the AimZoom.
    bool zoomed = false;

protected:
    PlayerLink() = default;
};

} // namespace kit
