/*
 * Finds the string inside whichever text component an object has, so callers can read or replace
 * it without knowing the kind. Both public functions go through the same search and so agree on
 * the component.
 */
#include "platform/ui/TextAccess.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "platform/ui/UiText.hpp"

namespace platform {
namespace {

// The pointer leads into the component itself, so it must not be kept beyond that component's
// life. When an object has several text components, the first one wins and the others keep their
// text.
std::string* textOf(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* t = dynamic_cast<UiText*>(c.get())) {
            return &t->text;
        }
        if (auto* t = dynamic_cast<ScreenText*>(c.get())) {
            return &t->text;
        }
        if (auto* t = dynamic_cast<TextMesh*>(c.get())) {
            return &t->text;
        }
    }
    return nullptr;
}

} // namespace

bool setText(GameObject& object, std::string text) {
    std::string* target = textOf(object);
    if (target == nullptr) {
        return false;
    }
    *target = std::move(text);
    return true;
}

const std::string* shownText(const GameObject& object) {
    return textOf(object);
}

} // namespace platform
