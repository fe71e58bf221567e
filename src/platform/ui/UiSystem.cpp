/*
 * Lays out and draws the UI and routes the pointer to buttons, scrollbars and scroll views.
 * refresh() rebuilds the draw list, the hit list, the button list and the drawn ranges in one walk
 * over the screen elements and then the canvases; what is appended later lies on top, so hits are
 * searched from the back. afterLateUpdate() handles the pointer against the previous layout, runs
 * the clicks it queued, lays out again and then opens the immediate GUI pass. Automation refreshes
 * first and uses the same lists, while the layout checks read what the last refresh left.
 */
#include "platform/ui/UiSystem.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/ScrollContent.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/TextMesh.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiText.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

/// The UI components of one object, found in one pass over its components.
struct Parts {
    Canvas* canvas = nullptr;
    UiRect* rect = nullptr;
    UiImage* image = nullptr;
    UiText* text = nullptr;
    UiButton* button = nullptr;
    Scrollbar* bar = nullptr;
    ScrollContent* scroll = nullptr;
};

// The first component of a kind wins and later ones on the same object are ignored. Disabled
// components are returned too, so the caller tests enabled() itself. The static_casts rely on
// uiKind() naming the concrete class.
Parts partsOf(const GameObject& object) {
    Parts p;
    for (const auto& c : object.components()) {
        auto* ui = dynamic_cast<UiBehaviour*>(c.get());
        if (ui == nullptr) {
            continue;
        }
        switch (ui->uiKind()) {
        case UiKind::canvas:
            p.canvas = p.canvas != nullptr ? p.canvas : static_cast<Canvas*>(ui);
            break;
        case UiKind::rect:
            p.rect = p.rect != nullptr ? p.rect : static_cast<UiRect*>(ui);
            break;
        case UiKind::image:
            p.image = p.image != nullptr ? p.image : static_cast<UiImage*>(ui);
            break;
        case UiKind::text:
            p.text = p.text != nullptr ? p.text : static_cast<UiText*>(ui);
            break;
        case UiKind::button:
            p.button = p.button != nullptr ? p.button : static_cast<UiButton*>(ui);
            break;
        case UiKind::scrollbar:
            p.bar = p.bar != nullptr ? p.bar : static_cast<Scrollbar*>(ui);
            break;
        case UiKind::scrollContent:
            p.scroll = p.scroll != nullptr ? p.scroll : static_cast<ScrollContent*>(ui);
            break;
        default:
            break;
        }
    }
    return p;
}

// Alpha is multiplied as well: an image at alpha 0.8 under a state colour at alpha 0.5 is drawn at
// 0.4.
Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// A rectangle's pivot point and size inside its parent's rectangle (both in the parent's units).
struct Placed {
    Vec2 pivotPoint{0.0f};
    Vec2 size{0.0f};
};

// With the default anchors and pivot (all 0.5), a parent of 200x100 at the origin, sizeDelta
// 100x100 and anchoredPosition (10, 0), the size is 100x100 and the pivot point (110, 50).
Placed place(const UiRect& r, Rect parent) {
    const Vec2 parentMin{parent.x, parent.y};
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 anchorMin = parentMin + r.anchorMin * parentSize;
    const Vec2 anchorMax = parentMin + r.anchorMax * parentSize;
    Placed p;
    // Anchors set apart make the size follow the parent: anchors 0 and 1 in a parent 200 wide with
    // a sizeDelta of -20 give 180.
    p.size = anchorMax - anchorMin + r.sizeDelta;
    p.pivotPoint = anchorMin + (anchorMax - anchorMin) * r.pivot + r.anchoredPosition;
    return p;
}

// The search starts at the parent, so a canvas on the object itself does not count. refresh() uses
// this to leave nested canvases to the walk of the canvas above them.
bool hasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().get<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

UiSystem::UiSystem(World& world, std::unique_ptr<TextMeasure> measure)
    : mWorld(world), mMeasure(measure ? std::move(measure) : std::make_unique<ApproximateTextMeasure>()) {}

// The current context is a pointer shared outside this object and would dangle once mGui is gone.
// A context set by someone else is left in place.
UiSystem::~UiSystem() {
    if (gui::current() == &mGui) {
        gui::setCurrent(nullptr);
    }
}

// Keeps both sides at 1 or more and the scale above zero: a 0x0 screen is stored as 1x1, and a
// scale that is negative or not a number becomes 1.
void UiSystem::setScreen(Screen screen) {
    screen.width = std::max(screen.width, 1);
    screen.height = std::max(screen.height, 1);
    screen.scale = screen.scale > 0.0f ? screen.scale : 1.0f;
    mScreen = screen;
}

// Takes ownership. Null brings back the approximate measure, because layout dereferences mMeasure
// without a check.
void UiSystem::setTextMeasure(std::unique_ptr<TextMeasure> measure) {
    mMeasure = measure ? std::move(measure) : std::make_unique<ApproximateTextMeasure>();
}

// The pointer counts y up from the bottom and drawing counts it down from the top: on a screen 600
// high, y 100 becomes 500. The same flip leads back in toPointerPoint().
Vec2 UiSystem::toDrawPoint(Vec2 pointerPixel) const {
    return {pointerPixel.x, static_cast<float>(mScreen.height) - pointerPixel.y};
}

Vec2 UiSystem::toPointerPoint(Vec2 drawPixel) const {
    return {drawPixel.x, static_cast<float>(mScreen.height) - drawPixel.y};
}

