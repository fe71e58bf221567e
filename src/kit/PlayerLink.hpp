#pragma once
// What the kit calls on the player's hub component. The game's player component derives from
// this; the kit's tests use a small stand-in.

namespace platform {
class GameObject;
}

namespace kit {

class WeaponLink;

class PlayerLink {
public:
    virtual ~PlayerLink() = default;

    /// Damage from the kit itself (falls, drowning, instant-death volumes): no attacker, not melee.
    virtual void ApplyDamage(float damage, platform::GameObject* attacker, bool isMelee) = 0;
    virtual void HealPlayer(float amount, bool isHungryThirsty) = 0;
    virtual void UpdateHunger(float amount) = 0;
    virtual void UpdateThirst(float amount) = 0;
    /// The in-game menu's restart button; reloading the scene is the menu's own job after it.
    virtual void RestartMap() = 0;
    /// Called after a kit receiver (landmine, falling apple) took a hit from the player.
    virtual void UpdateHitTime() = 0;
    /// Set by the WeaponInventory when a weapon is selected (null for none).
    virtual void setCurrentWeapon(WeaponLink* weapon) = 0;

    /// Aiming down the sights (or raising a shield): written by the hub, read by the AimZoom.
    bool zoomed = false;
};

} // namespace kit
