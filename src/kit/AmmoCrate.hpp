#pragma once
// Ammunition lying in the level (tagged "Usable"): using it ("PickUpItem", the player object as
// the argument) refills the matching weapon's reserve, never above its maxAmmo. A crate that
// finds nothing to fill stays where it is.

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

class AmmoCrate final : public platform::Behaviour {
public:
    /// The weapon it fills (0: the weapon in hand).
    int weaponNumber = 0;
    /// Rounds it adds (0: fills the reserve to maxAmmo).
    int ammoAmount = 0;
    bool removeOnUse = true;
    /// The reticle shown while aiming at it.
    platform::AssetRef pickupReticle;

    void awake() override;

    void PickUpItem(platform::Handle<platform::GameObject> player);

    static void reflect(platform::TypeBuilder<AmmoCrate>& t);
    std::string validate() const;
};

} // namespace kit
