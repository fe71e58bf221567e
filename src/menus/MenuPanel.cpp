/*
 * Lets a screen's buttons show or hide one panel by the operation names registered below; both go
 * through setShown, so repeated presses and an empty handle do nothing.
 */
#include "menus/MenuPanel.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"

namespace game {

void MenuPanel::Show() {
    setShown(panel, true);
}

void MenuPanel::Hide() {
    setShown(panel, false);
}

void MenuPanel::reflect(platform::TypeBuilder<MenuPanel>& t) {
    t.field("panel", &MenuPanel::panel);
    t.operation("Show", &MenuPanel::Show).operation("Hide", &MenuPanel::Hide);
}

} // namespace game
