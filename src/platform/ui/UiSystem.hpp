#pragma once

#include "platform/scene/Handle.hpp"
#include "platform/scene/System.hpp"
#include "platform/ui/DrawList.hpp"
#include "platform/ui/Gui.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/TextMeasure.hpp"
#include "platform/ui/TouchOverlay.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Canvas;
class GameObject;
class ScrollContent;
class Scrollbar;
class TextMesh;
class UiBehaviour;
class UiButton;
class World;

/// The pointer as the input layer saw it this frame: pixels from the bottom left (as
/// pointerPosition), the primary button (or a finger) held, and whether there is a pointer at all.
struct UiPointer {
    Vec2 position{0.0f};
    bool held = false;
    bool present = false;
};

/// A button automation can click: where it is and whether it would take a click.
struct Clickable {
    enum class Kind : std::uint8_t { button, guiButton };
    Kind kind = Kind::button;
    /// Pixels from the top left, as drawn.
    Rect rect;
    /// The rectangle's centre in pointer coordinates (pixels from the bottom left), for clickAt.
    Vec2 centre{0.0f};
    bool clickable = false;
};

enum class ClickResult : std::uint8_t { clicked, notFound, notClickable, covered };

/// The world's UI: lays out the canvases and the screen-space texts and images, hit-tests the
/// pointer, runs button clicks and drags, and builds the frame's draw list.
///
/// Each frame, after lateUpdate: the pointer given with setPointer is tested against what the last
/// frame showed (press, release, drag; clicks run their operations then), then everything is laid
/// out again for this frame's screen and the draw list rebuilt: screen images and texts by the z of
/// their objects, then the canvases by sortOrder, each in hierarchy order, then the on-screen touch
/// controls while they show. Last, the immediate GUI
/// pass opens: the buttons onGUI draws are added on top. The pass closes when the next frame
/// begins. The list is complete after dispatchGui and stays as it is until the next frame's
/// lateUpdate (or a refresh).
///
/// Canvases and screen elements join the system when enabled, so add it to the world before the
/// scene loads; ones enabled earlier are picked up at the first layout.
class UiSystem final : public System {
public:
    /// Without a measure, texts are measured with ApproximateTextMeasure.
    explicit UiSystem(World& world, std::unique_ptr<TextMeasure> measure = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void setScreen(Screen screen);
    const Screen& screen() const { return mScreen; }
    int screenWidth() const { return mScreen.width; }
    int screenHeight() const { return mScreen.height; }

    void setTextMeasure(std::unique_ptr<TextMeasure> measure);
    const TextMeasure& textMeasure() const { return *mMeasure; }

    /// The pointer for the coming frame (the input layer calls this before the frame starts).
    void setPointer(const UiPointer& pointer) { mPointer = pointer; }

    /// Closes the last frame's immediate GUI pass: outside onGUI, gui::button answers false.
    void beginFrame(World& world, float unscaledDt) override;
    void afterLateUpdate(World& world) override;

    /// Lays everything out now and rebuilds the draw list (without an immediate GUI pass).
    void refresh();
    const DrawList& drawList() const { return mDrawList; }
    /// The enabled 3D texts, for the renderer (which draws them in the world).
    const std::vector<TextMesh*>& textMeshes();
    /// The on-screen touch controls, drawn over the canvases (the input layer sets what they show).
    TouchOverlay& touchOverlay() { return mTouchOverlay; }
    const TouchOverlay& touchOverlay() const { return mTouchOverlay; }
    gui::Context& guiContext() { return mGui; }
    /// An overlay system (UiOverlay, a full-screen advert) covers the screen: nothing below takes
    /// the pointer, and the window leaves the mouse free.
    bool overlayCovers() const;

    /// Clicks what is on top at the point (pixels from the bottom left) as shown now: a canvas
    /// button runs its operation at once, an immediate GUI button answers at the next onGUI. False
    /// when the point hits nothing clickable.
    bool clickAt(Vec2 pointerPixel);
    /// A canvas button on an object of that name, else an immediate GUI button of the last pass
    /// with that label.
    std::optional<Clickable> findClickable(std::string_view name);
    /// Clicks the named button at its centre, as a player would; nothing happens when it is not
    /// clickable or something else lies on top there.
    ClickResult clickObject(std::string_view name);

    /// What is wrong with the buttons as laid out now, one line each: a button a player can reach
    /// (not covered, not scrolled out of its view) that lies partly outside the screen, or over
    /// another such button. Empty when the screen is fine.
    std::vector<std::string> layoutProblems() const;

    /// Lets two elements overlap on the screen: objects named `a` and `b` (each with everything
    /// below it), for a plate behind its text or an icon on its bar. An element always may lie
    /// over its own parents.
    void allowOverlap(std::string a, std::string b);
    /// What is wrong with everything the screen shows as laid out now, one line each: an element
    /// (a screen text or image, a canvas image or text, an on-screen touch control) that lies
    /// partly outside the screen, or over another without an allowance. What an element covering
    /// the whole screen hides (drawn before it: the level behind an end panel's dim) is left out,
    /// and so are elements that show nothing (no text, clear colour). Empty when the screen is fine.
    std::vector<std::string> screenLayoutProblems() const;

    /// Between pointer coordinates (bottom left, y up) and drawing coordinates (top left, y down).
    Vec2 toDrawPoint(Vec2 pointerPixel) const;
    Vec2 toPointerPoint(Vec2 drawPixel) const;

private:
    friend class UiBehaviour;

    /// Maps a UI element's local canvas units to pixels (y up): offset + scale × point.
    struct Frame {
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
    };
    /// What a click over an element reaches: its nearest button, scrollbar and scroll view.
    struct Handlers {
        Handle<UiButton> button;
        Handle<Scrollbar> bar;
        Handle<ScrollContent> scroll;
    };
    struct Hit {
        Rect rect;
        Handlers handlers;
    };
    struct ButtonEntry {
        Handle<UiButton> button;
        Rect rect;
    };
    /// The draw commands one element added, [first, end) of the draw list's commands.
    struct DrawnEntry {
        Handle<UiBehaviour> element;
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };

    void join(UiBehaviour& element);
    void leave(UiBehaviour& element);
    void scanWorld();

    void layoutCanvas(Canvas& canvas);
    void layoutNode(GameObject& object, Rect parentRect, Frame parentFrame, Handlers handlers, Rect clip);
    Rect screenClip() const;
    void layoutScreenElements();
    void noteDrawn(UiBehaviour& element, std::size_t firstCommand);
    void processPointer();
    const Hit* topHit(Vec2 drawPoint) const;
    void dragBar(Scrollbar& bar, Vec2 drawPoint);

    World& mWorld;
    Screen mScreen;
    std::unique_ptr<TextMeasure> mMeasure;
    DrawList mDrawList;
    TextLayout mTextLayout;
    gui::Context mGui;
    TouchOverlay mTouchOverlay;

    std::vector<Handle<UiBehaviour>> mCanvases;
    std::vector<Handle<UiBehaviour>> mScreenElements;
    std::vector<TextMesh*> mTextMeshes;
    bool mScanned = false;

    // Scratch for one layout, kept between frames.
    std::vector<std::pair<int, std::uint32_t>> mCanvasOrder;
    std::vector<std::pair<float, std::uint32_t>> mScreenOrder;
    std::vector<Hit> mHits;
    std::vector<ButtonEntry> mButtons;
    std::vector<DrawnEntry> mDrawn;
    std::vector<std::pair<std::string, std::string>> mAllowedOverlaps;

    // Pointer tracking.
    UiPointer mPointer;
    bool mWasHeld = false;
    Vec2 mPressPoint{0.0f};
    Vec2 mLastPoint{0.0f};
    Handle<UiButton> mPressedButton;
    Handle<UiButton> mHoveredButton;
    Handle<Scrollbar> mDraggedBar;
    Handle<ScrollContent> mDragCandidate;
    Handle<ScrollContent> mDragging;
    bool mGuiHasPress = false;
    std::vector<Handle<UiButton>> mClicks;
};

} // namespace platform
