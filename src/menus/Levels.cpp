/*
 * Each frame, compares the stored unlock counter with the ten levels of the stored map and hides
 * the lock cover of every level reached.
 */
#include "menus/Levels.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

// Position k stands for level 10 * map + k + 1, so the order must follow the button numbers.
std::array<platform::Handle<platform::GameObject>*, 10> Levels::covers() {
    return {&Button00, &Button01, &Button02, &Button03, &Button04,
            &Button05, &Button06, &Button07, &Button08, &Button09};
}

void Levels::update() {
    const platform::KeyStore& store = world().store();
    const auto map = validMap(readKey(store, keys::Map));
    // Without a valid map the covers are left as they are.
    if (!map) {
        return;
    }
    const std::int32_t unlocked = readKey(store, keys::LevelUnlock);
    const auto all = covers();
    for (int k = 0; k < 10; ++k) {
        // On map 2, k = 3 is level 24: a counter of 24 is greater than 23, so that cover goes.
        if (unlocked > 10 * *map + k) {
            setShown(*all[static_cast<std::size_t>(k)], false);
        }
    }
}

void Levels::reflect(platform::TypeBuilder<Levels>& t) {
    t.field("Button00", &Levels::Button00)
        .field("Button01", &Levels::Button01)
        .field("Button02", &Levels::Button02)
        .field("Button03", &Levels::Button03)
        .field("Button04", &Levels::Button04)
        .field("Button05", &Levels::Button05)
        .field("Button06", &Levels::Button06)
        .field("Button07", &Levels::Button07)
        .field("Button08", &Levels::Button08)
        .field("Button09", &Levels::Button09);
}

} // namespace game
