#pragma once
// Where a weapon's hit goes, by the struck object's layer: NPC bodies and their parts (layer 13),
// breakables (layer 1), and the props of the default layer (0): a falling apple first, then the
// first of breakable, explosive and landmine. Every call goes through the one damage entry point.

#include "platform/core/Math.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
class GameObject;
}

namespace game {

/// One blow of a player's weapon.
struct WeaponHit {
    float amount = 0.0F;
    platform::Vec3 point{0.0F};
    platform::Vec3 direction{0.0F};
    /// Where the attacker stood (the camera).
    platform::Vec3 origin{0.0F};
    bool melee = false;
    platform::Handle<platform::GameObject> body;
};

/// Layer 13: each receiver of the struck NPC object that takes the blow; returns how many took it.
int deliverToCharacter(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& weapon);
/// Layer 1: the breakable, when there is one.
bool deliverToBreakable(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& weapon);
/// Layer 0: a falling apple, when there is one (tested before the other props).
bool deliverToApple(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& weapon);
/// Layer 0: the first of breakable, explosive and landmine on the object.
bool deliverToProp(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& weapon);

} // namespace game
