#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/UiBehaviour.hpp"

namespace platform {

enum class CanvasScaleMode : std::uint8_t {
    /// One canvas unit is scaleFactor × the screen's scale pixels.
    constantPixelSize,
    /// Canvas units follow the screen: the reference resolution fills it, matched by width,
    /// height or between them (matchWidthOrHeight).
    scaleWithScreenSize,
    /// Canvas units follow the screen so that the whole reference resolution fits on it, at any
    /// aspect ratio: the screen is at least as wide and as tall as the reference, in canvas units.
    /// What is laid out inside the reference stays on screen from 4:3 to 21:9 and on phones.
    fitReference,
};

/// A screen-space overlay: its object's UI children are laid out over the whole screen in canvas
/// units, drawn in hierarchy order (the last sibling on top). Canvases draw by sortOrder, then in
/// the order they were enabled. A canvas below another canvas is laid out as part of it.
class Canvas final : public UiBehaviour {
public:
    Canvas() : UiBehaviour(UiKind::canvas) {}

    CanvasScaleMode scaleMode = CanvasScaleMode::scaleWithScreenSize;
    /// The screen size the canvas was designed for (scaleWithScreenSize, fitReference).
    Vec2 referenceResolution{1280.0f, 720.0f};
    /// 0 follows the width, 1 the height; between them a geometric blend (scaleWithScreenSize).
    float matchWidthOrHeight = 0.5f;
    /// constantPixelSize.
    float scaleFactor = 1.0f;
    int sortOrder = 0;

    /// Pixels per canvas unit on a screen of that size.
    float pixelsPerUnit(int screenWidth, int screenHeight, float screenScale) const;

    static void reflect(TypeBuilder<Canvas>& t);
    std::string validate() const;
};

} // namespace platform