// mJoined keeps an element from being listed twice when both scanWorld() and a direct call bring
// it in. Text meshes are held as raw pointers, so leave() must run before one is destroyed; the
// others are handles, and refresh() drops the dead ones. Anything that is neither a mesh nor a
// canvas goes to the screen elements, where layout takes whatever is not a ScreenImage for a
// ScreenText, so pass no other kinds.
void UiSystem::join(UiBehaviour& element) {
    if (element.mJoined) {
        return;
    }
    element.mJoined = true;
    if (element.uiKind() == UiKind::textMesh) {
        mTextMeshes.push_back(static_cast<TextMesh*>(&element));
        return;
    }
    (element.uiKind() == UiKind::canvas ? mCanvases : mScreenElements).emplace_back(&element);
}

// Scans the world if that has not happened yet, so meshes that were there before are listed. The
// reference is to the live list, which join() and leave() change under a caller that iterates it.
const std::vector<TextMesh*>& UiSystem::textMeshes() {
    if (!mScanned) {
        scanWorld();
    }
    return mTextMeshes;
}

// Clearing mJoined lets the element join again later. Leaving without being listed is harmless,
// since the erase then finds nothing.
void UiSystem::leave(UiBehaviour& element) {
    if (element.uiKind() == UiKind::textMesh) {
        std::erase(mTextMeshes, static_cast<TextMesh*>(&element));
        element.mJoined = false;
        return;
    }
    const Handle<UiBehaviour> h(&element);
    std::erase(element.uiKind() == UiKind::canvas ? mCanvases : mScreenElements, h);
    element.mJoined = false;
}

// Picks up only the kinds that start a walk or stand alone. Rects, images, texts, buttons and
// scroll parts are not listed, because layoutNode() meets them on its way down from a canvas.
void UiSystem::scanWorld() {
    mScanned = true;
    for (GameObject* object : mWorld.allObjects()) {
        for (const auto& c : object->components()) {
            auto* ui = dynamic_cast<UiBehaviour*>(c.get());
            if (ui != nullptr && ui->isActiveAndEnabled() &&
                (ui->uiKind() == UiKind::canvas || ui->uiKind() == UiKind::screenText ||
                 ui->uiKind() == UiKind::screenImage || ui->uiKind() == UiKind::textMesh)) {
                join(*ui);
            }
        }
    }
}

// ---- frame -----------------------------------------------------------------------------------

void UiSystem::beginFrame(World& /*world*/, float /*unscaledDt*/) {
    mGui.endPass();
    if (gui::current() == &mGui) {
        gui::setCurrent(nullptr);
    }
}

void UiSystem::afterLateUpdate(World& /*world*/) {
    mGui.endPass();
    // Runs before refresh(), so the pointer is tested against the rectangles of the last layout.
    processPointer();
    // Operations run after the walk over the hits; a click may change or destroy anything.
    for (const Handle<UiButton>& h : mClicks) {
        // An earlier click in this loop may have destroyed this button, so its handle is resolved
        // just before the call.
        if (UiButton* b = h.get()) {
            b->click();
        }
    }
    mClicks.clear();
    // Laid out after the clicks, so that what they changed is already in this frame's draw list.
    refresh();
    // Must follow refresh(), which clears the draw list the pass is given.
    mGui.beginPass(mDrawList, mTextLayout, *mMeasure, screenClip());
    // Stays current on return, so GUI calls made later in the frame reach this pass until
    // beginFrame() ends it.
    gui::setCurrent(&mGui);
    // An overlay system draws above everything; covering the screen, it keeps the game's GUI out.
    if (UiOverlay* overlay = mWorld.system<UiOverlay>()) {
        overlay->drawOverlay(mDrawList, mGui, mTextLayout, *mMeasure, mScreen);
        if (overlay->coversScreen()) {
            // Comes after drawOverlay(), which is handed mGui directly and does not depend on the
            // current context.
            gui::setCurrent(nullptr);
        }
    }
}

// The system is looked up on each call, so no pointer to an overlay is kept that could outlive it.
bool UiSystem::overlayCovers() const {
    const UiOverlay* overlay = mWorld.system<UiOverlay>();
    return overlay != nullptr && overlay->coversScreen();
}

void UiSystem::refresh() {
    if (!mScanned) {
        scanWorld();
    }
    // These lists describe one and the same layout and must be cleared together: mDrawn holds
    // index ranges into the draw list's commands, which would point at foreign commands if only
    // one of the two were rebuilt.
    mDrawList.clear();
    mHits.clear();
    mButtons.clear();
    mDrawn.clear();
    // Drawn first, so the screen elements lie below the canvases.
    layoutScreenElements();

    // The loops below dereference these handles without a check, so the dead ones have to go
    // first.
    std::erase_if(mCanvases, [](const Handle<UiBehaviour>& h) { return !h.alive(); });
    mCanvasOrder.clear();
    for (std::uint32_t i = 0; i < mCanvases.size(); ++i) {
        auto* canvas = static_cast<Canvas*>(mCanvases[i].get());
        // A nested canvas is reached by layoutNode() through its parent; laying it out here as
        // well would draw it twice.
        if (!hasCanvasAbove(canvas->gameObject())) {
            mCanvasOrder.emplace_back(canvas->sortOrder, i);
        }
    }
    // The pairs compare by sortOrder and then by index, so the higher order is drawn later, on
    // top, and equal orders keep their place in the list.
    std::sort(mCanvasOrder.begin(), mCanvasOrder.end());
    for (const auto& [order, index] : mCanvasOrder) {
        layoutCanvas(*static_cast<Canvas*>(mCanvases[index].get()));
    }
    mTouchOverlay.draw(mDrawList, mScreen, *mMeasure);
}

