/*
 * Places the touch controls for a given screen and draws them. TouchLayout scales a table of
 * fractions into circles in pointer coordinates (y up), which serve both finger tests and drawing,
 * so what is seen and what reacts agree. TouchOverlay::draw builds that layout afresh from the
 * screen, flips the circles to y down and adds shapes and labels to the draw list. The tables are
 * indexed by TouchControl, so their order must match the enum.
 */
#include "platform/ui/TouchOverlay.hpp"

#include "platform/ui/DrawList.hpp"
#include "platform/ui/TextMeasure.hpp"

#include <string_view>

namespace platform {
namespace {

struct Placement {
    /// From the bottom left (stick) or the bottom right (buttons), in screen heights.
    Vec2 offset;
    float radius;
    // Measures the x offset from the right edge, so the buttons keep their distance to that edge
    // on wider screens.
    bool fromRight;
    std::string_view label;
};

// A thumb is about a tenth of a phone held sideways: sizes and places in fractions of the height.
constexpr std::array<Placement, kTouchControlCount> kPlacements{{
    {{0.22f, 0.24f}, 0.12f, false, ""},
    {{0.19f, 0.24f}, 0.095f, true, "FIRE"},
    {{0.19f, 0.47f}, 0.065f, true, "AIM"},
    {{0.42f, 0.12f}, 0.065f, true, "JUMP"},
    {{0.40f, 0.33f}, 0.06f, true, "RELOAD"},
    {{0.36f, 0.53f}, 0.06f, true, "USE"},
    {{0.60f, 0.09f}, 0.06f, true, "CROUCH"},
    {{0.15f, 0.67f}, 0.055f, true, "NEXT"},
}};

// Times the stick's radius: 0.12 of the height becomes a catching circle of 0.192, so a finger may
// land somewhat outside the ring.
constexpr float kStickZone = 1.6f;
constexpr Color kIdle{1.0f, 1.0f, 1.0f, 0.28f};
constexpr Color kHeld{1.0f, 1.0f, 1.0f, 0.5f};
constexpr Color kLabel{1.0f, 1.0f, 1.0f, 0.75f};

} // namespace

std::string_view touchControlName(TouchControl control) {
    constexpr std::array<std::string_view, kTouchControlCount> kNames{
        "TouchStick", "TouchFire", "TouchAim", "TouchJump", "TouchReload", "TouchUse", "TouchCrouch", "TouchNext"};
    const auto i = static_cast<std::size_t>(control);
    // A value past the table, such as TouchControl::count, gets the general name instead of
    // reading out of bounds.
    return i < kNames.size() ? kNames[i] : std::string_view("Touch");
}

TouchLayout::TouchLayout(const Screen& screen) {
    const auto width = static_cast<float>(screen.width);
    mHeight = static_cast<float>(screen.height);
    mHalfWidth = width * 0.5f;
    for (std::size_t i = 0; i < kTouchControlCount; ++i) {
        const Placement& p = kPlacements[i];
        const Vec2 offset = p.offset * mHeight;
        // On a 1920 by 1080 screen the fire button's 0.19 and 0.24 give offsets of 205.2 and
        // 259.2, so its centre is at x 1714.8, y 259.2, and its radius is 102.6.
        mShapes[i] = TouchCircle{{p.fromRight ? width - offset.x : offset.x, offset.y}, p.radius * mHeight};
    }
    const TouchCircle& stick = shape(TouchControl::stick);
    mStickZone = TouchCircle{stick.centre, stick.radius * kStickZone};
}

std::optional<TouchControl> TouchLayout::buttonAt(Vec2 p) const {
    // Starts at 1 because index 0 is the stick. Where two circles overlap, the button that comes
    // first in the enum wins.
    for (std::size_t i = 1; i < kTouchControlCount; ++i) {
        if (mShapes[i].contains(p)) {
            return static_cast<TouchControl>(i);
        }
    }
    return std::nullopt;
}

void TouchOverlay::draw(DrawList& out, const Screen& screen, const TextMeasure& measure) const {
    if (!visible) {
        return;
    }
    const TouchLayout layout(screen);
    const auto height = static_cast<float>(screen.height);
    const Rect clip{0.0f, 0.0f, static_cast<float>(screen.width), height};
    // The sprite names are stored once here and shared by all the circles drawn below.
    const TextRef disc = out.store("disc");
    const TextRef ring = out.store("ring");
    // Pointer coordinates (y up) to drawing coordinates (y down).
    auto square = [height](Vec2 centre, float radius) {
        // Gives the top left corner after the flip: on a screen 1080 high, a centre at 259.2 with
        // radius 102.6 has its top edge at 1080 - 259.2 - 102.6 = 718.2.
        return Rect{centre.x - radius, height - centre.y - radius, radius * 2.0f, radius * 2.0f};
    };
    auto circle = [&](Vec2 centre, float radius, TextRef sprite, Color colour) {
        DrawRect r;
        r.rect = square(centre, radius);
        r.clip = clip;
        r.color = colour;
        r.sprite = sprite;
        out.addRect(r);
    };
    for (std::size_t i = 0; i < kTouchControlCount; ++i) {
        const TouchCircle& c = layout.shape(static_cast<TouchControl>(i));
        const Color colour = active.test(i) ? kHeld : kIdle;
        if (static_cast<TouchControl>(i) == TouchControl::stick) {
            circle(c.centre, c.radius, ring, colour);
            // The knob's offset is still y up, like the centre, and is flipped along with it in
            // square. At full deflection the knob's centre lies on the ring, so part of the knob
            // reaches outside.
            circle(c.centre + stick * c.radius, c.radius * 0.45f, disc, colour);
            continue;
        }
        circle(c.centre, c.radius, disc, colour);
        const std::string_view label = kPlacements[i].label;
        // The six-letter labels, RELOAD and CROUCH, take the smaller factor to fit their circles.
        const float fontSize = c.radius * (label.size() > 4 ? 0.42f : 0.55f);
        const float width = measure.width(label, fontSize);
        const float lineHeight = measure.lineHeight(fontSize);
        DrawText text;
        // Centred by hand from the measured size, so the single run below can start at the corner
        // of these bounds.
        text.bounds = Rect{c.centre.x - width * 0.5f, height - c.centre.y - lineHeight * 0.5f, width, lineHeight};
        text.clip = clip;
        text.fontSize = fontSize;
        text.lineHeight = lineHeight;
        text.anchor = TextAnchor::middleCenter;
        out.addText(text);
        DrawTextRun run;
        run.position = Vec2{text.bounds.x, text.bounds.y};
        run.width = width;
        run.text = out.store(label);
        run.color = kLabel;
        out.addRun(run);
    }
}

} // namespace platform
