/*
 * Registers the authored placement fields with the reflection builder by name; the rectangles
 * computed at layout are left out of the registration.
 */
#include "platform/ui/UiRect.hpp"

#include "platform/data/Reflect.hpp"

namespace platform {

void UiRect::reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("localScale", &UiRect::localScale);
}

} // namespace platform
