/*
 * Registers the exploding and the shattering props with the type registry, together with the piece
 * and pool types that the shatter effect works with. Each text name is spelled the same as its
 * class.
 */
#include "destructibles/DestructibleTypes.hpp"

#include "destructibles/BreakableObject.hpp"
#include "destructibles/ExplosiveObject.hpp"
#include "destructibles/MeshShatter.hpp"
#include "destructibles/ShatterPool.hpp"
#include "platform/data/Reflect.hpp"

namespace game {

void registerDestructibleTypes(platform::TypeRegistry& registry) {
    platform::registerType<ExplosiveObject>(registry, "ExplosiveObject");
    platform::registerType<BreakableObject>(registry, "BreakableObject");
    platform::registerType<MeshShatter>(registry, "MeshShatter");
    platform::registerType<ShatterPiece>(registry, "ShatterPiece");
    platform::registerType<ShatterPool>(registry, "ShatterPool");
}

} // namespace game
