#pragma once
// A spawn point of NPCs. While it is not paused and has NPCs left to spawn (or spawns without a
// limit), it waits `spawnDelay` seconds, creates one of its NPC templates (chosen with the
// world's generator) at its own position and rotation, and puts it into play: the new NPC's AI
// gets this spawner, the route and first waypoint, `spawned` set, watch and walking cleared (and
// `huntPlayer` when the spawner hunts) before it first wakes, so its own delayed spawn never
// starts and `SpawnNPC` runs exactly once, called from here.
//
// The wave set-up writes npcsToSpawn, spawnDelay, pauseSpawning, spawnedCount, huntPlayer and
// unlimitedSpawning. An NPC that dies leaves the list through unregisterNpc, which counts the
// kill on the WaveManager while that reference is set and enabled.

#include "kit/WaveLink.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
} // namespace platform

namespace kit {

class NpcLink;
class PatrolRoute;

class NpcSpawnPoint : public platform::Behaviour {
public:
    /// The NPCs this point may create; each must carry an AI.
    std::vector<platform::TemplateRef> npcTemplates;
    int npcsToSpawn = 1;
    /// Seconds before each spawn.
    float spawnDelay = 1.0F;
    bool pauseSpawning = false;
    int spawnedCount = 0;
    /// Created NPCs hunt the player.
    bool huntPlayer = false;
    /// Spawns for as long as it is not paused, whatever the count.
    bool unlimitedSpawning = false;
    /// At most this many of its NPCs alive at once (0: no limit).
    int maxActive = 0;
    platform::Handle<WaveLink> waveManager;
    /// Route and first waypoint (counted from 1) given to the created NPCs.
    platform::Handle<PatrolRoute> waypointGroup;
    int firstWaypoint = 1;

    /// Starts the spawning routine (again after the object was switched off).
    void onEnable() override;

    /// Its NPCs in play, oldest first (NPCs that are gone are dropped as they are met).
    const std::vector<platform::Handle<NpcLink>>& npcs() const { return mNpcs; }
    /// An NPC of this point died: it leaves the list and, when it was on it, the kill counts on
    /// the WaveManager (while that is set and enabled).
    void unregisterNpc(const NpcLink& npc);
    /// Its NPCs alive now.
    int activeCount();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<NpcSpawnPoint>& t);

private:
    platform::Routine spawning();
    void checkTemplates();
    bool maySpawn();
    void spawnOne();

    std::vector<platform::Handle<NpcLink>> mNpcs;
    /// Indices of the templates that carry an AI (checked once at start).
    std::vector<int> mUsable;
    bool mChecked = false;
};

} // namespace kit
