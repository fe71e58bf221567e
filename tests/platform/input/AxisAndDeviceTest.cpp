// Axes are clamped once every device has added to them; devices are read in a fixed order.

#include "InputTestSupport.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform::input_test {
namespace {

// The name becomes the end of the test's name through the generator below, so it has to be unique
// in the list and hold letters, digits and underscores, as gtest demands.
struct AxisCase {
    std::string name;
    Vec2 given;
    Vec2 expected;
};

class MoveAxis : public ::testing::TestWithParam<AxisCase> {};

// Each component is clamped on its own: {2, -3} comes out as {1, -1}. The vector is not normalised
// either, since {-1, 1} is longer than one and still passes through unchanged.
TEST_P(MoveAxis, is_clamped_to_minus_one_and_one) {
    InputWorld w;
    w.script.setMove(GetParam().given);
    w.frame();
    EXPECT_FLOAT_EQ(w.state().move().x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(w.state().move().y, GetParam().expected.y);
}

// Runs the same cases through the axis named "look". This is a stick position with a range, unlike
// the look delta further down, which has none.
TEST_P(MoveAxis, as_a_look_stick_is_clamped_the_same_way) {
    InputWorld w;
    EXPECT_TRUE(w.script.setAxis("look", GetParam().given));
    w.frame();
    EXPECT_FLOAT_EQ(w.state().lookStick().x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(w.state().lookStick().y, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(Input, MoveAxis,
                         ::testing::Values(AxisCase{"inside_the_range", {0.5f, -0.25f}, {0.5f, -0.25f}},
                                           AxisCase{"beyond_both_ends", {2.0f, -3.0f}, {1.0f, -1.0f}},
                                           AxisCase{"exactly_at_the_ends", {-1.0f, 1.0f}, {-1.0f, 1.0f}},
                                           AxisCase{"zero", {0.0f, 0.0f}, {0.0f, 0.0f}}),
                         [](const auto& info) { return info.param.name; });

// The order of summing and clamping shows in x: 0.75 + 0.5 = 1.25, which is cut to 1. In y the two
// devices pull against each other, and 0.5 - 0.25 = 0.25 is within the range and stays.
TEST(Input, axes_from_several_devices_are_summed_then_clamped) {
    InputWorld w;
    // The system takes over the device and hands back a reference to that same object, so the
    // downcast holds and the test can go on changing the device's fields.
    auto& pad = static_cast<FakeDevice&>(
        w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::gamepad, "pad", nullptr)));
    pad.move = {0.75f, 0.5f};
    w.script.setMove({0.5f, -0.25f});
    w.frame();
    EXPECT_FLOAT_EQ(w.state().move().x, 1.0f);
    EXPECT_FLOAT_EQ(w.state().move().y, 0.25f);
}

// An axis is a state, not an event: set once, it still counts in the second frame, and it takes an
// explicit {0, 0} to stop the movement. A name that is no axis is refused with false.
TEST(Input, the_move_axis_stays_until_changed) {
    InputWorld w;
    EXPECT_TRUE(w.script.setAxis("move", {0, 1}));
    w.frame();
    w.frame();
    EXPECT_FLOAT_EQ(w.state().move().y, 1.0f);
    w.script.setAxis("move", {0, 0});
    w.frame();
    EXPECT_FLOAT_EQ(w.state().move().y, 0.0f);
    EXPECT_FALSE(w.script.setAxis("strafe", {1, 0}));
}

// Looks given between two frames add up, here {3, -2} + {2, 0} = {5, -2}, well past the range of
// the axes. The frame that reads them uses them up, so the next one sees zero.
TEST(Input, a_look_belongs_to_the_next_frame_only_and_is_not_clamped) {
    InputWorld w;
    w.script.look({3, -2});
    w.script.look({2, 0});
    w.frame();
    EXPECT_FLOAT_EQ(w.state().lookDelta().x, 5.0f);
    EXPECT_FLOAT_EQ(w.state().lookDelta().y, -2.0f);
    w.frame();
    EXPECT_FLOAT_EQ(w.state().lookDelta().x, 0.0f);
}

TEST(Input, devices_are_read_keyboard_gamepad_touch_then_script_whatever_order_they_were_added) {
    // Declared ahead of the world, so the raw pointer that each FakeDevice keeps stays valid for
    // the device's whole life.
    std::vector<std::string> log;
    InputWorld w;
    // The script device is the system's own; these join around it.
    w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::touch, "touch", &log));
    // Shares its order value with the system's own script device. That one writes to no log, so
    // four entries are expected and not five.
    w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::script, "script2", &log));
    w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::gamepad, "gamepad", &log));
    w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::keyboardMouse, "keyboard", &log));
    w.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"keyboard", "gamepad", "touch", "script2"}));
}

