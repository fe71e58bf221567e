#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// Registers the player's weapon component, WeaponBehavior.
void registerWeaponTypes(platform::TypeRegistry& registry);

} // namespace game
