#pragma once

#include "platform/input/InputDevice.hpp"
#include "platform/input/InputState.hpp"
#include "platform/input/ScriptInputDevice.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/System.hpp"

#include <memory>
#include <vector>

namespace platform {

class World;

/// Builds the frame's InputState from the devices, in device order (keyboard and mouse, gamepad,
/// touch, script), lets the on-screen touch controls turn their fingers into axes and buttons, and
/// hands the pointer to the world's UiSystem for hit-testing (the first finger no control took, or
/// the mouse).
///
/// The devices are read at the world's systems' beginFrame, before any behaviour's hook, so every
/// hook of the frame (fixedUpdate included) reads the same state. The system always has a script
/// device for automation; the backend adds its own devices.
class InputSystem final : public System {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Devices of the same order are read in the order they were added.
    InputDevice& addDevice(std::unique_ptr<InputDevice> device);
    ScriptInputDevice& script() { return *mScript; }

    /// Reads every device for the frame starting (`unscaledDt`: its length in seconds).
    void beginFrame(World& world, float unscaledDt) override;
    const InputState& state() const { return mState; }

    /// Whether the on-screen touch controls may show: on while a player is present (the kit's
    /// InputMapper sets it), off in menus. Off by default.
    void setTouchControlsWanted(bool wanted) { mTouch.setWanted(wanted); }
    bool touchControlsWanted() const { return mTouch.wanted(); }
    bool touchControlsShown() const { return mTouch.visible(); }

    /// Whether the view may own the mouse: on while a player reads input and no menu shows over the
    /// level (the kit's InputMapper and the in-level menus set it), off in menus. The desktop window
    /// captures the pointer only while it is on. Off by default. Turning it off while a player is
    /// present (a panel over the level) also puts the touch controls away until it is on again, so
    /// the panel's buttons take the fingers.
    void setPointerCaptureWanted(bool wanted) {
        mPointerCaptureWanted = wanted;
        mTouch.setSuspended(!wanted);
    }
    bool pointerCaptureWanted() const { return mPointerCaptureWanted; }

    // The direct queries game code makes.
    int touchCount() const { return mState.touchCount(); }
    Vec2 pointerPosition() const { return mState.pointerPosition(); }

private:
    std::vector<std::unique_ptr<InputDevice>> mDevices;
    ScriptInputDevice* mScript = nullptr;
    InputState mState;
    TouchControls mTouch;
    bool mPointerCaptureWanted = false;
};

} // namespace platform