void UiSystem::layoutScreenElements() {
    std::erase_if(mScreenElements, [](const Handle<UiBehaviour>& h) { return !h.alive(); });
    mScreenOrder.clear();
    for (std::uint32_t i = 0; i < mScreenElements.size(); ++i) {
        // A larger z is drawn later and so lies on top; equal z falls back to the index, which
        // keeps the order stable from frame to frame.
        mScreenOrder.emplace_back(mScreenElements[i]->transform().position().z, i);
    }
    std::sort(mScreenOrder.begin(), mScreenOrder.end());

    const auto width = static_cast<float>(mScreen.width);
    const auto height = static_cast<float>(mScreen.height);
    for (const auto& [z, index] : mScreenOrder) {
        UiBehaviour* element = mScreenElements[index].get();
        const Vec3 at = element->transform().position();
        // The position is a fraction of the screen with y up: (0.5, 0.25) on 800x600 is the point
        // (400, 150).
        const Vec2 point{at.x * width, at.y * height};
        const std::size_t firstCommand = mDrawList.commands().size();
        if (element->uiKind() == UiKind::screenImage) {
            const auto* image = static_cast<const ScreenImage*>(element);
            const Rect inset = image->screenInset(mScreen);
            DrawRect rect;
            // The inset's y is its lower edge, while a draw rectangle starts at its top: with
            // height 600, point y 150, inset y -20 and inset height 40, the top is 600 - 170 =
            // 430.
            rect.rect = Rect{point.x + inset.x, height - (point.y + inset.y + inset.height), inset.width, inset.height};
            rect.clip = screenClip();
            rect.color = image->drawnColor();
            rect.sprite = mDrawList.store(image->texture.name);
            mDrawList.addRect(rect);
        } else {
            auto* text = static_cast<ScreenText*>(element);
            // A positive fraction overwrites fontSize at each layout, so a size set directly holds
            // only while the fraction is zero or less.
            if (text->fontSizeFraction > 0.0f) {
                text->fontSize = fontSizeFor(text->fontSizeFraction, mScreen);
            }
            if (text->text.empty()) {
                continue;
            }
            TextStyle style;
            style.fontSize = static_cast<float>(text->fontSize > 0 ? text->fontSize : ScreenText::kDefaultFontSize);
            style.lineSpacing = text->lineSpacing;
            style.color = text->color;
            style.richText = text->richText;
            style.font = mDrawList.store(text->font.name);
            style.effect = text->textEffect();
            style.clip = screenClip();
            const Vec2 offset = text->offsetOn(mScreen);
            const Vec2 drawPoint{point.x + offset.x, height - (point.y + offset.y)};
            mTextLayout.atPoint(mDrawList, text->text, style, drawPoint, text->anchor, text->alignment, *mMeasure);
        }
        noteDrawn(*element, firstCommand);
    }
}

// Stores the half-open range of commands the element added: with first 5 and three commands the
// entry is 5 to 8. An element that added none gets no entry, so the layout check does not see it.
void UiSystem::noteDrawn(UiBehaviour& element, std::size_t firstCommand) {
    const std::size_t end = mDrawList.commands().size();
    if (end > firstCommand) {
        mDrawn.push_back(
            {Handle<UiBehaviour>(&element), static_cast<std::uint32_t>(firstCommand), static_cast<std::uint32_t>(end)});
    }
}

void UiSystem::layoutCanvas(Canvas& canvas) {
    // Dividing the screen by the pixels per unit gives the root rectangle in canvas units, and the
    // frame's scale turns units back into pixels: 1920 pixels at 2 per unit make a root 960 wide.
    const float ppu = canvas.pixelsPerUnit(mScreen.width, mScreen.height, mScreen.scale);
    const Rect root{0.0f, 0.0f, static_cast<float>(mScreen.width) / ppu, static_cast<float>(mScreen.height) / ppu};
    const Frame frame{Vec2{0.0f}, Vec2{ppu}};
    // The walk starts at the children, so components beside the root canvas on its own object are
    // not drawn. An inactive child takes its whole subtree out of the layout.
    for (const Transform* child : canvas.transform().children()) {
        if (child->gameObject().activeInHierarchy()) {
            layoutNode(child->gameObject(), root, frame, {}, screenClip());
        }
    }
}

Rect UiSystem::screenClip() const {
    return Rect{0.0f, 0.0f, static_cast<float>(mScreen.width), static_cast<float>(mScreen.height)};
}

