#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// The player's physical projectiles: arrows, thrown knives and thrown pupkin weapons.
void registerProjectileTypes(platform::TypeRegistry& registry);

} // namespace game
