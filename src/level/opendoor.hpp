#pragma once
// A room door the player uses ("PickUpItem"): it swings open or shut on its own animation
// ("FPH_Door_Open", "FPH_Door_Close"), or, locked by a key or a code, only sounds locked. While it
// swings its collider is off for a second, so it cannot be used again.

#include "level/UsablePiece.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
class Transform;
}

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

    void start() override;

    void PickUpItem();

    static void reflect(platform::TypeBuilder<opendoor>& t);
};

} // namespace game
