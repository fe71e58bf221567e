#pragma once
// The on-screen touch controls as the screen shows them: where each control sits for a screen
// (thumb-sized, scaled from the screen height) and how it looks this frame. The input layer decides
// which finger works which control and tells the overlay; the UI draws it over everything else.

#include "platform/core/Math.hpp"
#include "platform/ui/Screen.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

class DrawList;
class TextMeasure;

/// The controls, in drawing order. The stick moves; the others are buttons held while a finger
/// rests on them.
enum class TouchControl : std::uint8_t { stick, fire, aim, jump, reload, use, crouch, nextWeapon, count };

inline constexpr std::size_t kTouchControlCount = static_cast<std::size_t>(TouchControl::count);

/// The control's name in messages and layout checks ("TouchStick", "TouchFire", ...).
std::string_view touchControlName(TouchControl control);

/// A round control: centre and radius in pointer coordinates (pixels from the bottom left, y up).
struct TouchCircle {
    Vec2 centre{0.0f};
    float radius = 0.0f;

    bool contains(Vec2 p) const { return glm::distance(p, centre) <= radius; }
};

/// Where the controls are on a screen: the move stick at the bottom left, the buttons in an arc
/// round the fire button at the bottom right, and the look area over the rest of the right half.
class TouchLayout {
public:
    explicit TouchLayout(const Screen& screen);

    const TouchCircle& shape(TouchControl c) const { return mShapes[static_cast<std::size_t>(c)]; }
    /// A finger that goes down within this circle takes the stick (a little wider than its base).
    const TouchCircle& stickZone() const { return mStickZone; }
    /// How far the stick's knob travels, in pixels: a finger this far from the centre moves at full speed.
    float stickTravel() const { return shape(TouchControl::stick).radius; }
    /// The button under the point, if any (the stick is not a button).
    std::optional<TouchControl> buttonAt(Vec2 p) const;
    /// The right half of the screen.
    bool inLookArea(Vec2 p) const { return p.x >= mHalfWidth; }
    float screenHeight() const { return mHeight; }

private:
    std::array<TouchCircle, kTouchControlCount> mShapes{};
    TouchCircle mStickZone;
    float mHalfWidth = 0.0f;
    float mHeight = 0.0f;
};

/// What the controls show this frame.
class TouchOverlay {
public:
    bool visible = false;
    /// The stick's knob, -1..1 on each axis (y up).
    Vec2 stick{0.0f};
    /// Buttons a finger holds (and the stick while a finger works it).
    std::bitset<kTouchControlCount> active;

    /// Adds the controls to the list (nothing while hidden). No allocation once the list has grown.
    void draw(DrawList& out, const Screen& screen, const TextMeasure& measure) const;
};

} // namespace platform
