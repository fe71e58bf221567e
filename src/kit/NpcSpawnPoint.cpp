/*
 * Creates NPCs one at a time from a list of templates, through a routine that onEnable starts. The
 * routine asks maySpawn, waits spawnDelay, asks again and calls spawnOne, which fills in the NPC's
 * link fields while it is dormant, wakes it and calls SpawnNPC. mNpcs is the shared record of what
 * was made: spawnOne adds to it, activeCount drops dead handles, and unregisterNpc removes an
 * entry and credits the kill to the wave manager.
 */
#include "kit/NpcSpawnPoint.hpp"

#include "kit/NpcLink.hpp"
#include "kit/PatrolRoute.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace kit {

void NpcSpawnPoint::onEnable() {
    checkTemplates();
    // Stopping the routine by name first keeps a repeated enable from leaving two loops spawning
    // side by side.
    stopRoutine("spawning");
    startRoutine("spawning", spawning());
}

// Runs once per component and stores indices into npcTemplates, so later changes to that list are
// not picked up and can leave mUsable out of step.
void NpcSpawnPoint::checkTemplates() {
    if (mChecked) {
        return;
    }
    mChecked = true;
    for (std::size_t i = 0; i < npcTemplates.size(); ++i) {
        const platform::GameObject* proto = npcTemplates[i].get();
        if (proto != nullptr && proto->get<NpcLink>() != nullptr) {
            mUsable.push_back(static_cast<int>(i));
        } else {
            platform::log::warning(
                "NpcSpawnPoint \"{}\": npcTemplates entry {} (\"{}\") has no AI and is never spawned",
                gameObject().name(), i, npcTemplates[i].name);
        }
    }
}

int NpcSpawnPoint::activeCount() {
    // NPCs destroyed without unregisterNpc still hold an entry, so dead handles are erased before
    // counting. They free a place under maxActive but add no kill.
    std::erase_if(mNpcs, [](const platform::Handle<NpcLink>& h) { return !h.alive(); });
    return static_cast<int>(mNpcs.size());
}

bool NpcSpawnPoint::maySpawn() {
    if (pauseSpawning || mUsable.empty()) {
        return false;
    }
    // spawnedCount is the total made, not the number alive: with npcsToSpawn at 5, the sixth is
    // refused even after deaths.
    if (!unlimitedSpawning && spawnedCount >= npcsToSpawn) {
        return false;
    }
    // A maxActive of 0 means no limit on how many live at once.
    return maxActive <= 0 || activeCount() < maxActive;
}

platform::Routine NpcSpawnPoint::spawning() {
    for (;;) {
        if (!maySpawn()) {
            // Yielding a frame keeps this endless loop from spinning while nothing may spawn.
            co_await platform::nextFrame();
            continue;
        }
        co_await platform::seconds(spawnDelay);
        // Paused, refilled or switched off during the wait: look again.
        if (maySpawn()) {
            spawnOne();
        }
    }
}

void NpcSpawnPoint::spawnOne() {
    platform::World& w = world();
    const int choice = mUsable[static_cast<std::size_t>(w.random().index(static_cast<int>(mUsable.size())))];
    const platform::GameObject* proto = npcTemplates[static_cast<std::size_t>(choice)].get();
    // The template can be gone since the check; nothing is counted then, and the loop tries again
    // after another delay.
    if (proto == nullptr) {
        return;
    }
    // Made dormant so that the AI already reads as spawned when it first wakes: its own
    // delayed spawn never starts, and SpawnNPC below is the only one.
    platform::GameObject& made = w.instantiateDormant(*proto, nullptr);
    made.transform().setPositionAndRotation(transform().position(), transform().rotation());
    NpcLink* npc = made.get<NpcLink>();
    if (npc == nullptr) {
        w.destroyNow(made);
        return;
    }
    npc->NPCSpawnerComponent = platform::Handle<NpcSpawnPoint>(this);
    // Only ever switches hunting on, so a template that already hunts keeps doing so when this
    // flag is off.
    if (huntPlayer) {
        npc->huntPlayer = true;
    }
    npc->spawned = true;
    npc->waypointGroup = waypointGroup;
    npc->standWatch = false;
    npc->walkOnPatrol = false;
    npc->firstWaypoint = firstWaypoint;
    const platform::Handle<NpcLink> handle(npc);
    // Recorded and counted before waking, so wake-up code that calls unregisterNpc already finds
    // its entry. The handle, unlike the raw pointer, can be checked afterwards.
    mNpcs.push_back(handle);
    spawnedCount = platform::addSaturating(spawnedCount, 1);
    w.wake(made);
    // Its wake-up code may have removed or disabled it.
    if (NpcLink* live = handle.get(); live != nullptr && live->isActiveAndEnabled()) {
        live->SpawnNPC();
    }
}

// An NPC that is not in the list is ignored, so reporting the same death twice counts one kill.
void NpcSpawnPoint::unregisterNpc(const NpcLink& npc) {
    const auto it = std::find_if(mNpcs.begin(), mNpcs.end(),
                                 [&npc](const platform::Handle<NpcLink>& h) { return h.get() == &npc; });
    if (it == mNpcs.end()) {
        return;
    }
    mNpcs.erase(it);
    if (WaveLink* wave = waveManager.get(); wave != nullptr && wave->enabled()) {
        wave->killedNpcs = platform::addSaturating(wave->killedNpcs, 1);
    }
}

std::string NpcSpawnPoint::validate() const {
    if (npcsToSpawn < 0 || spawnedCount < 0 || maxActive < 0) {
        return "npcsToSpawn, spawnedCount and maxActive must be at least 0";
    }
    // The negated form also catches NaN, which a plain test for less than 0 would let through.
    if (!(spawnDelay >= 0.0F)) {
        return "spawnDelay must be at least 0 seconds";
    }
    if (firstWaypoint < 1) {
        return "firstWaypoint counts from 1";
    }
    return {};
}

void NpcSpawnPoint::reflect(platform::TypeBuilder<NpcSpawnPoint>& t) {
    t.field("npcTemplates", &NpcSpawnPoint::npcTemplates)
        .field("npcsToSpawn", &NpcSpawnPoint::npcsToSpawn)
        .field("spawnDelay", &NpcSpawnPoint::spawnDelay)
        .field("pauseSpawning", &NpcSpawnPoint::pauseSpawning)
        .field("spawnedCount", &NpcSpawnPoint::spawnedCount)
        .field("huntPlayer", &NpcSpawnPoint::huntPlayer)
        .field("unlimitedSpawning", &NpcSpawnPoint::unlimitedSpawning)
        .field("maxActive", &NpcSpawnPoint::maxActive)
        .field("waveManager", &NpcSpawnPoint::waveManager)
        .field("waypointGroup", &NpcSpawnPoint::waypointGroup)
        .field("firstWaypoint", &NpcSpawnPoint::firstWaypoint);
}

} // namespace kit
