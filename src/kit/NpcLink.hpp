#pragma once
// What the kit reads, writes and calls of an NPC's `AI` component. The game's AI derives from
// this class and registers these fields in its own reflection with reflectLink(t), so scene
// data and automation name them as the AI's own; the kit never includes a game header.
//
// The FactionRoster reads factionNum, heardPlayer, huntPlayer, sneakRangeMod, eyeHeight and
// myTransform, and writes target, TargetAIComponent, targetEyeHeight and
// lastVisibleTargetPosition. An NpcSpawnPoint that creates the NPC writes NPCSpawnerComponent,
// huntPlayer, spawned, waypointGroup, standWatch, walkOnPatrol and firstWaypoint before the NPC
// first wakes, then calls SpawnNPC.

#include "kit/NpcSpawnPoint.hpp"
#include "kit/PatrolRoute.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/Transform.hpp"

namespace kit {

class NpcLink : public platform::Behaviour {
public:
    // ---- read by the roster ----------------------------------------------------------------
    /// 1 the player's side, 2 Vorna's side, 3 hunters.
    int factionNum = 1;
    bool heardPlayer = false;
    bool huntPlayer = false;
    /// Factor on the range at which a crouching player is noticed.
    float sneakRangeMod = 0.4F;
    float eyeHeight = 0.4F;
    platform::Handle<platform::Transform> myTransform;

    // ---- written by the roster's closest-target search ------------------------------------
    platform::Handle<platform::Transform> target;
    /// The targeted NPC; none when the target is the player.
    platform::Handle<NpcLink> TargetAIComponent;
    float targetEyeHeight = 0.0F;
    platform::Vec3 lastVisibleTargetPosition{0.0F};

    // ---- written by the spawner that creates the NPC --------------------------------------
    platform::Handle<NpcSpawnPoint> NPCSpawnerComponent;
    bool spawned = false;
    platform::Handle<PatrolRoute> waypointGroup;
    bool standWatch = false;
    bool walkOnPatrol = true;
    /// Counted from 1.
    int firstWaypoint = 1;

    // ---- read by the roster's move command ------------------------------------------------
    /// The companion follows the player. The roster's MoveFolowingNpcs orders exactly the
    /// registered NPCs that have this set (and are enabled) to the commanded point.
    bool followPlayer = false;

    // ---- read by the player's use ray ------------------------------------------------------
    /// The player stands behind the NPC (a melee weapon may stab it from behind).
    bool playerIsBehind = false;
    /// A companion that takes orders when the player uses it.
    bool followOnUse = false;
    /// The NPC's remaining hit points (its damage component's); above 0 while it lives.
    virtual float npcHitPoints() const { return 1.0F; }
    /// A character no blow can hurt (the scripted one who only staggers): no enemy takes it for
    /// its target, or it would stand fighting him for good.
    virtual bool npcUnhurtable() const { return false; }
    /// The player used this companion: it follows, or stops following.
    virtual void CommandNPC() {}

    /// An order from the roster's move command: walk (or, with runToPos, run) to `position`.
    virtual void GoToPosition(platform::Vec3 position, bool runToPos) = 0;
    /// Puts the NPC into play.
    virtual void SpawnNPC() = 0;

    /// Where the NPC stands: myTransform, or its own transform before myTransform is set.
    platform::Vec3 npcPosition() const {
        const platform::Transform* t = myTransform.get();
        return t != nullptr ? t->position() : transform().position();
    }
    /// The point an attacker aims at: its position raised along its own up by eyeHeight.
    platform::Vec3 aimPoint() const {
        const platform::Transform* t = myTransform.get();
        const platform::Transform& own = t != nullptr ? *t : transform();
        return own.position() + own.up() * eyeHeight;
    }

    template <typename T>
    static void reflectLink(platform::TypeBuilder<T>& t) {
        t.field("factionNum", &NpcLink::factionNum)
            .field("heardPlayer", &NpcLink::heardPlayer)
            .field("huntPlayer", &NpcLink::huntPlayer)
            .field("sneakRangeMod", &NpcLink::sneakRangeMod)
            .field("eyeHeight", &NpcLink::eyeHeight)
            .field("myTransform", &NpcLink::myTransform)
            .field("target", &NpcLink::target)
            .field("TargetAIComponent", &NpcLink::TargetAIComponent)
            .field("targetEyeHeight", &NpcLink::targetEyeHeight)
            .field("lastVisibleTargetPosition", &NpcLink::lastVisibleTargetPosition)
            .field("NPCSpawnerComponent", &NpcLink::NPCSpawnerComponent)
            .field("spawned", &NpcLink::spawned)
            .field("waypointGroup", &NpcLink::waypointGroup)
            .field("standWatch", &NpcLink::standWatch)
            .field("walkOnPatrol", &NpcLink::walkOnPatrol)
            .field("firstWaypoint", &NpcLink::firstWaypoint)
            .field("followPlayer", &NpcLink::followPlayer)
            .field("playerIsBehind", &NpcLink::playerIsBehind)
            .field("followOnUse", &NpcLink::followOnUse);
    }

protected:
    NpcLink() = default;
};

} // namespace kit
