// When the window hands the mouse to the view: only while the game wants it, on the player's click
// or at once when it becomes wanted with the focus; Escape, losing the focus or the game no longer
// wanting it free the pointer.

#include "platform/backend/desktop/PointerCapture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// One value for each call the test can make on PointerCapture: want and unwant are setWanted with
// true and false, focus and blur are setFocused with true and false.
enum class Step { want, unwant, focus, blur, click, escape };

struct CaptureCase {
    std::string name;
    bool focusedAtStart;
    std::vector<Step> steps;
    // Expected after the last step; the states in between are not checked.
    bool captured;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name on a failure
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const CaptureCase& c) {
    return out << c.name;
}

class PointerCaptureCases : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(PointerCaptureCases, ends_captured_or_free_as_the_policy_says) {
    const CaptureCase& c = GetParam();
    PointerCapture capture;
    // The starting focus is set before the steps, because becoming wanted is judged against it.
    capture.setFocused(c.focusedAtStart);
    for (const Step s : c.steps) {
        switch (s) {
        case Step::want:
            capture.setWanted(true);
            break;
        case Step::unwant:
            capture.setWanted(false);
            break;
        case Step::focus:
            capture.setFocused(true);
            break;
        case Step::blur:
            capture.setFocused(false);
            break;
        case Step::click:
            capture.click();
            break;
        case Step::escape:
            capture.escape();
            break;
        }
    }
    EXPECT_EQ(capture.captured(), c.captured);
}

// What captures without a click is the change from unwanted to wanted, not setWanted(true) itself,
// which may be repeated every frame. So want, escape, want, want ends free, while want, escape,
// unwant, want ends captured. Getting the focus back while still wanted is no such change and
// waits for a click. The last argument names each test after its case, so the names must be unique
// and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Window, PointerCaptureCases,
    ::testing::Values(
        CaptureCase{"a_click_in_a_menu_scene_leaves_it_free", true, {Step::click, Step::unwant, Step::click}, false},
        CaptureCase{"becoming_wanted_with_the_focus_captures_at_once", true, {Step::want}, true},
        CaptureCase{"becoming_wanted_without_the_focus_waits", false, {Step::want}, false},
        CaptureCase{"the_click_that_brings_the_focus_captures", false, {Step::want, Step::focus, Step::click}, true},
        CaptureCase{"escape_frees_it", true, {Step::want, Step::escape}, false},
        CaptureCase{"escape_holds_while_still_wanted_frame_after_frame",
                    true,
                    {Step::want, Step::escape, Step::want, Step::want},
                    false},
        CaptureCase{"the_next_click_after_escape_takes_it_again", true, {Step::want, Step::escape, Step::click}, true},
        CaptureCase{"losing_the_focus_frees_it", true, {Step::want, Step::blur}, false},
        CaptureCase{"getting_the_focus_back_waits_for_a_click", true, {Step::want, Step::blur, Step::focus}, false},
        CaptureCase{"no_longer_wanted_frees_it_at_once", true, {Step::want, Step::unwant}, false},
        CaptureCase{"wanted_again_after_a_menu_captures_at_once",
                    true,
                    {Step::want, Step::escape, Step::unwant, Step::want},
                    true}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

} // namespace
} // namespace platform
