#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/UiBehaviour.hpp"
#include "platform/ui/UiRect.hpp"

#include <string>

namespace platform {

/// A viewport (this object's UiRect) over a larger content rectangle (a direct child's UiRect),
/// moved by dragging anywhere over the viewport or through a scrollbar. The scroll value is 0 with
/// the content's left (bottom) edge on the viewport's and 1 with its right (top) edge on the
/// viewport's. Drag events run "Type.Operation"s on the drag target (this object when none is set):
/// onBeginDrag once the pointer has moved dragThreshold pixels, onDrag every frame it moves, and
/// onEndDrag on release.
class ScrollContent final : public UiBehaviour {
public:
    ScrollContent() : UiBehaviour(UiKind::scrollContent) {}

    Handle<UiRect> content;
    bool horizontal = true;
    bool vertical = false;
    Handle<Scrollbar> scrollbar;
    Handle<GameObject> dragTarget;
    std::string onBeginDrag;
    std::string onDrag;
    std::string onEndDrag;
    float dragThreshold = 10.0f;
    /// The content is drawn, and takes clicks, only inside the viewport.
    bool clipContent = true;

    bool dragging() const { return mDragging; }
    /// As found at the last layout, 0..1 (0 when the content fits the viewport).
    float value() const { return mValue; }

    static void reflect(TypeBuilder<ScrollContent>& t);

private:
    friend class UiSystem;
    /// Runs one of the drag operations on the target.
    void fire(const std::string& operation);

    bool mDragging = false;
    float mValue = 0.0f;
    /// The scrollbar value the content was last matched with; a different one was set by hand.
    float mSyncedValue = -1.0f;
    /// Canvas units of the content's parent per screen pixel.
    Vec2 mUnitsPerPixel{1.0f};
};

} // namespace platform
