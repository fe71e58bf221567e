/*
 * Works out how many pixels one canvas unit covers on a given screen, and checks and registers the
 * settings that decide it.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/data/Reflect.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

float Canvas::pixelsPerUnit(int screenWidth, int screenHeight, float screenScale) const {
    if (scaleMode == CanvasScaleMode::constantPixelSize) {
        return scaleFactor * screenScale;
    }
    // A zero size would divide by zero here or send log2 to minus infinity, so such input falls
    // back to one pixel per unit.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    const float byWidth = static_cast<float>(screenWidth) / referenceResolution.x;
    const float byHeight = static_cast<float>(screenHeight) / referenceResolution.y;
    if (scaleMode == CanvasScaleMode::fitReference) {
        return std::min(byWidth, byHeight);
    }
    // Averaging logarithms weighs doubling and halving equally: ratios 2 and 0.5 at match 0.5 give
    // logs 1 and -1, so the result is exp2(0) = 1, where a plain average would give 1.25.
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    const float match = clamp01(matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// Checks just the fields the current mode reads, so a zero scaleFactor passes under fitReference.
std::string Canvas::validate() const {
    if (scaleMode != CanvasScaleMode::constantPixelSize &&
        (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)) {
        return "referenceResolution must be positive";
    }
    if (scaleMode == CanvasScaleMode::constantPixelSize && scaleFactor <= 0.0f) {
        return "scaleFactor must be positive";
    }
    return {};
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortOrder", &Canvas::sortOrder);
}

} // namespace platform
