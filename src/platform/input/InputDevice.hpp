#pragma once

namespace platform {

class InputState;

/// The order devices are read in each frame; later devices add to what earlier ones reported
/// and, for the pointer position, have the last word.
enum class InputDeviceOrder : int { keyboardMouse = 0, gamepad = 1, touch = 2, script = 3 };

/// A source of input. Each frame the InputSystem calls poll once on every device, in device order.
/// A device reports levels: the buttons it has down (setHeld), its share of the axes, its pointer
/// and touches; the system works out what was pressed and released. A device whose button went
/// down and up between two polls must still report it held for one poll, or the press is lost.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual InputDeviceOrder order() const = 0;
    /// `dt` is the unscaled length of the frame about to run, in seconds.
    virtual void poll(InputState& state, float dt) = 0;
};

} // namespace platform
