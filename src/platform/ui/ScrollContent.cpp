/*
 * Runs a scroll view's named drag operations on the object that should receive them, and lists the
 * view's settings for reflection.
 */
#include "platform/ui/ScrollContent.hpp"

#include "platform/data/Reflect.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/UiButton.hpp"

namespace platform {

void ScrollContent::fire(const std::string& operation) {
    if (operation.empty()) {
        return;
    }
    // A serial of 0 means no target was set, so this object receives the call. A target that was
    // set but no longer resolves gives null and the event is dropped, not sent to this object
    // instead.
    GameObject* object = dragTarget.worldSerial() == 0 ? &gameObject() : dragTarget.get();
    if (object != nullptr) {
        callNamedOperation(*object, operation);
    }
}

// The private drag state is left out, as it belongs to the running scroll and not to its settings.
void ScrollContent::reflect(TypeBuilder<ScrollContent>& t) {
    t.field("content", &ScrollContent::content)
        .field("horizontal", &ScrollContent::horizontal)
        .field("vertical", &ScrollContent::vertical)
        .field("scrollbar", &ScrollContent::scrollbar)
        .field("dragTarget", &ScrollContent::dragTarget)
        .field("onBeginDrag", &ScrollContent::onBeginDrag)
        .field("onDrag", &ScrollContent::onDrag)
        .field("onEndDrag", &ScrollContent::onEndDrag)
        .field("dragThreshold", &ScrollContent::dragThreshold)
        .field("clipContent", &ScrollContent::clipContent);
}

} // namespace platform
