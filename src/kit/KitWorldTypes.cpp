/*
 * Enters the kit's world components, from pooled effects to pickups and NPC spawning, in the
 * caller's type registry. Registration works on types and needs no world or live object.
 */
#include "kit/KitWorldTypes.hpp"

#include "kit/CorpseRemover.hpp"
#include "kit/DecalFader.hpp"
#include "kit/EdgeClimbZone.hpp"
#include "kit/FactionRoster.hpp"
#include "kit/FallingApple.hpp"
#include "kit/FistBlow.hpp"
#include "kit/HealthPickup.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/Landmine.hpp"
#include "kit/NpcSpawnPoint.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/PatrolRoute.hpp"
#include "kit/PlayerHitbox.hpp"
#include "kit/ShellCasing.hpp"
#include "kit/ThrownGrenade.hpp"
#include "platform/data/Reflect.hpp"

namespace kit {

// Each line pairs a class with a name literal, and here the two are spelled the same. Keep a
// literal unchanged when renaming its class if stored data refers to the old name. A copied line
// needs both halves changed, since the compiler accepts a class paired with another one's name.
void registerKitWorldTypes(platform::TypeRegistry& registry) {
    platform::registerType<ObjectPool>(registry, "ObjectPool");
    platform::registerType<ImpactEffects>(registry, "ImpactEffects");
    platform::registerType<DecalFader>(registry, "DecalFader");
    platform::registerType<ShellCasing>(registry, "ShellCasing");
    platform::registerType<ThrownGrenade>(registry, "ThrownGrenade");
    platform::registerType<Landmine>(registry, "Landmine");
    platform::registerType<FallingApple>(registry, "FallingApple");
    platform::registerType<HealthPickup>(registry, "HealthPickup");
    platform::registerType<FistBlow>(registry, "FistBlow");
    platform::registerType<PlayerHitbox>(registry, "PlayerHitbox");
    platform::registerType<EdgeClimbZone>(registry, "EdgeClimbZone");
    platform::registerType<CorpseRemover>(registry, "CorpseRemover");
    platform::registerType<FactionRoster>(registry, "FactionRoster");
    platform::registerType<NpcSpawnPoint>(registry, "NpcSpawnPoint");
    platform::registerType<PatrolRoute>(registry, "PatrolRoute");
}

} // namespace kit
