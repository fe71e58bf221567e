#pragma once
// One frame of input, as the game reads it: named buttons (held, pressed this frame, released this
// frame), the move and look axes, the pointer, touches and typed text. Built once a frame by the
// InputSystem from every device; the kit's InputMapper turns it into the game's flags.

#include "platform/core/Math.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Every button the game reads. The automation names are in inputName() and docs/controls.md.
enum class InputButton : std::uint8_t {
    fire,
    aim,
    reload,
    jump,
    crouch,
    prone,
    sprint,
    leanLeft,
    leanRight,
    use,
    melee,
    grenade,
    flashlight,
    fireMode,
    weapon1,
    weapon2,
    weapon3,
    weapon4,
    weapon5,
    weapon6,
    weapon7,
    weapon8,
    weapon9,
    nextWeapon,
    previousWeapon,
    menu,
    pause,
    kick,
    punch,
    pee,
    bulletTime,
    upPad,
    nightVision,
    count,
};

inline constexpr std::size_t kInputButtonCount = static_cast<std::size_t>(InputButton::count);

/// The automation name of a button ("fire", "weapon3", "lean-left").
std::string_view inputName(InputButton button);
/// The button of that automation name.
std::optional<InputButton> findInput(std::string_view name);
/// weapon1..weapon9 for 1..9.
std::optional<InputButton> weaponButton(int slot);

enum class PointerButton : std::uint8_t { left, right, middle, count };
inline constexpr std::size_t kPointerButtonCount = static_cast<std::size_t>(PointerButton::count);

enum class TouchPhase : std::uint8_t { began, moved, stationary, ended, cancelled };

struct TouchPoint {
    /// Stable while the finger stays down.
    int id = 0;
    /// Pixels from the bottom left.
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::began;
};

/// Held, pressed and released bits of a set of buttons.
template <std::size_t N>
struct ButtonBits {
    std::bitset<N> held;
    std::bitset<N> pressed;
    std::bitset<N> released;
};

class InputState {
public:
    static constexpr int kMaxTouches = 10;

    // ---- buttons -------------------------------------------------------------------------
    bool held(InputButton b) const { return mButtons.held.test(index(b)); }
    /// True in exactly the frame the button went down.
    bool pressed(InputButton b) const { return mButtons.pressed.test(index(b)); }
    /// True in exactly the frame the button came up.
    bool released(InputButton b) const { return mButtons.released.test(index(b)); }
    /// Devices report a button as down for this frame (a device's buttons are combined with OR).
    void setHeld(InputButton b) { mButtons.held.set(index(b)); }

    // ---- axes ----------------------------------------------------------------------------
    /// Strafe (x, right positive) and walk (y, forward positive), each in [-1, 1].
    Vec2 move() const { return mMove; }
    /// A look stick (x right, y up), each in [-1, 1]: a turning rate, not a distance.
    Vec2 lookStick() const { return mLookStick; }
    /// The view turn asked for this frame (mouse or touch drag, automation `look`), in degrees
    /// before sensitivity (x right, y up). Not clamped.
    Vec2 lookDelta() const { return mLookDelta; }
    /// Devices add to the axes; the sum is clamped once every device has been read.
    void addMove(Vec2 v) { mMove += v; }
    void addLookStick(Vec2 v) { mLookStick += v; }
    void addLookDelta(Vec2 v) { mLookDelta += v; }

    // ---- pointer -------------------------------------------------------------------------
    /// Pixels from the bottom left; kept from frame to frame until a device moves it.
    Vec2 pointerPosition() const { return mPointerPosition; }
    /// Some device has reported a pointer position.
    bool hasPointer() const { return mHasPointer; }
    bool pointerHeld(PointerButton b) const { return mPointer.held.test(static_cast<std::size_t>(b)); }
    bool pointerPressed(PointerButton b) const { return mPointer.pressed.test(static_cast<std::size_t>(b)); }
    bool pointerReleased(PointerButton b) const { return mPointer.released.test(static_cast<std::size_t>(b)); }
    /// Wheel steps this frame (y up positive).
    Vec2 scroll() const { return mScroll; }
    void setPointerPosition(Vec2 p) {
        mPointerPosition = p;
        mHasPointer = true;
    }
    void setPointerHeld(PointerButton b) { mPointer.held.set(static_cast<std::size_t>(b)); }
    void addScroll(Vec2 v) { mScroll += v; }

    // ---- touch ---------------------------------------------------------------------------
    /// Fingers on the screen this frame (ended and cancelled ones not counted).
    int touchCount() const;
    int touchPointCount() const { return mTouchCount; }
    const TouchPoint& touch(int i) const { return mTouches[static_cast<std::size_t>(i)]; }
    /// False when the frame already has kMaxTouches points.
    bool addTouch(const TouchPoint& t);

    // ---- device kind -------------------------------------------------------------------
    /// A key, a mouse button, the wheel or mouse motion was used this frame (the touch controls
    /// hide then).
    bool keyboardMouseUsed() const { return mKeyboardMouseUsed; }
    void noteKeyboardMouseUsed() { mKeyboardMouseUsed = true; }

    // ---- text ----------------------------------------------------------------------------
    /// Characters typed this frame (UTF-8).
    const std::string& text() const { return mText; }
    void addText(std::string_view t) { mText.append(t); }

    // ---- for the InputSystem -------------------------------------------------------------
    /// Clears what a frame's devices report; keeps the held bits for the edges and the pointer
    /// position.
    void beginFrame();
    /// Clamps the axes and works out pressed and released against the last frame.
    void endFrame();

private:
    static std::size_t index(InputButton b) { return static_cast<std::size_t>(b); }

    ButtonBits<kInputButtonCount> mButtons;
    std::bitset<kInputButtonCount> mLastHeld;
    ButtonBits<kPointerButtonCount> mPointer;
    std::bitset<kPointerButtonCount> mLastPointerHeld;
    Vec2 mMove{0.0f};
    Vec2 mLookStick{0.0f};
    Vec2 mLookDelta{0.0f};
    Vec2 mScroll{0.0f};
    Vec2 mPointerPosition{0.0f};
    bool mHasPointer = false;
    std::array<TouchPoint, kMaxTouches> mTouches{};
    int mTouchCount = 0;
    bool mKeyboardMouseUsed = false;
    std::string mText;
};

} // namespace platform
