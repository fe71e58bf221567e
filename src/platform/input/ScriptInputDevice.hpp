#pragma once

#include "platform/input/InputDevice.hpp"
#include "platform/input/InputState.hpp"
#include "platform/input/TouchTracker.hpp"

#include <array>
#include <string>
#include <string_view>

namespace platform {

/// Input from automation: `press`, `release`, `hold`, `axis`, `look`, `click` and `touch` commands
/// call these between frames, and the next poll reports them. Held buttons and axes stay as they are
/// until changed; a look or a click belongs to the next frame only.
class ScriptInputDevice final : public InputDevice {
public:
    InputDeviceOrder order() const override { return InputDeviceOrder::script; }
    void poll(InputState& state, float dt) override;

    /// Down from the next frame until release.
    void press(InputButton b);
    void release(InputButton b);
    /// Down for the frames that start before `seconds` of frame time have passed (at a fixed dt,
    /// ceil(seconds / dt) frames), then up. Zero or less: the next frame only.
    void hold(InputButton b, float seconds);
    bool isDown(InputButton b) const;

    /// Axis values as given; the state clamps them to [-1, 1].
    void setMove(Vec2 v) { mMove = v; }
    void setLookStick(Vec2 v) { mLookStick = v; }
    /// A view turn for the next frame (adds up until then).
    void look(Vec2 delta) { mLook += delta; }
    /// Moves the pointer (pixels from the bottom left) and clicks: the primary button down for the
    /// next frame and up the one after.
    void click(Vec2 pointerPixel);
    void movePointer(Vec2 pointerPixel);
    void type(std::string_view text) { mText.append(text); }
    /// A finger (pixels from the bottom left) down, moved or up from the next frame on; a finger
    /// that goes down and up between two frames still shows as down for one frame.
    void touchDown(int id, Vec2 pointerPixel) { mTouches.down(id, pointerPixel); }
    void touchMove(int id, Vec2 pointerPixel) { mTouches.move(id, pointerPixel); }
    void touchUp(int id) { mTouches.up(id); }
    bool touchIsDown(int id) const { return mTouches.isDown(id); }

    // By automation name (docs/controls.md); false for a name that is not an input or axis.
    bool press(std::string_view name);
    bool release(std::string_view name);
    bool hold(std::string_view name, float seconds);
    /// "move" or "look".
    bool setAxis(std::string_view name, Vec2 v);

private:
    enum class Mode : std::uint8_t { up, down, timed };
    struct Button {
        Mode mode = Mode::up;
        /// Seconds still to hold (timed).
        double remaining = 0.0;
    };
    enum class Click : std::uint8_t { none, down, up };

    std::array<Button, kInputButtonCount> mButtons{};
    Vec2 mMove{0.0f};
    Vec2 mLookStick{0.0f};
    Vec2 mLook{0.0f};
    Vec2 mPointer{0.0f};
    bool mPointerMoved = false;
    Click mClick = Click::none;
    TouchTracker mTouches;
    std::string mText;
};

} // namespace platform
