/*
 * Ties the UI component classes to the names under which the type registry knows them, one call
 * for each class. The name strings are independent of the C++ class names, so renaming a class
 * leaves its registered name as it was until the string here is changed too.
 */
#include "platform/ui/UiTypes.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/ScrollContent.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/TextMesh.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiText.hpp"

namespace platform {

void registerUiTypes(TypeRegistry& registry) {
    registerType<Canvas>(registry, "Canvas");
    registerType<UiRect>(registry, "UiRect");
    registerType<UiText>(registry, "UiText");
    registerType<UiImage>(registry, "UiImage");
    registerType<UiButton>(registry, "UiButton");
    registerType<Scrollbar>(registry, "Scrollbar");
    registerType<ScrollContent>(registry, "ScrollContent");
    registerType<ScreenText>(registry, "ScreenText");
    registerType<ScreenImage>(registry, "ScreenImage");
    registerType<TextMesh>(registry, "TextMesh");
}

} // namespace platform
