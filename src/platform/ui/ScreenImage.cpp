/*
 * Works out the tint and the pixel rectangle for an image drawn straight on the screen, and lists
 * its settable fields for reflection.
 */
#include "platform/ui/ScreenImage.hpp"

#include "platform/data/Reflect.hpp"

#include <algorithm>

namespace platform {

Color ScreenImage::drawnColor() const {
    // Only alpha is clamped: the default tint of 0.5 gives 1 in each channel, while a red of 0.8
    // stays at 1.6.
    return Color{2.0f * color.r, 2.0f * color.g, 2.0f * color.b, std::clamp(2.0f * color.a, 0.0f, 1.0f)};
}

Rect ScreenImage::screenInset(const Screen& screen) const {
    if (referenceHeight <= 0.0f) {
        return pixelInset;
    }
    // With a referenceHeight of 720 on a screen 1080 high, k is 1.5 and an inset 40 wide becomes
    // 60; the width scales by height too, which keeps the proportions.
    const float k = static_cast<float>(screen.height) / referenceHeight;
    return Rect{pixelInset.x * k, pixelInset.y * k, pixelInset.width * k, pixelInset.height * k};
}

void ScreenImage::reflect(TypeBuilder<ScreenImage>& t) {
    t.field("texture", &ScreenImage::texture)
        .field("color", &ScreenImage::color)
        .field("pixelInset", &ScreenImage::pixelInset)
        .field("referenceHeight", &ScreenImage::referenceHeight);
}

} // namespace platform
