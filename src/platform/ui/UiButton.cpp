/*
 * Derives a button's state and colour from its flags and runs its click operation. A click goes
 * from the target object through callNamedOperation, which splits the "Type.Operation" string and
 * hands both parts to the object's world.
 */
#include "platform/ui/UiButton.hpp"

#include "platform/data/Reflect.hpp"

#include "platform/scene/World.hpp"

namespace platform {

ButtonState UiButton::state() const {
    if (!clickable()) {
        return ButtonState::disabled;
    }
    // The order sets the priority: disabled hides a press, and a press hides the hover.
    if (mPressed) {
        return ButtonState::pressed;
    }
    return mHovered ? ButtonState::highlighted : ButtonState::normal;
}

Color UiButton::stateColor() const {
    switch (state()) {
    case ButtonState::normal:
        return normalColor;
    case ButtonState::highlighted:
        return highlightedColor;
    case ButtonState::pressed:
        return pressedColor;
    case ButtonState::disabled:
        return disabledColor;
    }
    return normalColor;
}

bool UiButton::click() {
    if (!clickable()) {
        return false;
    }
    // With no target set the button's own object is called; a target that was set but is gone
    // makes the click fail.
    GameObject* object = target.worldSerial() == 0 ? &gameObject() : target.get();
    if (object == nullptr) {
        return false;
    }
    return callNamedOperation(*object, onClick);
}

bool callNamedOperation(GameObject& object, std::string_view typeDotOperation) {
    const std::size_t dot = typeDotOperation.find('.');
    // "Door.open" splits into "Door" and "open". An empty string, ".open" and "Door." are refused,
    // as each lacks a part. The first dot decides, so "A.b.c" asks type "A" for "b.c".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= typeDotOperation.size()) {
        return false;
    }
    return object.world().callOperation(object, typeDotOperation.substr(0, dot), typeDotOperation.substr(dot + 1));
}

// Hover and press flags are not listed, since they change with the pointer.
void UiButton::reflect(TypeBuilder<UiButton>& t) {
    t.field("interactable", &UiButton::interactable)
        .field("target", &UiButton::target)
        .field("onClick", &UiButton::onClick)
        .field("normalColor", &UiButton::normalColor)
        .field("highlightedColor", &UiButton::highlightedColor)
        .field("pressedColor", &UiButton::pressedColor)
        .field("disabledColor", &UiButton::disabledColor);
}

} // namespace platform
