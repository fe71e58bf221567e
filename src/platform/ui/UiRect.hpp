#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/UiBehaviour.hpp"

namespace platform {

/// Where a UI element sits in its parent's rectangle, in canvas units with y up. The anchors are
/// fractions of the parent's rectangle; the pivot a fraction of this one. The element's size is
/// the span between its anchors plus sizeDelta; its pivot sits at the anchors' point under the
/// pivot, moved by anchoredPosition. localScale scales it (and its children) about the pivot.
/// The object's Transform stays the hierarchy; its position is not used below a canvas.
class UiRect final : public UiBehaviour {
public:
    UiRect() : UiBehaviour(UiKind::rect) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 localScale{1.0f, 1.0f};

    void setAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    /// With both anchors on one point the size is sizeDelta.
    void setSize(Vec2 size) { sizeDelta = size; }
    void setLocalScale(Vec2 s) { localScale = s; }

    /// As laid out at the last layout: the rectangle in its own units relative to the pivot...
    Rect rect() const { return mRect; }
    /// ...and on the screen, in pixels from the top left (scale included).
    Rect screenRect() const { return mScreenRect; }

    static void reflect(TypeBuilder<UiRect>& t);

private:
    friend class UiSystem;
    Rect mRect;
    Rect mScreenRect;
};

} // namespace platform
