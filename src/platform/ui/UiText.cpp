/*
 * Publishes the settings of a canvas text to the reflection layer by name; textEffect() builds its
 * value from three of them, so it needs no entry of its own.
 */
#include "platform/ui/UiText.hpp"

#include "platform/data/Reflect.hpp"

namespace platform {

void UiText::reflect(TypeBuilder<UiText>& t) {
    t.field("text", &UiText::text)
        .field("font", &UiText::font)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("richText", &UiText::richText)
        .field("lineSpacing", &UiText::lineSpacing)
        .field("effect", &UiText::effect)
        .field("effectColor", &UiText::effectColor)
        .field("effectDistance", &UiText::effectDistance)
        .field("raycastTarget", &UiText::raycastTarget);
}

} // namespace platform
