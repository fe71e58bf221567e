/*
 * Turns the player's use action into a weapon, or into ammunition for one already carried. The
 * action arrives as the PickUpItem message, goes through inventoryOf to an inventory, and acts on
 * the WeaponLink found there under weaponNumber. The object is destroyed after a successful taking
 * if removeOnUse is set, or when removeTime runs out.
 */
#include "kit/WeaponPickupItem.hpp"

#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"

#include "platform/core/Saturate.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace kit {

WeaponInventory* inventoryOf(platform::GameObject* player) {
    if (player != nullptr) {
        if (auto* inventory = player->getInChildren<WeaponInventory>(true)) {
            return inventory;
        }
        return player->world().findObjectOfType<WeaponInventory>();
    }
    return nullptr;
}

void WeaponPickupItem::awake() {
    gameObject().setTag("Usable");
}

void WeaponPickupItem::start() {
    if (removeTime > 0.0F) {
        removeAfter(removeTime);
    }
}

void WeaponPickupItem::removeAfter(float seconds) {
    // A negative delay counts as 0.
    world().destroy(gameObject(), std::max(seconds, 0.0F));
}

void WeaponPickupItem::PickUpItem(platform::Handle<platform::GameObject> player) {
    WeaponInventory* inventory = inventoryOf(player.get());
    // A disabled pick-up refuses the action, so the object can be on show before it may be taken.
    if (inventory == nullptr || !enabled()) {
        return;
    }
    WeaponLink* w = inventory->weapon(weaponNumber);
    if (w == nullptr) {
        return;
    }
    bool taken = false;
    if (!w->haveWeapon) {
        taken = inventory->give(weaponNumber);
    } else if (ammoAmount > 0 && w->ammo < w->maxAmmo) {
        // The saturating sum keeps a huge ammoAmount from overflowing before the cap applies. 95
        // rounds plus 10 with a maxAmmo of 100 ends at 100, and the surplus is lost.
        w->ammo = std::min(w->maxAmmo, platform::addSaturating(w->ammo, ammoAmount));
        taken = true;
    }
    // Full ammunition, or a give that returns false, leaves taken false and the pick-up in place.
    if (taken && removeOnUse) {
        world().destroy(gameObject());
    }
}

void WeaponPickupItem::reflect(platform::TypeBuilder<WeaponPickupItem>& t) {
    t.field("weaponNumber", &WeaponPickupItem::weaponNumber)
        .field("removeOnUse", &WeaponPickupItem::removeOnUse)
        .field("pickupReticle", &WeaponPickupItem::pickupReticle)
        .field("ammoAmount", &WeaponPickupItem::ammoAmount)
        .field("removeTime", &WeaponPickupItem::removeTime);
    t.message("PickUpItem", &WeaponPickupItem::PickUpItem);
}

std::string WeaponPickupItem::validate() const {
    if (weaponNumber < 0) {
        return fmt::format("weaponNumber: expected a weapon number of 0 or more, got {}", weaponNumber);
    }
    if (ammoAmount < 0) {
        return fmt::format("ammoAmount: expected 0 or more rounds, got {}", ammoAmount);
    }
    return {};
}

} // namespace kit
