/*
 * Applies a pick-up's health, hunger and thirst amounts to the player's hub when the PickUpItem
 * message arrives, then removes the object if it is for single use. The Usable tag is set on
 * waking.
 */
#include "kit/HealthPickup.hpp"

#include "kit/PlayerLink.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace kit {

void HealthPickup::awake() {
    gameObject().setTag("Usable");
}

void HealthPickup::PickUpItem(platform::Handle<platform::GameObject> player) {
    platform::GameObject* object = player.get();
    PlayerLink* hub = object != nullptr ? object->get<PlayerLink>() : nullptr;
    // Without a hub, or while this component is disabled, nothing is given and the object stays.
    if (hub == nullptr || !enabled()) {
        return;
    }
    // An amount of zero skips its hub call altogether.
    if (healAmount != 0.0F) {
        hub->HealPlayer(healAmount, false);
    }
    if (hungerAmount != 0.0F) {
        hub->UpdateHunger(hungerAmount);
    }
    if (thirstAmount != 0.0F) {
        hub->UpdateThirst(thirstAmount);
    }
    if (removeOnUse) {
        world().destroy(gameObject());
    }
}

void HealthPickup::reflect(platform::TypeBuilder<HealthPickup>& t) {
    t.field("healAmount", &HealthPickup::healAmount)
        .field("hungerAmount", &HealthPickup::hungerAmount)
        .field("thirstAmount", &HealthPickup::thirstAmount)
        .field("removeOnUse", &HealthPickup::removeOnUse)
        .field("pickupReticle", &HealthPickup::pickupReticle);
    t.message("PickUpItem", &HealthPickup::PickUpItem);
}

} // namespace kit
