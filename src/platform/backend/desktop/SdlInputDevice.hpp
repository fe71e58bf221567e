#pragma once
// Keyboard, mouse and gamepads through SDL2, with the default bindings (docs/controls.md).
// The window hands it every event, so a key tapped between two frames still counts once.

#include "platform/input/InputDevice.hpp"
#include "platform/input/InputState.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <bitset>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class SdlInputDevice final : public InputDevice {
public:
    /// `bindings` is the settings' "bindings" object (or null): {"keys": {"reload": ["R"], ...}}
    /// replaces the keys of the inputs it names; key names are SDL's ("Space", "Left Shift").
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

private:
    struct KeyBinding {
        int scancode;
        InputButton button;
    };
    void openController(int joystickIndex);
    void applyBindings(const nlohmann::json& bindings);

    std::vector<KeyBinding> mKeys;
    /// Forward, back, left, right.
    std::array<std::vector<int>, 4> mMoveKeys;
    std::bitset<kInputButtonCount> mTapped;
    std::vector<_SDL_GameController*> mControllers;
    Vec2 mMouseDelta{0.0f};
    Vec2 mWheel{0.0f};
    std::string mText;
    bool mCaptured = false;
    bool mLoggedNoGamepad = false;
};

} // namespace platform
