// The on-screen touch controls: fingers on the stick, the look area and the buttons become the
// move axis, a look delta and held buttons, while the controls are wanted and shown.

#include "InputTestSupport.hpp"

#include "platform/app/Automation.hpp"
#include "platform/ui/DrawList.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gmock/gmock.h>

#include <sstream>

namespace platform::input_test {
namespace {

using ::testing::FloatNear;

// A 1280 x 720 screen (the UiSystem's default) with a player present and the controls shown.
struct TouchWorld : InputWorld {
    // Built from the base's world, which is ready by now. It has to stay above layout, which reads
    // its screen.
    UiSystem& ui = world.addSystem(std::make_unique<UiSystem>(world));
    TouchLayout layout{ui.screen()};

    // The controls have to be wanted before the tap, since a touch brings them up only while they
    // are. Tests therefore start with the controls shown and no finger down.
    TouchWorld() {
        input.setTouchControlsWanted(true);
        reveal();
    }
    // A tap that only shows the controls.
    void reveal() {
        script.touchDown(9, {10.0f, 700.0f});
        frame();
        script.touchUp(9);
        frame();
    }
    // Takes positions from the same layout rules as the controls, so tests hold no button
    // coordinates that would go stale.
    Vec2 centre(TouchControl c) const { return layout.shape(c).centre; }
    // A point on the right half that no button covers.
    static constexpr Vec2 kLookPoint{760.0f, 560.0f};
};

// The axis is the finger's offset from the stick's centre divided by the travel. Half the travel
// to the right gives x = 0.5, and three times the travel upwards is cut to 1. Lifting the finger
// puts the axis back to zero at once.
TEST(TouchControls, a_finger_on_the_stick_gives_the_move_axis_of_its_offset_up_to_full_speed) {
    TouchWorld w;
    const Vec2 stick = w.centre(TouchControl::stick);
    const float travel = w.layout.stickTravel();
    w.script.touchDown(1, stick + Vec2{0.5f * travel, 0.0f});
    w.frame();
    EXPECT_THAT(w.state().move().x, FloatNear(0.5f, 1e-4f));
    EXPECT_THAT(w.state().move().y, FloatNear(0.0f, 1e-4f));

    // The same finger id goes on working the stick although it is now far outside it; where the
    // finger went down decides what it works.
    w.script.touchMove(1, stick + Vec2{0.0f, 3.0f * travel});
    w.frame();
    EXPECT_THAT(w.state().move().y, FloatNear(1.0f, 1e-4f)) << "beyond the base: full speed forward";
    EXPECT_TRUE(w.ui.touchOverlay().active.test(static_cast<std::size_t>(TouchControl::stick)));

    w.script.touchUp(1);
    w.frame();
    EXPECT_EQ(w.state().move(), Vec2{0.0f});
}

// The look comes from the finger's movement since the last frame, not from its position, so
// touching down and resting both give zero.
TEST(TouchControls, a_drag_on_the_look_area_turns_the_view_by_its_length_in_screen_heights) {
    TouchWorld w;
    w.script.touchDown(2, TouchWorld::kLookPoint);
    w.frame();
    EXPECT_EQ(w.state().lookDelta(), Vec2{0.0f}) << "putting a finger down turns nothing";
    // 36 px * 120 / 720 = 6 degrees in x, and -18 px gives -3 in y.
    w.script.touchMove(2, TouchWorld::kLookPoint + Vec2{36.0f, -18.0f});
    w.frame();
    // 120 degrees per 720 px of height.
    EXPECT_THAT(w.state().lookDelta().x, FloatNear(6.0f, 1e-4f));
    EXPECT_THAT(w.state().lookDelta().y, FloatNear(-3.0f, 1e-4f));
    w.frame();
    EXPECT_EQ(w.state().lookDelta(), Vec2{0.0f}) << "a finger at rest turns nothing";
    EXPECT_EQ(w.state().move(), Vec2{0.0f});
}

struct ButtonCase {
    const char* name;
    TouchControl control;
    InputButton button;
};

class TouchButtons : public ::testing::TestWithParam<ButtonCase> {};

// The button belongs to the finger from touch down to touch up. A touch moving away neither
// releases the button nor starts a look, even if it ends up over the look area.
TEST_P(TouchButtons, a_finger_on_a_button_holds_it_while_it_stays_down) {
    TouchWorld w;
    const ButtonCase& c = GetParam();
    w.script.touchDown(3, w.centre(c.control));
    w.frame();
    EXPECT_TRUE(w.state().pressed(c.button));
    w.script.touchMove(3, w.centre(c.control) + Vec2{200.0f, 80.0f});
    w.frame();
    EXPECT_TRUE(w.state().held(c.button)) << "sliding off keeps it held";
    EXPECT_EQ(w.state().lookDelta(), Vec2{0.0f}) << "a button finger does not look";
    w.script.touchUp(3);
    w.frame();
    EXPECT_TRUE(w.state().released(c.button));
}

INSTANTIATE_TEST_SUITE_P(Input, TouchButtons,
                         ::testing::Values(ButtonCase{"fire", TouchControl::fire, InputButton::fire},
                                           ButtonCase{"aim", TouchControl::aim, InputButton::aim},
                                           ButtonCase{"jump", TouchControl::jump, InputButton::jump},
                                           ButtonCase{"reload", TouchControl::reload, InputButton::reload},
                                           ButtonCase{"use", TouchControl::use, InputButton::use},
                                           ButtonCase{"crouch", TouchControl::crouch, InputButton::crouch},
                                           ButtonCase{"next_weapon", TouchControl::nextWeapon,
                                                      InputButton::nextWeapon}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both events arrive before a frame has run. The press is still shown for one whole frame and the
// release is put off to the next, so a quick tap is not lost.
TEST(TouchControls, a_tap_between_two_frames_still_holds_fire_for_one_frame) {
    TouchWorld w;
    w.script.touchDown(4, w.centre(TouchControl::fire));
    w.script.touchUp(4);
    w.frame();
    EXPECT_TRUE(w.state().pressed(InputButton::fire));
    w.frame();
    EXPECT_TRUE(w.state().released(InputButton::fire));
}

// Each finger id is tracked separately, so one finger's drag does not disturb the others. The full
// travel to the left gives -1, and 12 px of drag gives 12 * 120 / 720 = 2 degrees. Aim, which no
// finger touches, has to stay inactive in the overlay.
TEST(TouchControls, fingers_on_the_stick_the_look_area_and_fire_work_at_once) {
    TouchWorld w;
    const Vec2 stick = w.centre(TouchControl::stick);
    w.script.touchDown(1, stick + Vec2{-w.layout.stickTravel(), 0.0f});
    w.script.touchDown(2, TouchWorld::kLookPoint);
    w.script.touchDown(3, w.centre(TouchControl::fire));
    w.frame();
    w.script.touchMove(2, TouchWorld::kLookPoint + Vec2{0.0f, 12.0f});
    w.frame();
    EXPECT_THAT(w.state().move().x, FloatNear(-1.0f, 1e-4f));
    EXPECT_THAT(w.state().lookDelta().y, FloatNear(2.0f, 1e-4f));
    EXPECT_TRUE(w.state().held(InputButton::fire));
    EXPECT_FALSE(w.ui.touchOverlay().active.test(static_cast<std::size_t>(TouchControl::aim)));
    EXPECT_TRUE(w.ui.touchOverlay().active.test(static_cast<std::size_t>(TouchControl::fire)));
}

// The controls had been shown by the tap in TouchWorld, but no longer being wanted overrides that.
// The finger is still counted as a touch, which leaves it to the UI.
TEST(TouchControls, are_not_hit_where_no_player_wants_them_and_the_finger_is_the_ui_pointer) {
    TouchWorld w;
    w.input.setTouchControlsWanted(false);
    w.script.touchDown(5, w.centre(TouchControl::fire));
    w.frame();
    EXPECT_FALSE(w.state().held(InputButton::fire));
    EXPECT_FALSE(w.input.touchControlsShown());
    EXPECT_EQ(w.state().touchCount(), 1);
}

// Starts from a plain InputWorld because TouchWorld has already done the first tap. The first
// finger lands right on fire and only brings the controls up; it does not take hold of fire later
// either, while the second finger works jump at once.
TEST(TouchControls, a_finger_that_goes_down_while_they_are_hidden_shows_them_but_works_nothing) {
    InputWorld w;
    w.input.setTouchControlsWanted(true);
    EXPECT_FALSE(w.input.touchControlsShown()) << "nothing shows before the first touch";
    // This world has no UiSystem to ask for a screen, so the layout is built from a default one.
    const TouchLayout layout{Screen{}};
    w.script.touchDown(1, layout.shape(TouchControl::fire).centre);
    w.frame();
    EXPECT_TRUE(w.input.touchControlsShown());
    EXPECT_FALSE(w.state().held(InputButton::fire));
    w.script.touchDown(2, layout.shape(TouchControl::jump).centre);
    w.frame();
    EXPECT_TRUE(w.state().held(InputButton::jump)) << "the next finger works them";
    EXPECT_FALSE(w.state().held(InputButton::fire));
}

// Use of the keyboard hides the controls and drops fire although finger 1 was never lifted. The
// next touch then brings them back but does not press jump, as with a first touch.
TEST(TouchControls, keyboard_or_mouse_input_hides_them_and_lets_go_of_their_fingers) {
    TouchWorld w;
    auto& keyboard = static_cast<FakeDevice&>(
        w.input.addDevice(std::make_unique<FakeDevice>(InputDeviceOrder::keyboardMouse, "keys", nullptr)));
    w.script.touchDown(1, w.centre(TouchControl::fire));
    w.frame();
    ASSERT_TRUE(w.state().held(InputButton::fire));

    keyboard.keyboardMouseUsed = true;
    w.frame();
    // FakeDevice would report this again at each poll, and the controls are to be free to come
    // back with the next touch.
    keyboard.keyboardMouseUsed = false;
    EXPECT_FALSE(w.input.touchControlsShown());
    EXPECT_FALSE(w.ui.touchOverlay().visible);
    EXPECT_FALSE(w.state().held(InputButton::fire));
    w.script.touchDown(2, w.centre(TouchControl::jump));
    w.frame();
    EXPECT_FALSE(w.state().held(InputButton::jump)) << "hidden controls are not hit";
    EXPECT_TRUE(w.input.touchControlsShown());
}

// What puts the controls away is the flag going from true to false, not its being false: the other
// tests never set it and their controls show. Unlike after keyboard use, a touch does not bring
// them back here; they return when the flag is set again.
TEST(TouchControls, a_panel_that_frees_the_pointer_puts_them_away_until_play_goes_on) {
    TouchWorld w;
    w.input.setPointerCaptureWanted(true);
    w.script.touchDown(1, w.centre(TouchControl::fire));
    w.frame();
    ASSERT_TRUE(w.state().held(InputButton::fire));

    w.input.setPointerCaptureWanted(false); // the pause panel, the end of the level
    w.frame();
    EXPECT_FALSE(w.state().held(InputButton::fire)) << "the finger lets go of its button";
    EXPECT_FALSE(w.input.touchControlsShown());
    EXPECT_FALSE(w.ui.touchOverlay().visible);
    w.script.touchDown(2, w.centre(TouchControl::jump));
    w.frame();
    EXPECT_FALSE(w.state().held(InputButton::jump)) << "a finger on the panel is the panel's";
    // Both fingers are lifted before play goes on, so the jump below can only come from finger 3.
    w.script.touchUp(1);
    w.script.touchUp(2);
    w.frame();

    w.input.setPointerCaptureWanted(true);
    w.frame();
    EXPECT_TRUE(w.input.touchControlsShown()) << "back as they were, with no tap to show them";
    w.script.touchDown(3, w.centre(TouchControl::jump));
    w.frame();
    EXPECT_TRUE(w.state().held(InputButton::jump));
}

TEST(TouchControls, are_drawn_through_the_ui_draw_list_only_while_shown) {
    TouchWorld w;
    // Counts the rectangles drawn with the "disc" sprite. A rectangle holds only a reference to
    // its sprite's name, which the list it belongs to resolves.
    auto discs = [&] {
        int n = 0;
        const DrawList& list = w.ui.drawList();
        for (const DrawRect& r : list.rects()) {
            n += list.str(r.sprite) == "disc" ? 1 : 0;
        }
        return n;
    };
    w.frame();
    EXPECT_EQ(discs(), static_cast<int>(kTouchControlCount)) << "seven buttons and the stick's knob";
    // Thumb-sized: the fire button is about a fifth of the screen height across.
    const Rect fire = w.ui.drawList().rects()[2].rect; // after the stick's ring and knob
    // 0.19 * 720 = 136.8 px, give or take one. The index 2 above depends on the drawing order, so
    // a control drawn earlier would make this measure something else.
    EXPECT_THAT(fire.width, FloatNear(0.19f * 720.0f, 1.0f));
    w.input.setTouchControlsWanted(false);
    w.frame();
    EXPECT_EQ(discs(), 0);
}

// Expected frame by frame: the finger goes down on fire (true), slides to {10, 10} and keeps its
// button (true), then lifts (false).
TEST(TouchControls, the_automation_touch_command_drives_a_finger) {
    TouchWorld w;
    Script script;
    ScriptError error;
    const Vec2 fire = w.centre(TouchControl::fire);
    const std::string text = "touch down 7 " + std::to_string(fire.x) + " " + std::to_string(fire.y) +
                             "\nframes 1\ntouch move 7 10 10\nframes 1\ntouch up 7\nframes 1\n";
    ASSERT_TRUE(parseScript(text, "t.script", script, error)) << error.text();
    ASSERT_TRUE(standardCommands().check(script, error)) << error.text();
    std::ostringstream out;
    Automation runner(w.world, std::move(script), standardCommands(), out);
    std::vector<bool> fireHeld;
    // The runner does not step the world itself. It carries out commands until it needs a frame
    // and returns stepFrame; the test runs that frame and reports it with frameStepped before
    // calling advance() again.
    while (runner.advance() == Automation::Status::stepFrame) {
        w.frame();
        runner.frameStepped(kDt);
        fireHeld.push_back(w.state().held(InputButton::fire));
    }
    EXPECT_EQ(fireHeld, (std::vector<bool>{true, true, false}));
}

// These lines are well formed, so parseScript takes them, and it is the check against the commands
// that refuses them: an unknown action, a negative finger id, a missing coordinate, and
// coordinates after "up", which takes an id alone.
TEST(TouchControls, the_automation_touch_command_refuses_bad_words_before_the_run) {
    for (const char* line : {"touch tap 1 2 3", "touch down -1 5 5", "touch down 1 5", "touch up 1 5 5"}) {
        Script script;
        ScriptError error;
        ASSERT_TRUE(parseScript(line, "t.script", script, error)) << line;
        EXPECT_FALSE(standardCommands().check(script, error)) << line;
    }
}

} // namespace
} // namespace platform::input_test
