// Whether the view may own the mouse: a flag the game sets (the player's InputMapper, the menus over
// a level) and the desktop window reads. It is off until something wants it and does not follow
// the touch controls' flag.

#include "InputTestSupport.hpp"

namespace platform::input_test {
namespace {

TEST(PointerCaptureWanted, is_off_by_default_and_keeps_what_it_is_told_across_frames) {
    InputWorld w;
    EXPECT_FALSE(w.input.pointerCaptureWanted());
    w.input.setPointerCaptureWanted(true);
    w.world.step(kDt);
    EXPECT_TRUE(w.input.pointerCaptureWanted());
    w.input.setPointerCaptureWanted(false);
    w.world.step(kDt);
    EXPECT_FALSE(w.input.pointerCaptureWanted());
}

TEST(PointerCaptureWanted, is_set_apart_from_the_touch_controls) {
    InputWorld w;
    w.input.setTouchControlsWanted(true);
    EXPECT_FALSE(w.input.pointerCaptureWanted());
    w.input.setPointerCaptureWanted(true);
    w.input.setTouchControlsWanted(false);
    EXPECT_TRUE(w.input.pointerCaptureWanted());
    EXPECT_FALSE(w.input.touchControlsWanted());
}

} // namespace
} // namespace platform::input_test
