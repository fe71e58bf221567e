/*
 * Hands each blow on to the hub found above this object; with no hub the blow has no effect.
 */
#include "kit/PlayerHitbox.hpp"

#include "kit/PlayerLink.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace kit {

PlayerLink* PlayerHitbox::hub() {
    if (!mHub) {
        // Starts at the parent, and looks again on later calls while no hub is held.
        const platform::Transform* parent = transform().parent();
        mHub = parent != nullptr ? parent->gameObject().getInParent<PlayerLink>() : nullptr;
    }
    return mHub.get();
}

void PlayerHitbox::takeDamage(const Hit& hit) {
    if (PlayerLink* player = hub()) {
        player->takeDamage(hit);
    }
}

void PlayerHitbox::reflect(platform::TypeBuilder<PlayerHitbox>& /*t*/) {}

} // namespace kit
