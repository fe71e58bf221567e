/*
 * Enters four weapon component types in the registry, each under the text name by which it is
 * known there; ScopeView is registered along with the others.
 */
#include "weapons/WeaponTypes.hpp"

#include "weapons/BulletTracer.hpp"
#include "weapons/RocketBlast.hpp"
#include "weapons/ScopeView.hpp"
#include "weapons/WeaponBehavior.hpp"

#include "platform/data/Reflect.hpp"

namespace game {

void registerWeaponTypes(platform::TypeRegistry& registry) {
    platform::registerType<WeaponBehavior>(registry, "WeaponBehavior");
    platform::registerType<RocketBlast>(registry, "RocketBlast");
    platform::registerType<BulletTracer>(registry, "BulletTracer");
    platform::registerType<ScopeView>(registry, "ScopeView");
}

} // namespace game
