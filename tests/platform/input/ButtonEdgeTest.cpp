// Pressed and released are true for exactly one frame; held lasts as long as the button is down.

#include "InputTestSupport.hpp"

#include <algorithm>
#include <cmath>

namespace platform::input_test {
namespace {

class ButtonEdges : public ::testing::TestWithParam<InputButton> {};

// Follows one button through both edges. The frame after the press has held and pressed, the next
// three have held alone, the frame after the release has released alone, and the one after that
// has neither edge.
TEST_P(ButtonEdges, pressed_lasts_exactly_one_frame_while_held_lasts_until_release) {
    const InputButton b = GetParam();
    InputWorld w;
    w.frame();
    EXPECT_FALSE(w.state().held(b));

    w.script.press(b);
    w.frame();
    EXPECT_TRUE(w.state().held(b));
    EXPECT_TRUE(w.state().pressed(b));
    for (int i = 0; i < 3; ++i) {
        w.frame();
        EXPECT_TRUE(w.state().held(b));
        EXPECT_FALSE(w.state().pressed(b));
    }

    w.script.release(b);
    w.frame();
    EXPECT_FALSE(w.state().held(b));
    EXPECT_TRUE(w.state().released(b));
    w.frame();
    EXPECT_FALSE(w.state().released(b));
}

INSTANTIATE_TEST_SUITE_P(Input, ButtonEdges,
                         ::testing::Values(InputButton::fire, InputButton::aim, InputButton::jump, InputButton::weapon9,
                                           InputButton::bulletTime, InputButton::upPad),
                         [](const auto& info) {
                             std::string name(inputName(info.param));
                             // Automation names contain dashes, which gtest does not take in a
                             // test name, so "bullet-time" turns into "bullet_time".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The expected frames are seconds / dt rounded up, with a minimum of one.
struct HoldCase {
    std::string name;
    float seconds;
    float dt;
    int frames;
};

class HoldForSeconds : public ::testing::TestWithParam<HoldCase> {};

// A frame counts as held if it starts before the time is over. With 0.25 s at 0.1 s a frame, the
// frames starting at 0, 0.1 and 0.2 are held, which makes 3. A hold of no time still gives one
// frame, so it is not lost.
TEST_P(HoldForSeconds, keeps_the_button_down_for_the_frames_that_start_within_the_time) {
    const HoldCase& c = GetParam();
    World world;
    InputSystem& input = world.addSystem(std::make_unique<InputSystem>());
    input.script().hold(InputButton::sprint, c.seconds);
    int heldFrames = 0;
    int pressedFrames = 0;
    int releasedFrames = 0;
    // The 20 extra frames leave room for the release to be seen, and would show a hold that runs
    // too long or presses again.
    for (int i = 0; i < c.frames + 20; ++i) {
        // Steps the world directly because InputWorld::frame() has a fixed dt, while each case
        // brings its own.
        world.step(c.dt);
        heldFrames += input.state().held(InputButton::sprint) ? 1 : 0;
        pressedFrames += input.state().pressed(InputButton::sprint) ? 1 : 0;
        releasedFrames += input.state().released(InputButton::sprint) ? 1 : 0;
    }
    EXPECT_EQ(heldFrames, c.frames);
    EXPECT_EQ(pressedFrames, 1);
    EXPECT_EQ(releasedFrames, 1);
}

INSTANTIATE_TEST_SUITE_P(Input, HoldForSeconds,
                         ::testing::Values(HoldCase{"half_a_second_at_60_fps", 0.5f, 1.0f / 60.0f, 30},
                                           HoldCase{"a_second_at_50_fps", 1.0f, 0.02f, 50},
                                           HoldCase{"a_part_frame_rounds_up", 0.25f, 0.1f, 3},
                                           HoldCase{"two_seconds_at_30_fps", 2.0f, 1.0f / 30.0f, 60},
                                           HoldCase{"no_time_is_one_frame", 0.0f, 1.0f / 60.0f, 1}),
                         [](const auto& info) { return info.param.name; });

// The hold would last two frames. The press arrives after the first and has no end of its own, so
// the hold running out during the loop must not bring the button up.
TEST(Input, a_press_during_a_hold_keeps_the_button_down_past_the_hold) {
    InputWorld w;
    w.script.hold(InputButton::crouch, 2.0f * kDt);
    w.frame();
    w.script.press(InputButton::crouch);
    for (int i = 0; i < 5; ++i) {
        w.frame();
        EXPECT_TRUE(w.state().held(InputButton::crouch));
    }
}

// A button is the union of what the devices hold. When the keyboard lets go, the script still
// holds fire, so there is no released edge; that comes once, with the last device letting go.
TEST(Input, buttons_held_by_two_devices_come_up_when_both_let_go) {
    InputWorld w;
    auto& keyboard = static_cast<FakeDevice&>(
        w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::keyboardMouse, "keyboard", nullptr)));
    // FakeDevice reports this list at each poll, so fire stays down on the keyboard until the list
    // is cleared.
    keyboard.down = {InputButton::fire};
    w.script.press(InputButton::fire);
    w.frame();
    EXPECT_TRUE(w.state().pressed(InputButton::fire));
    keyboard.down.clear();
    w.frame();
    EXPECT_TRUE(w.state().held(InputButton::fire));
    EXPECT_FALSE(w.state().released(InputButton::fire));
    w.script.release(InputButton::fire);
    w.frame();
    EXPECT_TRUE(w.state().released(InputButton::fire));
}

} // namespace
} // namespace platform::input_test
