#pragma once

#include "platform/ui/DrawList.hpp"

namespace platform {

struct Screen;
class TextLayout;
class TextMeasure;

namespace gui {
class Context;
}

/// A layer drawn above the whole UI by an engine system that is one (the advertising services'
/// full-screen adverts). The UiSystem finds it among the world's systems each frame.
class UiOverlay {
public:
    virtual ~UiOverlay() = default;
    /// While true the layer covers the screen: the canvases, the screen elements and the game's
    /// immediate GUI below take no pointer and no clicks (automation's clicks on them report
    /// "covered"), and the game's onGUI draws nothing.
    virtual bool coversScreen() const = 0;
    /// Adds the layer to this frame's draw list, after the canvases and screen elements. `gui` is
    /// the frame's immediate GUI pass, already open: the layer's own buttons go through it.
    virtual void drawOverlay(DrawList& out, gui::Context& gui, TextLayout& layout, const TextMeasure& measure,
                             const Screen& screen) = 0;
};

} // namespace platform
