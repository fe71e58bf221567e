/*
 * Goes from the camera's tag to its rig and on to the player's hub, which PlayerRef keeps in a
 * handle.
 */
#include "level/LevelPlayer.hpp"

#include "kit/PlayerCameraRig.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"

namespace game {

FPSPlayer* levelPlayer(const platform::World& world) {
    const platform::GameObject* camera = world.findWithTag("MainCamera");
    const kit::PlayerCameraRig* rig = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    return rig != nullptr ? dynamic_cast<FPSPlayer*>(rig->playerLink()) : nullptr;
}

FPSPlayer* PlayerRef::get(const platform::World& world) {
    if (FPSPlayer* p = mPlayer.get()) {
        return p;
    }
    FPSPlayer* p = levelPlayer(world);
    // A null result leaves the handle empty, so each later call searches again until a hub is
    // found.
    mPlayer = platform::Handle<FPSPlayer>(p);
    return p;
}

} // namespace game
