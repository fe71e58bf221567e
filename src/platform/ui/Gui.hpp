#pragma once
// The immediate GUI for onGUI: gui::button(rect, label) draws a button and answers true once per
// click. Rectangles are in pixels from the top left, y down.
//
// The UiSystem owns the context and makes it current after lateUpdate each frame, so buttons drawn
// in onGUI land on top of that frame's draw list. Clicks come from the pointer (a press and a
// release over the same button) or from automation (UiSystem::clickAt, clickObject with the
// label); either is answered by the matching button call of the next onGUI pass.

#include "platform/core/Math.hpp"
#include "platform/ui/DrawList.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextLayout;
class TextMeasure;

namespace gui {

/// A button as a GUI pass drew it.
struct ButtonRecord {
    Rect rect;
    std::string_view label;
};

class Context {
public:
    /// Starts a GUI pass that draws into `out`.
    void beginPass(DrawList& out, TextLayout& layout, const TextMeasure& measure, Rect screen);
    /// Ends the pass: button() draws nothing and answers false until the next one.
    void endPass();

    bool button(Rect rect, std::string_view label);

    /// The buttons on screen, in drawing order (the last on top): those of the latest pass.
    std::size_t shownButtonCount() const;
    ButtonRecord shownButton(std::size_t i) const;
    /// The topmost shown button containing the point (pixels, top left), if any.
    std::optional<std::size_t> buttonAt(Vec2 point) const;
    /// The first shown button with that label, if any.
    std::optional<std::size_t> buttonNamed(std::string_view label) const;

    /// The next pass answers true for the button with the same label and rectangle.
    void queueClick(std::size_t shownIndex);
    /// Pointer edges, in pixels from the top left: a press on a button and a release over the
    /// same one queue its click.
    void pointerPressed(Vec2 point);
    void pointerReleased(Vec2 point);
    void setHover(Vec2 point, bool present);

    static constexpr float kFontSize = 14.0f;

private:
    struct Stored {
        Rect rect;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Pending {
        Rect rect;
        std::string label;
        /// Passes begun since it was queued; a click not answered by the next pass is dropped.
        int passes = 0;
    };

    static std::string_view labelOf(const Stored& s, const std::string& chars) {
        return std::string_view(chars).substr(s.offset, s.length);
    }
    const std::vector<Stored>& shown() const;
    const std::string& shownChars() const;

    DrawList* mOut = nullptr;
    TextLayout* mLayout = nullptr;
    const TextMeasure* mMeasure = nullptr;
    Rect mScreen;
    std::vector<Stored> mCurrent;
    std::string mCurrentChars;
    std::vector<Stored> mLast;
    std::string mLastChars;
    std::vector<Pending> mPending;
    std::optional<std::size_t> mPressed;
    Rect mPressedRect;
    Vec2 mHover{-1.0f};
    bool mHoverPresent = false;
};

/// The context buttons go to (set by the UiSystem; null outside a GUI pass).
Context* current();
void setCurrent(Context* context);

/// Draws a button in the current pass; true once per click. Outside a pass, false.
bool button(Rect rect, std::string_view label);

} // namespace gui
} // namespace platform
