// Where the on-screen touch controls sit: scaled from the screen height, the stick at the bottom
// left, the buttons at the bottom right inside the screen and apart from each other.

#include "UiTestSupport.hpp"

#include "platform/ui/TouchOverlay.hpp"

namespace platform::ui_test {
namespace {

// Builds a TouchLayout for each of four screens and treats every control as a circle. One pass
// over the control indices checks each circle's size and its distance to the screen edges, and
// pairs it with the later ones to rule out overlaps. The remaining checks ask the layout's own
// queries about circle centres, so drawn shapes and touch answers must agree.
class TouchLayoutOnScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(TouchLayoutOnScreens, controls_are_thumb_sized_inside_the_screen_and_do_not_overlap) {
    const Screen screen = GetParam();
    const TouchLayout layout(screen);
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    for (std::size_t i = 0; i < kTouchControlCount; ++i) {
        const TouchCircle& c = layout.shape(static_cast<TouchControl>(i));
        // The limit follows the height: at 1280x720 a radius must reach 36 pixels, at 640x360 only
        // 18.
        EXPECT_GE(c.radius, 0.05f * h) << i;
        EXPECT_GE(c.centre.x - c.radius, 0.0f) << i;
        EXPECT_LE(c.centre.x + c.radius, w) << i;
        EXPECT_GE(c.centre.y - c.radius, 0.0f) << i;
        EXPECT_LE(c.centre.y + c.radius, h) << i;
        // Starting at i + 1 visits each pair once and skips a circle against itself, whose
        // distance of 0 would fail.
        for (std::size_t j = i + 1; j < kTouchControlCount; ++j) {
            const TouchCircle& d = layout.shape(static_cast<TouchControl>(j));
            EXPECT_GT(glm::distance(c.centre, d.centre), c.radius + d.radius) << i << " and " << j;
        }
    }
    const TouchCircle& stick = layout.shape(TouchControl::stick);
    EXPECT_LT(stick.centre.x, 0.5f * w) << "the stick is on the left half";
    EXPECT_TRUE(layout.inLookArea(layout.shape(TouchControl::fire).centre));
    EXPECT_EQ(layout.buttonAt(layout.shape(TouchControl::reload).centre), TouchControl::reload);
    EXPECT_EQ(layout.buttonAt(stick.centre), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Ui, TouchLayoutOnScreens,
                         ::testing::Values(Screen{1280, 720, 1.0f}, Screen{640, 360, 1.0f}, Screen{2400, 1080, 2.0f},
                                           Screen{1024, 768, 1.0f}),
                         [](const auto& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so two screens of equal size, such as 1280x720, would clash here.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
} // namespace platform::ui_test
