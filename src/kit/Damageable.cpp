/*
 * Finds who takes a blow by searching from the struck object up through its ancestors, then passes
 * the hit on.
 */
#include "kit/Damageable.hpp"

#include "platform/scene/GameObject.hpp"

namespace kit {

Damageable* findDamageable(const platform::GameObject& object) {
    for (const platform::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* d = dynamic_cast<Damageable*>(c.get());
            // A disabled or destroyed receiver is passed over, so a later component or an ancestor
            // can take the hit instead.
            if (d != nullptr && d->enabled() && !d->isDestroyed()) {
                return d;
            }
        }
    }
    return nullptr;
}

bool deliverHit(platform::GameObject& object, const Hit& hit) {
    Damageable* receiver = findDamageable(object);
    if (receiver == nullptr) {
        return false;
    }
    receiver->takeDamage(hit);
    return true;
}

} // namespace kit
