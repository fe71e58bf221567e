#pragma once
// A weapon lying in the level (tagged "Usable"): using it ("PickUpItem", the player object as the
// argument) gives the weapon of its number through the player's WeaponInventory, swapping out the
// weapon in hand when the inventory is full. Taking a weapon already carried only adds its
// ammunition, if it brings any.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
} // namespace platform

namespace kit {

class WeaponInventory;

/// The WeaponInventory of the player object `player` (below it, else the scene's), or null.
WeaponInventory* inventoryOf(platform::GameObject* player);

class WeaponPickupItem final : public platform::Behaviour {
public:
    /// The weapon's number in the WeaponInventory's order list.
    int weaponNumber = 0;
    /// The pick-up disappears when taken; off, it stays (a stand that hands out the weapon).
    bool removeOnUse = true;
    /// The reticle shown while aiming at it.
    platform::AssetRef pickupReticle;
    /// Rounds added when the weapon is carried already (0: none, and the pick-up stays).
    int ammoAmount = 0;
    /// Seconds until the pick-up removes itself (0: it stays).
    float removeTime = 0.0F;

    void awake() override;
    void start() override;

    /// The player's use action.
    void PickUpItem(platform::Handle<platform::GameObject> player);
    /// Removes the pick-up after `seconds` of game time.
    void removeAfter(float seconds);

    static void reflect(platform::TypeBuilder<WeaponPickupItem>& t);
    std::string validate() const;
};

} // namespace kit
