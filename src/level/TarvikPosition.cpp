/*
 * Reveals one entry of a list at start, chosen by chance or fixed by the stored level.
 */
#include "level/TarvikPosition.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

void TarvikPosition::start() {
    // An empty list would make the range below 0 to -1.
    if (Tarvik.empty()) {
        return;
    }
    const int count = static_cast<int>(Tarvik.size());
    // Drawn even on level 1, where the fixed entry ignores it; three entries give 0 to 2.
    index = world().random().rangeInclusive(0, count - 1);
    if (readKey(world().store(), keys::Level) == 1) {
        setShown(Tarvik[count > 1 ? 1 : 0], true);
    } else {
        setShown(Tarvik[static_cast<std::size_t>(index)], true);
    }
}

void TarvikPosition::reflect(platform::TypeBuilder<TarvikPosition>& t) {
    t.field("Tarvik", &TarvikPosition::Tarvik).field("index", &TarvikPosition::index);
}

} // namespace game
