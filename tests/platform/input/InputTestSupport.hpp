/*
 * Lets the input tests decide exactly what a device reports and step time one frame at a time. At
 * each poll FakeDevice copies its public fields into the InputState and resets none of them, so a
 * value set by a test counts in each later frame until the test changes it. InputWorld joins a
 * World to one InputSystem: a test gives input through the script device or an added FakeDevice,
 * calls frame(), and only then reads state().
 */
#pragma once

#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::input_test {

constexpr float kDt = 1.0f / 60.0f;

/// A device that reports what a test tells it and notes when it was polled.
class FakeDevice final : public InputDevice {
public:
    FakeDevice(InputDeviceOrder order, std::string name, std::vector<std::string>* pollLog)
        : mOrder(order), mName(std::move(name)), mLog(pollLog) {}

    InputDeviceOrder order() const override { return mOrder; }
    void poll(InputState& state, float /*dt*/) override {
        if (mLog != nullptr) {
            mLog->push_back(mName);
        }
        for (InputButton b : down) {
            state.setHeld(b);
        }
        state.addMove(move);
        state.addLookDelta(look);
        if (pointer) {
            state.setPointerPosition(*pointer);
        }
        for (const TouchPoint& t : touches) {
            state.addTouch(t);
        }
        if (keyboardMouseUsed) {
            state.noteKeyboardMouseUsed();
        }
    }

    std::vector<InputButton> down;
    Vec2 move{0.0f};
    Vec2 look{0.0f};
    std::optional<Vec2> pointer;
    std::vector<TouchPoint> touches;
    bool keyboardMouseUsed = false;

private:
    InputDeviceOrder mOrder;
    std::string mName;
    // Not owned and may be null, in which case polls go unrecorded. Otherwise the vector has to
    // outlive the device.
    std::vector<std::string>* mLog;
};

// The members are initialised in the order they are declared, and each uses the one before it, so
// world, input and script have to stay in this order.
struct InputWorld {
    World world;
    InputSystem& input = world.addSystem(std::make_unique<InputSystem>());
    ScriptInputDevice& script = input.script();

    void frame() { world.step(kDt); }
    const InputState& state() const { return input.state(); }
};

} // namespace platform::input_test
