#include "platform/ui/Canvas.hpp"

#include <cmath>

namespace platform {

float Canvas::pixelsPerUnit(int screenWidth, int screenHeight, float screenScale) const {
    if (scaleMode == CanvasScaleMode::constantPixelSize) {
        return scaleFactor * screenScale;
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float match = clamp01(matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

std::string Canvas::validate() const {
    if (scaleMode == CanvasScaleMode::scaleWithScreenSize &&
        (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)) {
        return "referenceResolution must be positive";
    }
    if (scaleMode == CanvasScaleMode::constantPixelSize && scaleFactor <= 0.0f) {
        return "scaleFactor must be positive";
    }
    return {};
}

} // namespace platform
