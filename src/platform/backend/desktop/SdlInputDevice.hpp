#pragma once
// Keyboard, mouse, gamepads and touch screens through SDL2, with the default bindings
// (docs/controls.md). The window hands it every event, so a key tapped between two frames still
// counts once.

#include "platform/input/InputDevice.hpp"
#include "platform/input/InputState.hpp"
#include "platform/input/TouchTracker.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <bitset>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier): SDL's own name for it

namespace platform {

/// A device code (key, mouse button, controller button or axis) bound to an input.
struct SdlBinding {
    int code;
    InputButton button;
};

class SdlInputDevice final : public InputDevice {
public:
    /// `bindings` is the settings' "bindings" object (or null). Each of its sections replaces the
    /// bindings of the inputs it names: "keys" with SDL key names ("Space", "Left Shift"), "mouse"
    /// with mouse buttons ("Left", "Right", "Middle", "X1", "X2", "Wheel Up", "Wheel Down"),
    /// "gamepad" with SDL game-controller button and axis names ("a", "leftshoulder",
    /// "righttrigger"; "move" and "look" take two axes, x then y). Bad entries are logged, naming
    /// the entry, and skipped.
    explicit SdlInputDevice(const nlohmann::json* bindings = nullptr);
    ~SdlInputDevice() override;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    InputDeviceOrder order() const override { return InputDeviceOrder::keyboardMouse; }
    void poll(InputState& state, float dt) override;

    /// Every SDL event of the frame, before the poll.
    void handle(const SDL_Event& event);
    /// Relative mouse mode: the pointer is hidden and mouse motion turns the view (levels); off,
    /// the pointer moves freely over the UI (menus).
    void setPointerCaptured(bool captured);
    bool pointerCaptured() const { return mCaptured; }
    /// The drawable size in pixels, which finger positions (given by SDL in fractions) are scaled to.
    void setSurfaceSize(int width, int height);

private:
    using Binding = SdlBinding;
    struct AxisPair {
        int x;
        int y;
    };
    void openController(int joystickIndex);
    void applyBindings(const nlohmann::json& bindings);
    void applyKeys(const nlohmann::json& keys);
    void applyMouse(const nlohmann::json& mouse);
    void applyGamepad(const nlohmann::json& pad);
    Vec2 fingerPixel(float x, float y) const;

    std::vector<Binding> mKeys;
    /// Forward, back, left, right.
    std::array<std::vector<int>, 4> mMoveKeys;
    /// Mouse buttons (SDL_BUTTON_*) and the wheel (kWheelUp, kWheelDown).
    std::vector<Binding> mMouse;
    /// Controller buttons, and axes as kPadAxis + axis (held past the trigger threshold).
    std::vector<Binding> mPad;
    AxisPair mMoveStick{0, 1};
    AxisPair mLookStick{2, 3};
    std::bitset<kInputButtonCount> mTapped;
    std::vector<_SDL_GameController*> mControllers;
    TouchTracker mTouches;
    Vec2 mSurface{1280.0f, 720.0f};
    Vec2 mMouseDelta{0.0f};
    Vec2 mWheel{0.0f};
    std::string mText;
    bool mCaptured = false;
    bool mKeyboardMouseUsed = false;
    bool mLoggedNoGamepad = false;
};

} // namespace platform
