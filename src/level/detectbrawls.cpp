/*
 * Both trigger events feed one helper, which writes the player's flag. Stay sets it repeatedly, so
 * if one of several "Player1" colliders leaves, the next stay of another turns it back on.
 */
#include "level/detectbrawls.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/FPSPlayer.hpp"

namespace game {

void detectbrawls::onTriggerStay(platform::Collider& other) {
    setBrawl(other, true);
}

void detectbrawls::onTriggerExit(platform::Collider& other) {
    setBrawl(other, false);
}

void detectbrawls::setBrawl(platform::Collider& other, bool on) {
    if (!other.gameObject().compareTag("Player1")) {
        return;
    }
    if (FPSPlayer* player = mPlayer.get(world())) {
        player->brawlactive = on;
    }
}

void detectbrawls::reflect(platform::TypeBuilder<detectbrawls>&) {}

} // namespace game
