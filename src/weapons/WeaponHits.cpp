#include "weapons/WeaponHits.hpp"

#include "kit/DamageReceiver.hpp"
#include "kit/FallingApple.hpp"
#include "kit/Landmine.hpp"

#include "platform/scene/GameObject.hpp"

namespace game {

int deliverToCharacter(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& /*weapon*/) {
    int taken = 0;
    for (kit::DamageReceiver* r : struck.getAll<kit::DamageReceiver>()) {
        r->ApplyDamage(hit.amount);
        ++taken;
    }
    return taken;
}

bool deliverToBreakable(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& /*weapon*/) {
    if (kit::DamageReceiver* r = struck.get<kit::DamageReceiver>()) {
        r->ApplyDamage(hit.amount);
        return true;
    }
    return false;
}

bool deliverToApple(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& /*weapon*/) {
    if (kit::FallingApple* apple = struck.get<kit::FallingApple>()) {
        apple->ApplyDamage(hit.amount);
        return true;
    }
    return false;
}

bool deliverToProp(platform::GameObject& struck, const WeaponHit& hit, platform::GameObject& /*weapon*/) {
    for (kit::DamageReceiver* r : struck.getAll<kit::DamageReceiver>()) {
        if (dynamic_cast<kit::FallingApple*>(r) == nullptr) {
            r->ApplyDamage(hit.amount);
            return true;
        }
    }
    return false;
}

} // namespace game