// Handlers and clip are passed by value: what an element sets for itself reaches its descendants
// but not its siblings. A press on a label inside a button thus finds the button.
void UiSystem::layoutNode(GameObject& object, Rect parentRect, Frame parentFrame, Handlers handlers, Rect clip) {
    const Parts parts = partsOf(object);
    if (parts.canvas != nullptr && !parts.canvas->enabled()) {
        return;
    }

    // The element's own rectangle (relative to its pivot) and the frame it maps to pixels with.
    Rect local = parentRect;
    // An object without a UiRect keeps its parent's rectangle and frame, so its children are
    // placed as if they hung directly below that parent.
    Frame frame = parentFrame;
    if (parts.rect != nullptr) {
        const Placed placed = place(*parts.rect, parentRect);
        // The origin is the pivot: size 100x40 with pivot (0.5, 0) gives x -50, y 0, width 100,
        // height 40. Scaling this rectangle therefore leaves the pivot where it is.
        local = Rect{-parts.rect->pivot.x * placed.size.x, -parts.rect->pivot.y * placed.size.y, placed.size.x,
                     placed.size.y};
        // The pivot point is in the parent's units, so it is mapped with the parent's scale. The
        // element's own localScale enters only in the next step and does not shift the element.
        frame.offset = parentFrame.offset + parentFrame.scale * placed.pivotPoint;
        frame.scale = parentFrame.scale * parts.rect->localScale;
    }
    const Vec2 a = frame.offset + frame.scale * Vec2{local.x, local.y};
    const Vec2 b = frame.offset + frame.scale * Vec2{local.x + local.width, local.y + local.height};
    // A negative scale swaps the corners; taking the minimum and maximum keeps width and height
    // from going negative.
    const Vec2 lo = glm::min(a, b);
    const Vec2 hi = glm::max(a, b);
    const Rect screenRect{lo.x, static_cast<float>(mScreen.height) - hi.y, hi.x - lo.x, hi.y - lo.y};
    if (parts.rect != nullptr) {
        parts.rect->mRect = local;
        parts.rect->mScreenRect = screenRect;
    }

    if (parts.scroll != nullptr && parts.scroll->enabled()) {
        ScrollContent& scroll = *parts.scroll;
        // Replaces an outer scroll view, so a drag goes to the innermost one around the pressed
        // element.
        handlers.scroll = Handle<ScrollContent>(&scroll);
        // Lets a drag in pixels be turned into content units: a scale of 2 gives 0.5 units per
        // pixel. The lower bound avoids a division by zero when an element is scaled to nothing.
        scroll.mUnitsPerPixel = Vec2{1.0f} / glm::max(glm::abs(frame.scale), Vec2{1e-6f});
        UiRect* content = scroll.content.get();
        // The content has to be a direct child, because it is placed here against this viewport's
        // rectangle. Moving it now, before the children are walked, makes the move show in this
        // same layout.
        if (content != nullptr && content->transform().parent() == &object.transform()) {
            // One scrollbar follows one axis; when the view scrolls horizontally, that axis is
            // taken even if it scrolls vertically too.
            const int axis = scroll.horizontal ? 0 : 1;
            const Placed placed = place(*content, local);
            const float extent = placed.size[axis] * content->localScale[axis];
            // The content's left or lower edge in viewport units. An extent of 300 with pivot 0.5
            // and its pivot point at 0 starts at -150.
            const float contentMin = placed.pivotPoint[axis] - content->pivot[axis] * extent;
            const float viewMin = axis == 0 ? local.x : local.y;
            const float range = extent - (axis == 0 ? local.width : local.height);
            // The share of the hidden length already scrolled past. In a view from -50 to 50, that
            // content has a range of 200 and gives (-50 + 150) / 200 = 0.5. Content no longer than
            // the view has nothing to scroll and yields 0.
            float value = range > 0.0f ? (viewMin - contentMin) / range : 0.0f;
            // A bar value that differs from the one written at the last layout was changed from
            // outside. While mSyncedValue is negative this test fails, and the content's position
            // sets the bar instead.
            Scrollbar* bar = scroll.scrollbar.get();
            if (bar != nullptr && scroll.mSyncedValue >= 0.0f && bar->value != scroll.mSyncedValue && range > 0.0f) {
                // Moved through the scrollbar: the content follows.
                const float wanted = viewMin - bar->value * range;
                // Shifts by the difference, whatever the anchors are: a bar at 0.25 wants the edge
                // at -50 - 50 = -100, so content starting at -150 moves by 50.
                content->anchoredPosition[axis] += wanted - contentMin;
                value = bar->value;
            }
            scroll.mValue = clamp01(value);
            if (bar != nullptr) {
                bar->value = scroll.mValue;
                // Remembers what was just written, so the next layout does not take it for a move
                // of the bar.
                scroll.mSyncedValue = bar->value;
            }
        }
    }
    if (parts.bar != nullptr && parts.bar->enabled()) {
        Scrollbar& bar = *parts.bar;
        // A bar that is not interactable is still given a hit rectangle below, but no handler, so
        // a press on it does not drag it.
        if (bar.interactable) {
            handlers.bar = Handle<Scrollbar>(&bar);
        }
        // The anchors are set before the children are walked, so a handle below this object
        // already stands in its new place in this layout.
        if (UiRect* handle = bar.handleRect.get()) {
            const float size = clamp01(bar.size);
            const bool reversed =
                bar.direction == ScrollbarDirection::rightToLeft || bar.direction == ScrollbarDirection::topToBottom;
            // The handle travels only the part of the bar it does not fill: value 0.5 with size
            // 0.2 starts at 0.5 * 0.8 = 0.4 and ends at 0.6. Reversed, value 0.25 starts at 0.75 *
            // 0.8 = 0.6.
            const float start = (reversed ? 1.0f - clamp01(bar.value) : clamp01(bar.value)) * (1.0f - size);
            const int axis = bar.horizontal() ? 0 : 1;
            handle->anchorMin[axis] = start;
            handle->anchorMax[axis] = start + size;
            handle->anchorMin[1 - axis] = 0.0f;
            handle->anchorMax[1 - axis] = 1.0f;
        }
    }
    if (parts.button != nullptr) {
        handlers.button = Handle<UiButton>(parts.button);
        // Listed even when it cannot be clicked, so automation can tell such a button from a
        // missing one. The rectangle is the unclipped one, which the edge check in
        // layoutProblems() needs.
        mButtons.push_back({handlers.button, screenRect});
    }
    // Parts cut off by a scroll view's viewport take no pointer.
    const Rect hitRect = intersect(screenRect, clip);
    // These catch the pointer over their whole rectangle even without an image. The entry precedes
    // those of the children, so the children win where they overlap it.
    if (parts.button != nullptr || parts.scroll != nullptr || parts.bar != nullptr) {
        mHits.push_back({hitRect, handlers});
    }

    const std::size_t firstCommand = mDrawList.commands().size();
    if (parts.image != nullptr && parts.image->enabled()) {
        const UiImage& image = *parts.image;
        DrawRect rect;
        rect.rect = screenRect;
        rect.clip = clip;
        rect.color = image.color;
        // An enabled button tints the image; with the component disabled the image keeps its own
        // colour.
        if (parts.button != nullptr && parts.button->enabled()) {
            rect.color = multiply(rect.color, parts.button->stateColor());
        }
        rect.sprite = mDrawList.store(image.sprite.name);
        rect.fillMethod = image.fillMethod;
        // Clamped again because the field is public and can be set without setFillAmount().
        rect.fillAmount = clamp01(image.fillAmount);
        const float fill = rect.fillAmount;
        const bool fromFar = image.fillOrigin != 0;
        if (image.fillMethod == FillMethod::horizontal) {
            // Rectangle and texture range shrink together, so the sprite is cropped and not
            // squeezed. Width 200 at fill 0.25 cuts 150 and leaves 50 with uv width 0.25; filled
            // from the right, x moves by 150 and uv.x becomes 0.75.
            const float cut = screenRect.width * (1.0f - fill);
            rect.rect.width -= cut;
            rect.uv.width = fill;
            if (fromFar) {
                rect.rect.x += cut;
                rect.uv.x = 1.0f - fill;
            }
        } else if (image.fillMethod == FillMethod::vertical) {
            // Origin 0 is the bottom: the visible part keeps the bottom edge.
            const float cut = screenRect.height * (1.0f - fill);
            rect.rect.height -= cut;
            rect.uv.height = fill;
            if (fromFar) {
                rect.uv.y = 0.0f;
            } else {
                // Drawing counts y downwards, so keeping the bottom edge means moving the top
                // down: height 100 at fill 0.25 moves it by 75 and starts the texture at 0.75.
                rect.rect.y += cut;
                rect.uv.y = 1.0f - fill;
            }
        }
        mDrawList.addRect(rect);
        // The whole rectangle catches the pointer, not just the filled part: a bar at fill 0 still
        // blocks what lies below it.
        if (image.raycastTarget) {
            mHits.push_back({hitRect, handlers});
        }
    }
    if (parts.text != nullptr && parts.text->enabled()) {
        const UiText& text = *parts.text;
        if (!text.text.empty()) {
            TextStyle style;
            // The size is in canvas units and follows the vertical scale: 24 at scale 2 becomes 48
            // pixels. The absolute value keeps it positive under a mirrored scale.
            style.fontSize = static_cast<float>(text.fontSize) * std::abs(frame.scale.y);
            style.lineSpacing = text.lineSpacing;
            style.color = text.color;
            style.richText = text.richText;
            style.font = mDrawList.store(text.font.name);
            style.effect = text.textEffect();
            style.effect.distance *= std::abs(frame.scale.y);
            style.clip = clip;
            mTextLayout.inRect(mDrawList, text.text, style, screenRect, text.alignment, *mMeasure);
        }
        // Outside the test for empty text, so an empty label still catches the pointer.
        if (text.raycastTarget) {
            mHits.push_back({hitRect, handlers});
        }
    }
    if (parts.image != nullptr || parts.text != nullptr) {
        // An image and a text on one object share one entry, so the layout check sees them as one
        // element and does not report them as overlapping each other.
        noteDrawn(parts.image != nullptr ? static_cast<UiBehaviour&>(*parts.image) : *parts.text, firstCommand);
    }

    // A scroll view shows (and takes clicks for) its content only inside its viewport.
    const Rect childClip =
        parts.scroll != nullptr && parts.scroll->enabled() && parts.scroll->clipContent ? hitRect : clip;
    // Each child is placed in this element's rectangle and drawn after it, in sibling order. Since
    // hitRect is already cut by the incoming clip, nested viewports can only narrow what shows.
    for (const Transform* child : object.transform().children()) {
        if (child->gameObject().activeInHierarchy()) {
            layoutNode(child->gameObject(), local, frame, handlers, childClip);
        }
    }
}

