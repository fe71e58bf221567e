/*
 * Refills the reserve of one weapon when a player object is handed to PickUpItem, which is also
 * registered as a message. The checks come first, so a refused pickup changes neither the weapon
 * nor the crate.
 */
#include "kit/AmmoCrate.hpp"

#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"
#include "kit/WeaponPickupItem.hpp"

#include "platform/core/Saturate.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace kit {

void AmmoCrate::awake() {
    gameObject().setTag("Usable");
}

void AmmoCrate::PickUpItem(platform::Handle<platform::GameObject> player) {
    // A disabled crate (an arrow still in flight) cannot be taken.
    WeaponInventory* inventory = inventoryOf(player.get());
    if (inventory == nullptr || !enabled()) {
        return;
    }
    WeaponLink* w = weaponNumber == 0 ? inventory->currentWeapon() : inventory->weapon(weaponNumber);
    // A weapon the player does not own, an unarmed slot or a full reserve leaves the crate unused.
    if (w == nullptr || !w->haveWeapon || w->unarmed || w->ammo >= w->maxAmmo) {
        return;
    }
    // A reserve of 50 with a maxAmmo of 60 and an ammoAmount of 30 ends at 60. A negative reserve
    // counts as 0, and the saturating sum keeps a huge ammoAmount from overflowing before the cap
    // applies.
    w->ammo =
        ammoAmount > 0 ? std::min(w->maxAmmo, platform::addSaturating(std::max(w->ammo, 0), ammoAmount)) : w->maxAmmo;
    if (removeOnUse) {
        world().destroy(gameObject());
    }
}

void AmmoCrate::reflect(platform::TypeBuilder<AmmoCrate>& t) {
    t.field("weaponNumber", &AmmoCrate::weaponNumber)
        .field("ammoAmount", &AmmoCrate::ammoAmount)
        .field("removeOnUse", &AmmoCrate::removeOnUse)
        .field("pickupReticle", &AmmoCrate::pickupReticle);
    t.message("PickUpItem", &AmmoCrate::PickUpItem);
}

std::string AmmoCrate::validate() const {
    if (weaponNumber < 0) {
        return fmt::format("weaponNumber: expected 0 (the weapon in hand) or a weapon number, got {}", weaponNumber);
    }
    if (ammoAmount < 0) {
        return fmt::format("ammoAmount: expected 0 (fill up) or more rounds, got {}", ammoAmount);
    }
    return {};
}

} // namespace kit
