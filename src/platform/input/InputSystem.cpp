/*
 * Runs the input side of a frame: every device is polled in order into one shared InputState, the
 * touch controls are applied, and the frame is closed. If the world has a UiSystem, it then
 * receives a single pointer, taken from a free finger or else from the mouse state.
 */
#include "platform/input/InputSystem.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

namespace platform {

InputSystem::InputSystem() {
    auto script = std::make_unique<ScriptInputDevice>();
    // The raw pointer is taken before ownership moves into mDevices; it stays valid as long as the
    // device remains there.
    mScript = script.get();
    addDevice(std::move(script));
}

InputSystem::~InputSystem() = default;

InputDevice& InputSystem::addDevice(std::unique_ptr<InputDevice> device) {
    InputDevice& ref = *device;
    // upper_bound places a device after those of equal order, so equals are polled in the order
    // they were added: adding order 2 to 0, 2, 3 inserts at index 2.
    const auto at = std::upper_bound(mDevices.begin(), mDevices.end(), ref.order(),
                                     [](InputDeviceOrder order, const std::unique_ptr<InputDevice>& d) {
                                         return static_cast<int>(order) < static_cast<int>(d->order());
                                     });
    mDevices.insert(at, std::move(device));
    return ref;
}

void InputSystem::beginFrame(World& world, float unscaledDt) {
    mState.beginFrame();
    for (const auto& device : mDevices) {
        device->poll(mState, unscaledDt);
    }
    auto* ui = world.system<UiSystem>();
    // Applied before endFrame, so whatever it adds to the state is included in the clamping and
    // the press and release edges.
    mTouch.apply(mState, ui != nullptr ? ui->screen() : Screen{});
    mState.endFrame();

    if (ui != nullptr) {
        mTouch.show(ui->touchOverlay());
        UiPointer pointer;
        const TouchPoint* finger = nullptr;
        for (int i = 0; i < mState.touchPointCount() && finger == nullptr; ++i) {
            if (!mTouch.takes(mState.touch(i).id)) {
                finger = &mState.touch(i);
            }
        }
        if (finger != nullptr) {
            // The first finger no control took acts as the pointer, as a mouse would.
            pointer.position = finger->position;
            // A finger lifted this frame still supplies its position but is not held, so the UI
            // sees the release where it happened.
            pointer.held = finger->phase != TouchPhase::ended && finger->phase != TouchPhase::cancelled;
            pointer.present = true;
        } else {
            pointer.position = mState.pointerPosition();
            pointer.held = mState.pointerHeld(PointerButton::left);
            pointer.present = mState.hasPointer();
        }
        ui->setPointer(pointer);
    }
}

} // namespace platform