// ---- pointer ---------------------------------------------------------------------------------

std::vector<std::string> UiSystem::layoutProblems() const {
    constexpr float kSlack = 0.5f; // pixels of rounding allowed at the edges
    std::vector<std::string> problems;
    std::vector<std::pair<const UiButton*, Rect>> reachable;
    // Reads the last layout without refreshing it, so changes made since then are not seen.
    for (const ButtonEntry& entry : mButtons) {
        const UiButton* button = entry.button.get();
        if (button == nullptr || !button->isActiveAndEnabled()) {
            continue;
        }
        // The centre stands for the whole button: if something else is on top there, the button is
        // left out of both checks.
        const Vec2 centre{entry.rect.x + entry.rect.width * 0.5f, entry.rect.y + entry.rect.height * 0.5f};
        const Hit* hit = topHit(centre);
        if (hit == nullptr || hit->handlers.button.get() != button) {
            continue; // covered, or scrolled out of its view: not a button the player meets here
        }
        reachable.emplace_back(button, entry.rect);
        const Rect& r = entry.rect;
        // A button can be reachable and still stick out: from x -10 to 90 its centre, 40, is on
        // the screen, but -10 is below -0.5.
        if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > static_cast<float>(mScreen.width) + kSlack ||
            r.y + r.height > static_cast<float>(mScreen.height) + kSlack) {
            problems.push_back(fmt::format(
                "\"{}\" lies outside the {}x{} screen (x {:.0f} to {:.0f}, y {:.0f} to {:.0f})",
                button->gameObject().name(), mScreen.width, mScreen.height, r.x, r.x + r.width, r.y, r.y + r.height));
        }
    }
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        for (std::size_t j = i + 1; j < reachable.size(); ++j) {
            const Rect overlap = intersect(reachable[i].second, reachable[j].second);
            // Both sides must exceed the slack, so buttons that merely touch along an edge are not
            // reported.
            if (overlap.width > kSlack && overlap.height > kSlack) {
                problems.push_back(fmt::format("\"{}\" overlaps \"{}\"", reachable[i].first->gameObject().name(),
                                               reachable[j].first->gameObject().name()));
            }
        }
    }
    return problems;
}

