#pragma once
// How the level's pieces reach the player: the main camera's rig names the player's hub.

#include "platform/scene/Handle.hpp"

namespace platform {
class World;
}

namespace game {

class FPSPlayer;

/// The player's hub named by the main camera's rig, or null (no camera, no rig, another hub).
FPSPlayer* levelPlayer(const platform::World& world);

/// A handle to the hub kept by a piece that looks it up again only while it has none.
class PlayerRef {
public:
    FPSPlayer* get(const platform::World& world);

private:
    platform::Handle<FPSPlayer> mPlayer;
};

} // namespace game
