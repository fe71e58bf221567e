/*
 * Passes a weapon's hit to receivers among the struck object's components and reports whether one
 * took it. The gate test is used by the character template in the header; the breakable case is
 * left to the kit.
 */
#include "weapons/WeaponHits.hpp"

#include "kit/FallingApple.hpp"

namespace game {

bool takesWeaponHit(const kit::Damageable& receiver) {
    const auto* gate = dynamic_cast<const WeaponHitGate*>(&receiver);
    // A receiver without a gate takes the blow in any state.
    return gate == nullptr || gate->takesWeaponHit();
}

bool deliverToBreakable(platform::GameObject& struck, const kit::Hit& hit) {
    return kit::deliverHit(struck, hit);
}

bool deliverToApple(platform::GameObject& struck, const kit::Hit& hit) {
    kit::FallingApple* apple = struck.get<kit::FallingApple>();
    if (apple == nullptr || !apple->enabled()) {
        return false;
    }
    apple->takeDamage(hit);
    return true;
}

bool deliverToProp(platform::GameObject& struck, const kit::Hit& hit) {
    for (const auto& c : struck.components()) {
        auto* receiver = dynamic_cast<kit::Damageable*>(c.get());
        // Disabled receivers and apples are stepped over, so a later component can still take the
        // hit.
        if (receiver != nullptr && receiver->enabled() && dynamic_cast<kit::FallingApple*>(receiver) == nullptr) {
            receiver->takeDamage(hit);
            return true;
        }
    }
    return false;
}

} // namespace game