// Each name also stands for everything below an object of that name, and the order of the two does
// not matter. screenLayoutProblems() honours the list; layoutProblems() does not consult it.
void UiSystem::allowOverlap(std::string a, std::string b) {
    mAllowedOverlaps.emplace_back(std::move(a), std::move(b));
}

namespace {

/// An element as the screen shows it, for the layout check.
struct Shown {
    /// Null for an on-screen touch control.
    const GameObject* object = nullptr;
    // A view into the object's own name or the control's name, so an entry is good only while that
    // text lives.
    std::string_view name;
    Rect rect;
};

// Matches the object or an ancestor, so one name allows a whole panel. A touch control has no
// object and matches by its own name alone.
bool namedOnPath(const Shown& s, std::string_view name) {
    if (s.object == nullptr) {
        return s.name == name;
    }
    for (const Transform* t = &s.object->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject().name() == name) {
            return true;
        }
    }
    return false;
}

// Strict: an object is not above itself.
bool isAbove(const GameObject& upper, const GameObject& lower) {
    for (const Transform* t = lower.transform().parent(); t != nullptr; t = t->parent()) {
        if (t == &upper.transform()) {
            return true;
        }
    }
    return false;
}

// The smallest rectangle around both, gaps included: spans 0 to 10 and 20 to 30 become 0 to 30.
Rect unite(Rect a, Rect b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

// Each edge of the inner rectangle may stick out by up to the slack and still count as covered.
bool covers(Rect outer, Rect inner, float slack) {
    return outer.x <= inner.x + slack && outer.y <= inner.y + slack &&
           outer.x + outer.width >= inner.x + inner.width - slack &&
           outer.y + outer.height >= inner.y + inner.height - slack;
}

} // namespace

// Judges the commands drawn at the last refresh, not the layout rectangles, so a filled bar counts
// with its visible part and an element that is transparent or scrolled away does not count.
std::vector<std::string> UiSystem::screenLayoutProblems() const {
    constexpr float kSlack = 0.5f;  // pixels of rounding allowed at the edges and in overlaps
    constexpr float kClear = 0.02f; // an alpha below this shows nothing
    const Rect screen = screenClip();
    const auto& commands = mDrawList.commands();
    std::vector<Shown> shown;
    for (const DrawnEntry& entry : mDrawn) {
        const UiBehaviour* element = entry.element.get();
        // The range may belong to a draw list that has since become shorter; skipping it keeps the
        // indexing below within bounds.
        if (element == nullptr || entry.end > commands.size()) {
            continue;
        }
        std::optional<Rect> bounds;
        for (std::uint32_t i = entry.first; i < entry.end; ++i) {
            const DrawCommand& command = commands[i];
            Rect r;
            Rect clip;
            float alpha = 0.0f;
            if (command.kind == DrawCommand::Kind::rect) {
                const DrawRect& d = mDrawList.rects()[command.index];
                r = d.rect;
                clip = d.clip;
                alpha = d.color.a;
            } else {
                const DrawText& d = mDrawList.texts()[command.index];
                r = d.bounds;
                clip = d.clip;
                for (std::uint32_t k = 0; k < d.runCount; ++k) {
                    // The most opaque run decides, so a text counts as visible when just one of
                    // its colours is.
                    alpha = std::max(alpha, mDrawList.runsOf(d)[k].color.a);
                }
            }
            // A scroll view's viewport cuts what shows; the screen's own edge is what is checked.
            if (!covers(clip, screen, kSlack)) {
                r = intersect(r, clip);
            }
            if (alpha < kClear || r.width <= kSlack || r.height <= kSlack) {
                continue;
            }
            bounds = bounds ? unite(*bounds, r) : r;
        }
        if (!bounds) {
            continue;
        }
        // Entries come in drawing order, so everything collected so far lies below this one. The
        // backdrop itself is not kept either, or it would overlap all that follows.
        if (covers(*bounds, screen, kSlack)) {
            shown.clear(); // a backdrop over the whole screen: what lies below is not what the player reads
            continue;
        }
        shown.push_back({&element->gameObject(), element->gameObject().name(), *bounds});
    }
    // Added after the walk, so a full-screen backdrop does not remove the controls.
    if (mTouchOverlay.visible) {
        const TouchLayout layout(mScreen);
        for (std::size_t i = 0; i < kTouchControlCount; ++i) {
            const auto control = static_cast<TouchControl>(i);
            const TouchCircle& c = control == TouchControl::stick ? layout.stickZone() : layout.shape(control);
            const Vec2 centre = toDrawPoint(c.centre);
            // The circle is checked as its bounding square, so an element near a corner can be
            // reported without touching the circle.
            shown.push_back({nullptr, touchControlName(control),
                             Rect{centre.x - c.radius, centre.y - c.radius, c.radius * 2.0f, c.radius * 2.0f}});
        }
    }

    std::vector<std::string> problems;
    for (const Shown& s : shown) {
        const Rect& r = s.rect;
        if (!covers(screen, r, kSlack)) {
            problems.push_back(
                fmt::format("\"{}\" lies outside the {}x{} screen (x {:.0f} to {:.0f}, y {:.0f} to {:.0f})", s.name,
                            mScreen.width, mScreen.height, r.x, r.x + r.width, r.y, r.y + r.height));
        }
    }
    // A child lying over its ancestor is normal and passes. Otherwise the pair must match a
    // registered one in either order: with "Menu" and "Hint" allowed, anything below the one may
    // overlap anything below the other.
    const auto allowed = [this](const Shown& a, const Shown& b) {
        if (a.object != nullptr && b.object != nullptr &&
            (isAbove(*a.object, *b.object) || isAbove(*b.object, *a.object))) {
            return true;
        }
        return std::any_of(mAllowedOverlaps.begin(), mAllowedOverlaps.end(), [&](const auto& pair) {
            return (namedOnPath(a, pair.first) && namedOnPath(b, pair.second)) ||
                   (namedOnPath(a, pair.second) && namedOnPath(b, pair.first));
        });
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Rect overlap = intersect(shown[i].rect, shown[j].rect);
            if (overlap.width > kSlack && overlap.height > kSlack && !allowed(shown[i], shown[j])) {
                problems.push_back(fmt::format("\"{}\" overlaps \"{}\" (x {:.0f} to {:.0f}, y {:.0f} to {:.0f})",
                                               shown[i].name, shown[j].name, overlap.x, overlap.x + overlap.width,
                                               overlap.y, overlap.y + overlap.height));
            }
        }
    }
    return problems;
}

