#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// Registers the player's weapon component, WeaponBehavior, the launcher's RocketBlast
/// and the guns' BulletTracer.
void registerWeaponTypes(platform::TypeRegistry& registry);

} // namespace game
