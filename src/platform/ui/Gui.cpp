/*
 * Runs immediate-mode buttons, where the call that draws a button also reports its click. Between
 * beginPass() and endPass() each button call records its rectangle and label, adds its face and
 * text to the draw list, and looks for a matching queued click. endPass() turns the recorded
 * buttons into the shown ones, which pointer events and lookups search between passes. A click
 * found that way waits in a queue until a later pass draws the same button.
 */
#include "platform/ui/Gui.hpp"

#include "platform/ui/TextLayout.hpp"

#include <algorithm>

namespace platform::gui {
namespace {

// The one pointer to the pass in progress, as immediate GUIs have: onGUI takes no arguments, so
// gui::button finds its context here. Only the UiSystem sets it.
thread_local Context* tCurrent = nullptr;

const Color kFace{0.25f, 0.25f, 0.25f, 0.85f};
const Color kFaceHover{0.35f, 0.35f, 0.35f, 0.9f};
const Color kFacePressed{0.15f, 0.15f, 0.15f, 0.9f};

} // namespace

Context* current() {
    return tCurrent;
}

void setCurrent(Context* context) {
    tCurrent = context;
}

bool button(Rect rect, std::string_view label) {
    return tCurrent != nullptr && tCurrent->button(rect, label);
}

void Context::beginPass(DrawList& out, TextLayout& layout, const TextMeasure& measure, Rect screen) {
    mScreen = screen;
    // Expiry comes before counting: a new click has 0, becomes 1 in the pass that may answer it,
    // and is dropped when the following pass begins. Counting first would drop it before any
    // button could see it.
    std::erase_if(mPending, [](const Pending& p) { return p.passes >= 1; });
    for (Pending& p : mPending) {
        ++p.passes;
    }
    mCurrent.clear();
    mCurrentChars.clear();
    mOut = &out;
    mLayout = &layout;
    mMeasure = &measure;
}

void Context::endPass() {
    // Without a pass in progress a swap would bring the older buttons back. Swapping also lets
    // both buffers keep their memory.
    if (mOut != nullptr) {
        mLast.swap(mCurrent);
        mLastChars.swap(mCurrentChars);
    }
    mOut = nullptr;
}

const std::vector<Context::Stored>& Context::shown() const {
    return mOut != nullptr ? mCurrent : mLast;
}

const std::string& Context::shownChars() const {
    return mOut != nullptr ? mCurrentChars : mLastChars;
}

std::size_t Context::shownButtonCount() const {
    return shown().size();
}

ButtonRecord Context::shownButton(std::size_t i) const {
    // The label points into the pass's character buffer, so it must not be kept once a new pass
    // begins. The index must be below shownButtonCount().
    return {shown()[i].rect, labelOf(shown()[i], shownChars())};
}

std::optional<std::size_t> Context::buttonAt(Vec2 point) const {
    const auto& buttons = shown();
    // Searches from the last drawn button, since later ones lie on top. Testing before the
    // decrement lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = buttons.size(); i-- > 0;) {
        if (buttons[i].rect.contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> Context::buttonNamed(std::string_view label) const {
    const auto& buttons = shown();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (labelOf(buttons[i], shownChars()) == label) {
            return i;
        }
    }
    return std::nullopt;
}

void Context::queueClick(std::size_t shownIndex) {
    if (shownIndex < shown().size()) {
        const Stored& s = shown()[shownIndex];
        // The rectangle and label are copied because the next pass rebuilds the buttons and their
        // characters.
        mPending.push_back({s.rect, std::string(labelOf(s, shownChars())), 0});
    }
}

void Context::pointerPressed(Vec2 point) {
    mPressed = buttonAt(point);
    if (mPressed) {
        // Kept for button(), which recognises the pressed button by its rectangle.
        mPressedRect = shown()[*mPressed].rect;
    }
}

void Context::pointerReleased(Vec2 point) {
    // Two empty optionals compare equal, so mPressed is tested first; otherwise a press and
    // release both on empty space would read a missing index.
    if (mPressed && buttonAt(point) == mPressed) {
        queueClick(*mPressed);
    }
    mPressed.reset();
}

void Context::setHover(Vec2 point, bool present) {
    mHover = point;
    mHoverPresent = present;
}

bool Context::button(Rect rect, std::string_view label) {
    if (mOut == nullptr) {
        return false;
    }
    // The offset is the buffer's size before the label is appended, so these two steps must stay
    // in this order.
    mCurrent.push_back(
        {rect, static_cast<std::uint32_t>(mCurrentChars.size()), static_cast<std::uint32_t>(label.size())});
    mCurrentChars.append(label);

    const bool hovered = mHoverPresent && rect.contains(mHover);
    DrawRect face;
    face.rect = rect;
    face.clip = mScreen;
    // The pressed look needs the pointer still over the button, so dragging off it shows the plain
    // face again.
    face.color = mPressed && hovered && mPressedRect == rect ? kFacePressed : (hovered ? kFaceHover : kFace);
    mOut->addRect(face);
    TextStyle style;
    style.fontSize = kFontSize;
    style.richText = false;
    style.clip = mScreen;
    mLayout->inRect(*mOut, label, style, rect, TextAnchor::middleCenter, *mMeasure);

    // The match is exact, so a button that moved or changed its label since the click gets no
    // answer. One call uses up one click; of two identical buttons, the first drawn takes it.
    const auto it = std::find_if(mPending.begin(), mPending.end(),
                                 [&](const Pending& p) { return p.rect == rect && p.label == label; });
    if (it == mPending.end()) {
        return false;
    }
    mPending.erase(it);
    return true;
}

} // namespace platform::gui
