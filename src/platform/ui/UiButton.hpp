#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/UiBehaviour.hpp"

#include <string>

namespace platform {

enum class ButtonState : std::uint8_t { normal, highlighted, pressed, disabled };

/// A clickable element: a press and a release over it (or an automation click) runs onClick, a
/// "Type.Operation" called on the target object (this object when no target is set; nothing when
/// the target is gone). The state colour multiplies the colour of the image on the same object.
/// A button that is disabled, not interactable or on an inactive object is not clickable; a
/// non-interactable one still covers what lies below it.
class UiButton final : public UiBehaviour {
public:
    UiButton() : UiBehaviour(UiKind::button) {}

    bool interactable = true;
    Handle<GameObject> target;
    /// "Type.Operation".
    std::string onClick;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void setInteractable(bool value) { interactable = value; }
    /// Enabled, interactable and on an object active in the hierarchy.
    bool clickable() const { return interactable && isActiveAndEnabled(); }
    /// As the pointer left it at the last frame.
    ButtonState state() const;
    /// The colour for the current state.
    Color stateColor() const;
    /// Runs onClick now when clickable; true when the operation was found and called.
    bool click();

    static void reflect(TypeBuilder<UiButton>& t);

private:
    friend class UiSystem;
    bool mHovered = false;
    bool mPressed = false;
};

/// Calls "Type.Operation" on `object`; false when the text has no dot or nothing was called.
bool callNamedOperation(GameObject& object, std::string_view typeDotOperation);

} // namespace platform
