/*
 * Enters the projectile component in the type registry under the string "ArrowObject".
 */
#include "projectiles/ProjectileTypes.hpp"

#include "platform/data/Reflect.hpp"
#include "projectiles/ArrowObject.hpp"

namespace game {

void registerProjectileTypes(platform::TypeRegistry& registry) {
    platform::registerType<ArrowObject>(registry, "ArrowObject");
}

} // namespace game
