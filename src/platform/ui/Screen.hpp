#pragma once

#include "platform/core/Math.hpp"

namespace platform {

/// The output surface the UI lays itself out on. The backend sets it when the window opens or is
/// resized; headless runs keep the default.
struct Screen {
    /// Pixels.
    int width = 1280;
    int height = 720;
    /// Device pixels per logical pixel (a high-density display reports 2). Canvases in constant
    /// pixel size multiply their scale factor by it.
    float scale = 1.0f;

    friend bool operator==(const Screen&, const Screen&) = default;
};

/// A screen text's font size for `fraction` of the screen height: the nearest whole pixel, halves
/// to the even neighbour (0.0625 of 392 px is 24.5 and gives 24).
inline int fontSizeFor(float fraction, const Screen& screen) {
    return roundHalfEven(fraction * static_cast<float>(screen.height));
}

/// A pixel offset given in fractions of the screen width and height.
inline Vec2 pixelOffsetFor(Vec2 fraction, const Screen& screen) {
    return {fraction.x * static_cast<float>(screen.width), fraction.y * static_cast<float>(screen.height)};
}

} // namespace platform
