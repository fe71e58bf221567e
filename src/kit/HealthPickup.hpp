#pragma once
// Health, food and drink lying in the level (tagged "Usable"): using one ("PickUpItem", the player
// object as the argument) heals the player's hub by `healAmount` and changes its hunger and thirst
// by `hungerAmount` and `thirstAmount` (negative amounts feed and quench). A pick-up that gives
// nothing to a dead player stays where it is.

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

class HealthPickup final : public platform::Behaviour {
public:
    /// Health given through HealPlayer (0: none).
    float healAmount = 25.0F;
    /// Added to hunger through UpdateHunger (negative: food).
    float hungerAmount = 0.0F;
    /// Added to thirst through UpdateThirst (negative: a drink).
    float thirstAmount = 0.0F;
    bool removeOnUse = true;
    /// The reticle shown while aiming at it.
    platform::AssetRef pickupReticle;

    void awake() override;

    void PickUpItem(platform::Handle<platform::GameObject> player);

    static void reflect(platform::TypeBuilder<HealthPickup>& t);
};

} // namespace kit
