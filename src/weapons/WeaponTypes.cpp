#include "weapons/WeaponTypes.hpp"

#include "weapons/WeaponBehavior.hpp"

#include "platform/data/Reflect.hpp"

namespace game {

void registerWeaponTypes(platform::TypeRegistry& registry) {
    platform::registerType<WeaponBehavior>(registry, "WeaponBehavior");
}

} // namespace game
