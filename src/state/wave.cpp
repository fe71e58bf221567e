/*
 * Decides in awake() whether its object stays active, reading the key store once: groups need
 * either flag of their option pair, while base money depends on the FreeMode key.
 */
#include "state/wave.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

void wave::awake() {
    const platform::KeyStore& store = world().store();
    if (!money) {
        const bool on = robot ? (flagOn(store, keys::Robot) || flagOn(store, keys::Robot1))
                              : (flagOn(store, keys::Easy) || flagOn(store, keys::Easy1));
        if (!on) {
            gameObject().setActive(false);
        }
        return;
    }
    if (moneybase) {
        const std::int32_t freeMode = readKey(store, keys::FreeMode);
        // 0 activates the object and 1 deactivates it; another stored value leaves its active
        // state alone.
        if (freeMode == 0 || freeMode == 1) {
            gameObject().setActive(freeMode == 0);
        }
    }
}

void wave::reflect(platform::TypeBuilder<wave>& t) {
    t.field("robot", &wave::robot).field("money", &wave::money).field("moneybase", &wave::moneybase);
}

} // namespace game
