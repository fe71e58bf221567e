/*
 * Turns a click into a scripted hold of a named input. Press() looks the name up on each click,
 * and validate() reports a name that findInput() does not know.
 */
#include "level/HudButton.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/input/InputState.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"

namespace game {

void HudButton::Press() {
    platform::InputSystem* input = world().system<platform::InputSystem>();
    // The local pointer hides the field of the same name, hence this->.
    const std::optional<platform::InputButton> button = platform::findInput(this->input);
    if (input != nullptr && button) {
        input->script().hold(*button, 0.0F);
    }
}

std::string HudButton::validate() const {
    if (!platform::findInput(input)) {
        return "input \"" + input + "\" is not an input name (docs/controls.md)";
    }
    return {};
}

void HudButton::reflect(platform::TypeBuilder<HudButton>& t) {
    t.field("input", &HudButton::input);
    t.operation("Press", &HudButton::Press);
}

} // namespace game
