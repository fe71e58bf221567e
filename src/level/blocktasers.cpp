/*
 * Damages the player through a flag kept on the player, not on the probe, so probes share it:
 * after one hit, touching another does nothing until the flag is cleared.
 */
#include "level/blocktasers.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/FPSPlayer.hpp"

namespace game {

void blocktasers::onEnable() {
    if (FPSPlayer* player = mPlayer.get(world())) {
        player->hittaser = false;
    }
}

void blocktasers::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    FPSPlayer* player = mPlayer.get(world());
    if (player == nullptr || player->hittaser) {
        return;
    }
    // Set before the damage, so it already stands while ApplyDamage runs.
    player->hittaser = true;
    player->ApplyDamage(kTaserDamage, nullptr, false);
}

void blocktasers::reflect(platform::TypeBuilder<blocktasers>&) {}

} // namespace game
