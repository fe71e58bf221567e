/*
 * Registers the image's public fields with the reflection builder by name; a value written
 * straight into fillAmount does not pass through setFillAmount()'s clamp.
 */
#include "platform/ui/UiImage.hpp"

#include "platform/data/Reflect.hpp"

namespace platform {

void UiImage::reflect(TypeBuilder<UiImage>& t) {
    t.field("color", &UiImage::color)
        .field("sprite", &UiImage::sprite)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillOrigin", &UiImage::fillOrigin)
        .field("fillAmount", &UiImage::fillAmount)
        .field("raycastTarget", &UiImage::raycastTarget);
}

} // namespace platform
