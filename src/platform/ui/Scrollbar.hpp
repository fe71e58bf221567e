#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/UiBehaviour.hpp"
#include "platform/ui/UiRect.hpp"

namespace platform {

enum class ScrollbarDirection : std::uint8_t { leftToRight, rightToLeft, bottomToTop, topToBottom };

/// A bar with a handle: value 0..1 places the handle along it. Pressing or dragging on the bar sets
/// the value from the pointer. A ScrollContent that names it keeps the two in step.
class Scrollbar final : public UiBehaviour {
public:
    Scrollbar() : UiBehaviour(UiKind::scrollbar) {}

    float value = 0.0f;
    /// The handle's length as a fraction of the bar.
    float size = 0.2f;
    ScrollbarDirection direction = ScrollbarDirection::leftToRight;
    bool interactable = true;
    /// Its anchors are set from value and size at each layout.
    Handle<UiRect> handleRect;

    void setValue(float v) { value = clamp01(v); }
    bool horizontal() const {
        return direction == ScrollbarDirection::leftToRight || direction == ScrollbarDirection::rightToLeft;
    }

    static void reflect(TypeBuilder<Scrollbar>& t);
};

} // namespace platform
