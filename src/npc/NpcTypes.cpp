/*
 * Enters the four NPC component classes in the type registry, each under a name spelled like its
 * class, so that they can be known by name.
 */
#include "npc/NpcTypes.hpp"

#include "npc/AI.hpp"
#include "npc/CharacterDamage.hpp"
#include "npc/LocationDamage.hpp"
#include "npc/NPCAttack.hpp"

#include "platform/data/Reflect.hpp"

namespace game {

void registerNpcTypes(platform::TypeRegistry& registry) {
    platform::registerType<AI>(registry, "AI");
    platform::registerType<CharacterDamage>(registry, "CharacterDamage");
    platform::registerType<LocationDamage>(registry, "LocationDamage");
    platform::registerType<NPCAttack>(registry, "NPCAttack");
}

} // namespace game
