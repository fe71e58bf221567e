/*
 * Loads the title selection scene when the menu button, drawn on each GUI pass, reports a click.
 */
#include "titles/back_to_menu4.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

namespace game {

void back_to_menu4::onGUI() {
    if (titles::menuButton()) {
        titles::loadTitleSelection(world());
    }
}

void back_to_menu4::reflect(platform::TypeBuilder<back_to_menu4>& /*t*/) {}

} // namespace game
