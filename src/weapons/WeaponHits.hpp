#pragma once
// Where a blow of the player's weapon goes, by the struck object's layer, always through the one
// damage entry point (kit::Damageable):
// - layer 13 (NPC bodies and body parts): every receiver on the struck object that takes weapon
//   blows now: the whole-body receiver and the body part's, when the object carries both;
// - layer 1 (breakables): the breakable;
// - layer 0 (props): a falling apple first, then the first other receiver (breakable, explosive
//   or landmine);
// - other layers: nothing.

#include "kit/Damageable.hpp"
#include "kit/Hit.hpp"
#include "platform/scene/GameObject.hpp"

namespace platform {
class GameObject;
}

namespace game {

/// A receiver on an NPC that takes the player's weapon blows only in some states implements this
/// too: Vorna's whole-body receiver (she is hurt only through her body parts), a body part that
/// must not be hurt, an NPC whose AI is switched off. The weapon neither calls nor counts a
/// receiver that says no.
class WeaponHitGate {
public:
    virtual ~WeaponHitGate() = default;
    virtual bool takesWeaponHit() const = 0;

protected:
    WeaponHitGate() = default;
};

/// Layer 13: gives `hit` to each receiver on the object that takes it, calling `each()` after
/// every one; returns how many took it.
template <typename Each>
int deliverToCharacter(platform::GameObject& struck, const kit::Hit& hit, Each&& each);
/// Layer 1: the breakable, when there is one.
bool deliverToBreakable(platform::GameObject& struck, const kit::Hit& hit);
/// Layer 0: a falling apple, when there is one (tested before the other props).
bool deliverToApple(platform::GameObject& struck, const kit::Hit& hit);
/// Layer 0: the first receiver on the object that is not an apple.
bool deliverToProp(platform::GameObject& struck, const kit::Hit& hit);

/// Whether a receiver on an NPC takes the blow now (see WeaponHitGate).
bool takesWeaponHit(const kit::Damageable& receiver);

} // namespace game

namespace game {

template <typename Each>
int deliverToCharacter(platform::GameObject& struck, const kit::Hit& hit, Each&& each) {
    int taken = 0;
    for (const auto& c : struck.components()) {
        auto* receiver = dynamic_cast<kit::Damageable*>(c.get());
        if (receiver == nullptr || !receiver->enabled() || !takesWeaponHit(*receiver)) {
            continue;
        }
        receiver->takeDamage(hit);
        ++taken;
        each();
    }
    return taken;
}

} // namespace game
