#pragma once
// A room door the player uses ("PickUpItem"): it swings open or shut on its own animation
// ("FPH_Door_Open", "FPH_Door_Close"), or, locked by a key or a code, only sounds locked. While it
// swings its collider is off for a second, so it cannot be used again.
//
// An NPC walking up to a shut door that is not locked opens it as the player's use would, sound and
// all, and walks through; a locked door keeps NPCs out, as the navigation mesh never runs through
// its doorway.

#include "level/UsablePiece.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
class Collider;
class NavMeshAgent;
class NavSystem;
class Transform;
} // namespace platform

namespace game {

class opendoor final : public UsablePiece {
public:
    platform::Handle<platform::Transform> myTransform;
    bool open = false;
    /// Locked: the door does not move.
    bool key = false;
    /// Locked by a code: the door does not move either.
    bool code = false;
    platform::AssetRef openSound;
    platform::AssetRef closeSound;
    /// Played at each use of a locked door (twice at once with both locks).
    platform::AssetRef closedSound;
    /// The sound of a lock opening; nothing unlocks a door yet.
    platform::AssetRef unlock;

    /// How near the wall an NPC on its way through opens the door, and how far from the middle of
    /// the doorway along the wall it may be.
    static constexpr float kNpcReach = 1.3F;
    static constexpr float kNpcAside = 0.8F;

    void start() override;
    /// A shut, unlocked door that is not swinging opens for the first NPC on its way through.
    void update() override;

    void PickUpItem();
    /// Whether `agent` walks its path towards this doorway, within reach of it.
    bool npcComingThrough(const platform::NavMeshAgent& agent) const;

    static void reflect(platform::TypeBuilder<opendoor>& t);

private:
    /// The leaf's collider, off while the door swings.
    platform::Handle<platform::Collider> mLeaf;
    const platform::NavSystem* mNav = nullptr;
};

} // namespace game
