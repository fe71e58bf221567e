#include "menus/NextLevelText.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

namespace game {

std::string nextLevelText(const platform::KeyStore& store) {
    const auto map = validMap(readKey(store, keys::Map));
    if (readKey(store, keys::ExitMenu) == 1 || !map) {
        return "NEXT: MENU";
    }
    const std::string_view place = kMapTitles[static_cast<std::size_t>(*map)];
    const std::int32_t level = readKey(store, keys::Level);
    if (flagOn(store, keys::SurvivalMode)) {
        return fmt::format("NEXT: SURVIVAL WAVE {} {}", level, place);
    }
    if (flagOn(store, keys::NonStopMode)) {
        return fmt::format("NEXT: NON-STOP DAY {} {}", level, place);
    }
    if (flagOn(store, keys::FreeMode)) {
        return fmt::format("NEXT: FREE MODE {}", place);
    }
    return fmt::format("NEXT: DAY {} {}", level, place);
}

void NextLevelText::start() {
    platform::setText(gameObject(), nextLevelText(world().store()));
}

void NextLevelText::reflect(platform::TypeBuilder<NextLevelText>& /*t*/) {}

} // namespace game
