#pragma once
// A collider of the player besides its capsule: the lean point's sphere, which NPCs aim at while
// the player leans out of cover, and the body collider tagged "Player1" on layer 20 that stands,
// brawl zones and other trigger volumes of a level react to. Blows it takes go to the player's
// hub (the PlayerLink above it) as they are.

#include "kit/Damageable.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
template <typename T>
class TypeBuilder;
}

namespace kit {

class PlayerLink;

class PlayerHitbox final : public Damageable {
public:
    void takeDamage(const Hit& hit) override;

    /// The hub the blows go to (the nearest PlayerLink above this object), or null.
    PlayerLink* hub();

    static void reflect(platform::TypeBuilder<PlayerHitbox>& t);

private:
    platform::Handle<PlayerLink> mHub;
};

} // namespace kit
