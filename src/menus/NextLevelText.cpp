/*
 * Turns the stored progress into one line of text and puts it on the object once, at its start, so
 * a later change of the store is not picked up by itself.
 */
#include "menus/NextLevelText.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

namespace game {

// The mode flags are tested in the order survival, non-stop, free mode, and the first one set
// decides. A plain day 13 on map 1 falls through to the end and reads as day 3.
std::string nextLevelText(const platform::KeyStore& store) {
    const LevelStart start = shopStart(store);
    const std::string_view place = kMapTitles[static_cast<std::size_t>(start.map)];
    if (start.survival) {
        return fmt::format("NEXT: SURVIVAL WAVE {} {}", start.level, place);
    }
    if (start.nonStop) {
        return fmt::format("NEXT: NON-STOP DAY {} {}", start.level, place);
    }
    if (start.freeMode) {
        return fmt::format("NEXT: FREE MODE {}", place);
    }
    // The day within its map, as the level's own title numbers it.
    return fmt::format("NEXT: DAY {} {}", start.level - 10 * start.map, place);
}

void NextLevelText::start() {
    platform::setText(gameObject(), nextLevelText(world().store()));
}

void NextLevelText::reflect(platform::TypeBuilder<NextLevelText>& /*t*/) {}

} // namespace game
