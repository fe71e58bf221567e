/*
 * Turns a stored setting into the enabled state of the PostRenderer on the same object, through
 * one method shared by start and the reload message.
 */
#include "effects/VhsSwitch.hpp"

#include "effects/PostRenderer.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

void VhsSwitch::start() {
    ReloadSettings();
}

void VhsSwitch::ReloadSettings() {
    const auto* app = world().system<platform::AppServices>();
    // Without AppServices the tape look is switched off, not left as it was.
    const bool on = app != nullptr && app->settingBool(kSetting, false);
    if (auto* tape = gameObject().get<PostRenderer>()) {
        tape->setEnabled(on);
    }
}

void VhsSwitch::reflect(platform::TypeBuilder<VhsSwitch>& t) {
    t.message("ReloadSettings", &VhsSwitch::ReloadSettings);
}

} // namespace game
