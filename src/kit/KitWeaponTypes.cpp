/*
 * Enters the weapon and head-up display components in the caller's type registry. It keeps no
 * state of its own: the effect lies in the registry passed in, and no component object is created
 * here.
 */
#include "kit/KitWeaponTypes.hpp"

#include "kit/AimZoom.hpp"
#include "kit/AmmoCrate.hpp"
#include "kit/AmmoReadout.hpp"
#include "kit/HealthReadout.hpp"
#include "kit/HungerReadout.hpp"
#include "kit/InGameMenu.hpp"
#include "kit/PainOverlay.hpp"
#include "kit/PlaceholderPlayer.hpp"
#include "kit/PlaceholderWeapon.hpp"
#include "kit/ScreenFader.hpp"
#include "kit/ThirstReadout.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponMount.hpp"
#include "kit/WeaponPickupItem.hpp"
#include "kit/WeaponSway.hpp"

#include "platform/data/Reflect.hpp"

namespace kit {

// registerType is instantiated with the class itself, so a new component needs its header included
// above as well as a line here. The compiler does not compare the string with the class name, so a
// misspelt literal still builds and registers the type under the wrong name.
void registerKitWeaponTypes(platform::TypeRegistry& registry) {
    platform::registerType<WeaponInventory>(registry, "WeaponInventory");
    platform::registerType<AimZoom>(registry, "AimZoom");
    platform::registerType<WeaponMount>(registry, "WeaponMount");
    platform::registerType<WeaponSway>(registry, "WeaponSway");
    platform::registerType<AmmoReadout>(registry, "AmmoReadout");
    platform::registerType<HealthReadout>(registry, "HealthReadout");
    platform::registerType<HungerReadout>(registry, "HungerReadout");
    platform::registerType<ThirstReadout>(registry, "ThirstReadout");
    platform::registerType<InGameMenu>(registry, "InGameMenu");
    platform::registerType<ScreenFader>(registry, "ScreenFader");
    platform::registerType<PainOverlay>(registry, "PainOverlay");
    platform::registerType<WeaponPickupItem>(registry, "WeaponPickupItem");
    platform::registerType<AmmoCrate>(registry, "AmmoCrate");
    platform::registerType<PlaceholderWeapon>(registry, "PlaceholderWeapon");
    platform::registerType<PlaceholderPlayer>(registry, "PlaceholderPlayer");
}

} // namespace kit
