#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// Registers the NPC components: AI, CharacterDamage, LocationDamage and NPCAttack.
void registerNpcTypes(platform::TypeRegistry& registry);

} // namespace game
