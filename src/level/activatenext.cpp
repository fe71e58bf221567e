/*
 * Each time the object is enabled, a routine waits one second and then makes its button
 * interactable.
 */
#include "level/activatenext.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/UiButton.hpp"

namespace game {

void activatenext::onEnable() {
    startRoutine("activate", activate());
}

platform::Routine activatenext::activate() {
    co_await platform::seconds(1.0F);
    // Looked up after the wait, so no pointer is held across it.
    if (platform::UiButton* button = gameObject().get<platform::UiButton>()) {
        button->setInteractable(true);
    }
}

void activatenext::reflect(platform::TypeBuilder<activatenext>&) {}

} // namespace game
