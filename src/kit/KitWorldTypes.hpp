#pragma once

namespace platform {
class TypeRegistry;
}

namespace kit {

/// Registers the kit's world pieces: ObjectPool, ImpactEffects, DecalFader, ShellCasing,
/// ThrownGrenade, Landmine, FallingApple, HealthPickup, FistBlow, PlayerHitbox, EdgeClimbZone,
/// CorpseRemover, FactionRoster, NpcSpawnPoint and PatrolRoute.
void registerKitWorldTypes(platform::TypeRegistry& registry);

} // namespace kit
