/*
 * Starts with its parent hidden and, once shown, turns the player's entry into a flag on the
 * player; nothing here ends the level itself.
 */
#include "level/detectexit.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "player/FPSPlayer.hpp"

namespace game {

void detectexit::start() {
    // Without a parent nothing is hidden.
    if (platform::Transform* parent = transform().parent()) {
        parent->gameObject().setActive(false);
    }
}

void detectexit::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    if (FPSPlayer* player = mPlayer.get(world())) {
        player->exitbool = true;
    }
}

void detectexit::reflect(platform::TypeBuilder<detectexit>&) {}

} // namespace game