// Searched from the back because the last entry lies on top. The pointer leads into mHits and is
// good only until the next refresh() clears that list. Null when nothing is there.
const UiSystem::Hit* UiSystem::topHit(Vec2 drawPoint) const {
    for (std::size_t i = mHits.size(); i-- > 0;) {
        if (mHits[i].rect.contains(drawPoint)) {
            return &mHits[i];
        }
    }
    return nullptr;
}

void UiSystem::dragBar(Scrollbar& bar, Vec2 drawPoint) {
    const UiRect* rect = bar.gameObject().get<UiRect>();
    if (rect == nullptr) {
        return;
    }
    // The bar's place at the last layout, in the same top-left pixels as drawPoint.
    const Rect r = rect->screenRect();
    const float size = clamp01(bar.size);
    float t = 0.0f;
    if (bar.horizontal()) {
        const float travel = (1.0f - size) * r.width;
        // A handle that fills the bar has nowhere to go; returning here also avoids dividing by
        // zero.
        if (travel <= 0.0f) {
            return;
        }
        // Puts the middle of the handle under the pointer: a bar at x 100, 200 wide, with size 0.2
        // has a travel of 160, so the pointer at 200 gives (200 - 100 - 20) / 160 = 0.5.
        t = (drawPoint.x - r.x - 0.5f * size * r.width) / travel;
    } else {
        const float travel = (1.0f - size) * r.height;
        if (travel <= 0.0f) {
            return;
        }
        // Measured up from the bottom edge, since a larger value lies higher while draw y grows
        // downwards.
        t = (r.y + r.height - drawPoint.y - 0.5f * size * r.height) / travel;
    }
    const bool reversed =
        bar.direction == ScrollbarDirection::rightToLeft || bar.direction == ScrollbarDirection::topToBottom;
    // Undoes the reversal layoutNode() applies when it places the handle. Past the ends of the bar
    // t lies outside 0 to 1 and is passed on as it is.
    bar.setValue(reversed ? 1.0f - t : t);
}

void UiSystem::processPointer() {
    // A pointer that disappears while held counts as released, so a press cannot stay stuck.
    const bool held = mPointer.present && mPointer.held;
    const bool pressed = held && !mWasHeld;
    const bool released = !held && mWasHeld;
    mWasHeld = held;
    const Vec2 p = toDrawPoint(mPointer.position);
    mGui.setHover(p, mPointer.present);

    const bool overGui = mPointer.present && mGui.buttonAt(p).has_value();
    // The immediate GUI is above the canvases, so a GUI button under the pointer or a covering
    // overlay leaves the elements below without hover, press or click.
    const Hit* hit = mPointer.present && !overGui && !overlayCovers() ? topHit(p) : nullptr;
    UiButton* hovered = hit != nullptr ? hit->handlers.button.get() : nullptr;
    // The flag is taken from the old button before the new one gets it, so two buttons are not
    // highlighted at once.
    if (UiButton* old = mHoveredButton.get(); old != nullptr && old != hovered) {
        old->mHovered = false;
    }
    mHoveredButton = Handle<UiButton>(hovered);
    if (hovered != nullptr) {
        hovered->mHovered = true;
    }

    if (pressed) {
        mPressPoint = p;
        // Kept until the release: a press begun on the GUI cannot turn into a drag or a click on a
        // canvas element, wherever the pointer moves.
        mGuiHasPress = overGui;
        if (overGui) {
            mGui.pointerPressed(p);
        } else if (hit != nullptr) {
            UiButton* button = hit->handlers.button.get();
            // A button that is not clickable still covers what is below but takes no press.
            mPressedButton = Handle<UiButton>(button != nullptr && button->clickable() ? button : nullptr);
            mDraggedBar = hit->handlers.bar;
            mDragCandidate = hit->handlers.scroll;
            if (Scrollbar* bar = mDraggedBar.get()) {
                // The bar takes precedence over a button around it, and the handle jumps to the
                // pointer at once, without waiting for a move.
                mPressedButton = nullptr;
                dragBar(*bar, p);
            }
        }
    } else if (held && !mGuiHasPress) {
        // Works from the stored handle, not from what is under the pointer, so the drag goes on
        // when the pointer slides off the bar.
        if (Scrollbar* bar = mDraggedBar.get()) {
            dragBar(*bar, p);
        } else if (ScrollContent* scroll = mDragging.get()) {
            // y is flipped to match anchoredPosition, which grows upwards: moving from draw y 300
            // to 280 gives +20.
            const Vec2 delta{p.x - mLastPoint.x, mLastPoint.y - p.y};
            // onDrag fires only in frames in which the pointer moved.
            if (delta != Vec2{0.0f}) {
                if (UiRect* content = scroll->content.get()) {
                    if (scroll->horizontal) {
                        content->anchoredPosition.x += delta.x * scroll->mUnitsPerPixel.x;
                    }
                    if (scroll->vertical) {
                        content->anchoredPosition.y += delta.y * scroll->mUnitsPerPixel.y;
                    }
                }
                scroll->fire(scroll->onDrag);
            }
        } else if (ScrollContent* candidate = mDragCandidate.get();
                   candidate != nullptr && glm::length(p - mPressPoint) >= candidate->dragThreshold) {
            // A drag takes over from a press on a button inside the scroll view.
            mDragging = mDragCandidate;
            // This frame only starts the drag. The content follows from the next one on, by the
            // movement since mLastPoint, so it does not jump by the threshold distance.
            mDragCandidate = nullptr;
            if (UiButton* button = mPressedButton.get()) {
                // Must happen before the handle is dropped; the code further down finds the button
                // only through that handle.
                button->mPressed = false;
            }
            mPressedButton = nullptr;
            candidate->mDragging = true;
            candidate->fire(candidate->onBeginDrag);
        }
    }
    if (UiButton* button = mPressedButton.get()) {
        button->mPressed = held;
    }

    if (released) {
        if (mGuiHasPress) {
            mGui.pointerReleased(p);
        } else if (ScrollContent* scroll = mDragging.get()) {
            scroll->mDragging = false;
            scroll->fire(scroll->onEndDrag);
        } else if (UiButton* button = mPressedButton.get();
                   button != nullptr && hit != nullptr && hit->handlers.button == mPressedButton) {
            // The release has to land on the button that took the press. The click is queued, not
            // run here, since it may destroy elements this method still uses.
            mClicks.push_back(mPressedButton);
        }
        if (UiButton* button = mPressedButton.get()) {
            button->mPressed = false;
        }
        // Forgets the whole gesture, so the next press starts from nothing left over.
        mPressedButton = nullptr;
        mDraggedBar = nullptr;
        mDragCandidate = nullptr;
        mDragging = nullptr;
        mGuiHasPress = false;
    }
    mLastPoint = p;
}

