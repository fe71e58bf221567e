#pragma once
// The scene's roster of NPCs, on the object named "NPC Manager": every NPC registers itself
// once and leaves on death. It answers the NPCs' closest-target search (enemy NPCs by faction,
// the player within a range that crouching and lying prone shorten) and passes the player's
// move command on to the companions that follow the player.
//
// Faction enmity: faction 1 (the player's side) attacks factions 2 and 3 and never takes the
// player through the roster; faction 2 attacks 1 and 3; faction 3 attacks 1 and 2; any other
// faction attacks no NPC. Every faction but 1 takes the player.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
class World;
} // namespace platform

namespace kit {

class NpcLink;
class PlayerMotor;

class FactionRoster : public platform::Behaviour {
public:
    /// The player's motor; when not set the roster finds it in the scene (at most once a second
    /// while there is none).
    platform::Handle<PlayerMotor> player;

    /// Adds the NPC once (a second call changes nothing).
    void registerNpc(NpcLink& npc);
    /// Takes the NPC off the roster.
    void unregisterNpc(const NpcLink& npc);
    /// The registered NPCs that are still alive, in registration order.
    const std::vector<platform::Handle<NpcLink>>& npcs();

    /// Whether an NPC of faction `own` attacks an NPC of faction `other`.
    static bool isEnemyFaction(int own, int other);

    /// The closest-target search of `npc` (on `npcObject`) standing at `position`, with the range
    /// in force and its faction:
    ///  1. the player counts when nearer than the sneak-reduced range: `range`, or, unless the
    ///     NPC heard the player, range × sneakRangeMod while the player crouches and
    ///     range × sneakRangeMod × 0.75 while prone;
    ///  2. the candidate is the nearest other registered NPC of an enemy faction closer than
    ///     `range` (NPCs whose AI is switched off, or whose object is inactive, are not
    ///     candidates: a target the NPC's sight test would drop at once);
    ///  3. if the NPC is of faction 1, or the player is at or beyond the reduced range, or the
    ///     candidate is at least as close as the player, and the NPC is no hunter: a candidate
    ///     becomes the target (TargetAIComponent, target, targetEyeHeight = its eyeHeight,
    ///     lastVisibleTargetPosition = its aim point); without one nothing changes;
    ///  4. otherwise the player becomes the target (TargetAIComponent cleared, aim height 0.25 ×
    ///     the capsule's height).
    void findClosestTarget(platform::GameObject& npcObject, NpcLink& npc, platform::Vec3 position, float range,
                           int factionNum);

    /// The player's move command: every registered, enabled NPC that follows the player
    /// (NpcLink::followPlayer) is sent running to `point`.
    void MoveFolowingNpcs(platform::Vec3 point);

    /// The roster on the scene's "NPC Manager" object, or null. A search: call it once.
    static FactionRoster* find(const platform::World& world);

    static void reflect(platform::TypeBuilder<FactionRoster>& t);

private:
    PlayerMotor* playerMotor();
    void prune();

    std::vector<platform::Handle<NpcLink>> mNpcs;
    float mLastPlayerSearch = -1.0e9F;
};

} // namespace kit
