#pragma once

namespace platform {
class TypeRegistry;
}

namespace kit {

/// Registers the weapon rig and the head-up display: WeaponInventory, AimZoom, WeaponMount,
/// WeaponSway, the read-outs, InGameMenu, ScreenFader, PainOverlay, WeaponPickupItem, AmmoCrate,
/// PlaceholderWeapon and PlaceholderPlayer.
void registerKitWeaponTypes(platform::TypeRegistry& registry);

} // namespace kit