// ---- automation ------------------------------------------------------------------------------

bool UiSystem::clickAt(Vec2 pointerPixel) {
    // Brings the hit list up to date, so a click sees changes made since the last frame.
    refresh();
    const Vec2 p = toDrawPoint(pointerPixel);
    // The same precedence as for the real pointer: first a GUI button, then the overlay, then the
    // canvases.
    if (const auto guiButton = mGui.buttonAt(p)) {
        mGui.queueClick(*guiButton);
        return true;
    }
    const Hit* hit = overlayCovers() ? nullptr : topHit(p);
    if (hit == nullptr) {
        return false;
    }
    if (UiButton* button = hit->handlers.button.get(); button != nullptr && button->clickable()) {
        // Runs at once, unlike a pointer click. The operation may change the UI, so nothing from
        // hit is used afterwards. True means a button was there, not that an operation was called.
        button->click();
        return true;
    }
    if (Scrollbar* bar = hit->handlers.bar.get()) {
        dragBar(*bar, p);
        return true;
    }
    // Something was hit, but neither a clickable button nor a bar stands behind it, such as a
    // plain image.
    return false;
}

std::optional<Clickable> UiSystem::findClickable(std::string_view name) {
    refresh();
    // Canvas buttons come before GUI buttons of the same name, and among equal names the first in
    // drawing order is returned.
    for (const ButtonEntry& entry : mButtons) {
        UiButton* button = entry.button.get();
        if (button != nullptr && button->gameObject().name() == name) {
            Clickable c;
            c.kind = Clickable::Kind::button;
            c.rect = entry.rect;
            // The centre is in pointer pixels with y up, while rect keeps the draw list's y down.
            c.centre =
                toPointerPoint({entry.rect.x + entry.rect.width * 0.5f, entry.rect.y + entry.rect.height * 0.5f});
            c.clickable = button->clickable();
            return c;
        }
    }
    if (const auto index = mGui.buttonNamed(name)) {
        const Rect r = mGui.shownButton(*index).rect;
        Clickable c;
        c.kind = Clickable::Kind::guiButton;
        c.rect = r;
        c.centre = toPointerPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        c.clickable = true;
        return c;
    }
    return std::nullopt;
}

ClickResult UiSystem::clickObject(std::string_view name) {
    const std::optional<Clickable> found = findClickable(name);
    if (!found) {
        return ClickResult::notFound;
    }
    if (!found->clickable) {
        return ClickResult::notClickable;
    }
    const Vec2 p = toDrawPoint(found->centre);
    const auto guiOnTop = mGui.buttonAt(p);
    if (found->kind == Clickable::Kind::guiButton) {
        // The label is compared, not the index, so another GUI button with the same label on top
        // is accepted too.
        if (!guiOnTop || mGui.shownButton(*guiOnTop).label != name) {
            return ClickResult::covered;
        }
        mGui.queueClick(*guiOnTop);
        return ClickResult::clicked;
    }
    // A GUI button or a covering overlay above the centre counts as covering the button, just as
    // for the pointer.
    const Hit* hit = guiOnTop || overlayCovers() ? nullptr : topHit(p);
    UiButton* button = hit != nullptr ? hit->handlers.button.get() : nullptr;
    // Compared by name: if another button of that name lies on top, that one is clicked.
    if (button == nullptr || button->gameObject().name() != name) {
        return ClickResult::covered;
    }
    // The result is dropped, so "clicked" says that the click reached the button, not that an
    // operation ran.
    button->click();
    return ClickResult::clicked;
}

} // namespace platform