// The mouse goes on reporting {100, 100} in the second frame, because FakeDevice never clears its
// pointer. The script device is read after it and overwrites the position with {5, 6}.
TEST(Input, the_last_device_to_place_the_pointer_wins) {
    InputWorld w;
    auto& mouse = static_cast<FakeDevice&>(
        w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::keyboardMouse, "mouse", nullptr)));
    mouse.pointer = Vec2{100, 100};
    w.frame();
    EXPECT_EQ(w.input.pointerPosition(), (Vec2{100, 100}));
    w.script.movePointer({5, 6});
    w.frame();
    EXPECT_EQ(w.input.pointerPosition(), (Vec2{5, 6}));
}

// A finger that began or moved is still down, while one whose phase is ended is reported but not
// counted: three points give a count of 2.
TEST(Input, touch_count_counts_the_fingers_still_down) {
    InputWorld w;
    auto& touch = static_cast<FakeDevice&>(
        w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::touch, "touch", nullptr)));
    touch.touches = {{1, {10, 10}, {0, 0}, TouchPhase::began},
                     {2, {20, 10}, {0, 0}, TouchPhase::moved},
                     {3, {30, 10}, {0, 0}, TouchPhase::ended}};
    w.frame();
    EXPECT_EQ(w.input.touchCount(), 2);
    touch.touches.clear();
    w.frame();
    EXPECT_EQ(w.input.touchCount(), 0);
}

// Text is used up by the frame that reads it, so the second frame sees an empty string and nothing
// is typed twice.
TEST(Input, typed_text_belongs_to_the_next_frame) {
    InputWorld w;
    w.script.type("abc");
    w.frame();
    EXPECT_EQ(w.state().text(), "abc");
    w.frame();
    EXPECT_EQ(w.state().text(), "");
}

/// Counts calls of "Target.Hit".
class Target : public Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
    // The button finds the method by text, so the name given here has to match the part after the
    // dot in "Target.Hit"; the part before it comes from registerType.
    static void reflect(TypeBuilder<Target>& t) { t.operation("Hit", &Target::Hit); }
};

TEST(Input, a_script_click_reaches_the_ui_button_under_it_once) {
    // The world's config keeps a pointer to the registry, so the registry is declared first and
    // destroyed last.
    TypeRegistry registry;
    registerType<Target>(registry, "Target");
    World world{WorldConfig{.seed = 1, .types = &registry, .store = nullptr}};
    world.addSystem(std::make_unique<UiSystem>(world));
    InputSystem& input = world.addSystem(std::make_unique<InputSystem>());
    GameObject& canvas = world.createObject("Canvas");
    canvas.add<Canvas>().scaleMode = CanvasScaleMode::constantPixelSize;
    GameObject& play = world.createObject("Play", &canvas.transform());
    play.add<UiRect>().sizeDelta = {200, 80};
    play.add<UiImage>();
    Target& target = play.add<Target>();
    play.add<UiButton>().onClick = "Target.Hit";
    world.step(kDt);

    // This is the centre of the default 1280 x 720 screen, where the 200 x 80 button is expected
    // to lie.
    input.script().click({640, 360});
    // More frames than a click should need, so a click delivered a second time would raise the
    // count above one.
    for (int i = 0; i < 4; ++i) {
        world.step(kDt);
    }
    EXPECT_EQ(target.hits, 1);
}

} // namespace
} // namespace platform::input_test
