#include "platform/ui/ScrollContent.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/UiButton.hpp"

namespace platform {

void ScrollContent::fire(const std::string& operation) {
    if (operation.empty()) {
        return;
    }
    GameObject* object = dragTarget.worldSerial() == 0 ? &gameObject() : dragTarget.get();
    if (object != nullptr) {
        callNamedOperation(*object, operation);
    }
}

} // namespace platform
