/*
 * Stores what automation asks for between frames and turns it into input when poll runs. Buttons
 * and axes persist across polls, while a look, a pointer move and typed text are cleared once
 * reported. The overloads that take a name look it up and forward to the typed ones, so both share
 * the same button table.
 */
#include "platform/input/ScriptInputDevice.hpp"

namespace platform {
namespace {

// Frame times add up with rounding error; a hold that is this close to its end is over.
constexpr double kTimeSlack = 1e-6;

std::size_t slot(InputButton b) {
    return static_cast<std::size_t>(b);
}

} // namespace

void ScriptInputDevice::poll(InputState& state, float dt) {
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        Button& b = mButtons[i];
        if (b.mode == Mode::down) {
            state.setHeld(static_cast<InputButton>(i));
        } else if (b.mode == Mode::timed) {
            // A hold of 0.05 s at dt 0.02 starts three frames with 0.05, 0.03 and 0.01 left, so
            // the button is held for three and then goes up.
            if (b.remaining > kTimeSlack) {
                state.setHeld(static_cast<InputButton>(i));
                b.remaining -= static_cast<double>(dt);
            }
            // Tested after the subtraction, so isDown already answers false once the last held
            // frame has been polled.
            if (b.remaining <= kTimeSlack) {
                b.mode = Mode::up;
            }
        }
    }
    state.addMove(mMove);
    state.addLookStick(mLookStick);
    state.addLookDelta(mLook);
    mLook = Vec2{0.0f};
    if (mPointerMoved) {
        state.setPointerPosition(mPointer);
        mPointerMoved = false;
    }
    if (mClick == Click::down) {
        state.setPointerPosition(mPointer);
        state.setPointerHeld(PointerButton::left);
        mClick = Click::up;
    } else if (mClick == Click::up) {
        // This poll reports no button, which is what ends the click. A new click made before it
        // starts over at down.
        mClick = Click::none;
    }
    mTouches.report(state);
    if (!mText.empty()) {
        state.addText(mText);
        mText.clear();
    }
}

void ScriptInputDevice::press(InputButton b) {
    mButtons[slot(b)] = {Mode::down, 0.0};
}

void ScriptInputDevice::release(InputButton b) {
    mButtons[slot(b)] = {Mode::up, 0.0};
}

void ScriptInputDevice::hold(InputButton b, float seconds) {
    // A hold of no length still shows for one frame: remaining just above the slack.
    mButtons[slot(b)] = {Mode::timed, seconds > 0.0f ? static_cast<double>(seconds) : 2.0 * kTimeSlack};
}

bool ScriptInputDevice::isDown(InputButton b) const {
    // A timed hold counts as down too.
    return mButtons[slot(b)].mode != Mode::up;
}

void ScriptInputDevice::click(Vec2 pointerPixel) {
    mPointer = pointerPixel;
    mPointerMoved = true;
    mClick = Click::down;
}

void ScriptInputDevice::movePointer(Vec2 pointerPixel) {
    mPointer = pointerPixel;
    mPointerMoved = true;
}

bool ScriptInputDevice::press(std::string_view name) {
    const auto b = findInput(name);
    if (b) {
        press(*b);
    }
    return b.has_value();
}

bool ScriptInputDevice::release(std::string_view name) {
    const auto b = findInput(name);
    if (b) {
        release(*b);
    }
    return b.has_value();
}

bool ScriptInputDevice::hold(std::string_view name, float seconds) {
    const auto b = findInput(name);
    if (b) {
        hold(*b, seconds);
    }
    return b.has_value();
}

// The value replaces the earlier one and stays until set again. An unknown name changes nothing.
bool ScriptInputDevice::setAxis(std::string_view name, Vec2 v) {
    if (name == "move") {
        setMove(v);
        return true;
    }
    if (name == "look") {
        setLookStick(v);
        return true;
    }
    return false;
}

} // namespace platform
