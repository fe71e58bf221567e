// Clicks reach the topmost button under the pointer, and only buttons a player could press.

#include "UiTestSupport.hpp"

namespace platform::ui_test {
namespace {

// Button centres are given in canvas pixels from the screen centre; in pointer coordinates
// (from the bottom left) the centre of a 1280x720 screen is (640, 360).
constexpr Vec2 kCentre{640, 360};

struct ButtonWorld : UiWorld {
    Canvas& canvas = pixelCanvas();
    // The member hides the base function of the same name, hence the qualified call.
    Counter& counter = UiWorld::counter();
};

TEST(UiHitTest, a_click_on_a_button_calls_its_target_operation_once) {
    ButtonWorld w;
    w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    w.world.step(kDt);
    w.pointerClick(kCentre);
    EXPECT_EQ(w.counter.hits, 1);
    // The hit is already counted before these steps; they show that later frames do not repeat it.
    for (int i = 0; i < 5; ++i) {
        w.world.step(kDt);
    }
    EXPECT_EQ(w.counter.hits, 1);
}

TEST(UiHitTest, a_press_outside_and_release_over_the_button_is_not_a_click) {
    ButtonWorld w;
    w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    w.world.step(kDt);
    // The button covers x 540 to 740 and y 320 to 400, so this press misses it. The release below
    // is over it, but a click needs both.
    w.ui.setPointer({{10, 10}, true, true});
    w.world.step(kDt);
    w.ui.setPointer({kCentre, false, true});
    w.world.step(kDt);
    EXPECT_EQ(w.counter.hits, 0);
}

TEST(UiHitTest, a_hidden_button_is_not_clickable) {
    ButtonWorld w;
    UiButton& b = w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    b.gameObject().setActive(false);
    w.world.step(kDt);
    EXPECT_FALSE(w.ui.clickAt(kCentre));
    w.pointerClick(kCentre);
    EXPECT_EQ(w.counter.hits, 0);
    // An inactive object is not found by name at all, unlike a non-interactable button, which is
    // found and reported as notClickable.
    EXPECT_EQ(w.ui.clickObject("Play"), ClickResult::notFound);
}

TEST(UiHitTest, a_non_interactable_button_is_not_clickable) {
    ButtonWorld w;
    UiButton& b = w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    b.setInteractable(false);
    w.world.step(kDt);
    EXPECT_FALSE(w.ui.clickAt(kCentre));
    w.pointerClick(kCentre);
    EXPECT_EQ(w.ui.clickObject("Play"), ClickResult::notClickable);
    EXPECT_EQ(w.counter.hits, 0);
    EXPECT_EQ(b.state(), ButtonState::disabled);

    b.setInteractable(true);
    // No step is run in between: the hit test reads the interactable state at the time of the
    // click.
    EXPECT_TRUE(w.ui.clickAt(kCentre));
    EXPECT_EQ(w.counter.hits, 1);
}

TEST(UiHitTest, a_disabled_button_component_is_not_clickable) {
    ButtonWorld w;
    UiButton& b = w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    // Switches off only the button component; its object stays active, unlike in the hidden case.
    b.setEnabled(false);
    w.world.step(kDt);
    EXPECT_FALSE(w.ui.clickAt(kCentre));
    EXPECT_EQ(w.counter.hits, 0);
}

TEST(UiHitTest, the_topmost_of_two_overlapping_buttons_takes_the_click) {
    ButtonWorld w;
    Counter& other = w.counter;
    Counter& top = w.world.createObject("TopCounter").add<Counter>();
    w.button(w.canvas.gameObject(), "Under", {0, 0}, {200, 80}, other);
    w.button(w.canvas.gameObject(), "Over", {50, 0}, {200, 80}, top);
    w.world.step(kDt);

    // The lower button spans x 540 to 740 and the upper one 590 to 790. This click at x 660 lies
    // on both, while the one below at x 550 lies only on the lower. The button added later is on
    // top.
    w.pointerClick(kCentre + Vec2{20, 0});
    EXPECT_EQ(top.hits, 1);
    EXPECT_EQ(other.hits, 0);
    // Where only the lower one lies, it takes the click.
    EXPECT_TRUE(w.ui.clickAt(kCentre + Vec2{-90, 0}));
    EXPECT_EQ(other.hits, 1);
}

TEST(UiHitTest, a_non_interactable_button_on_top_blocks_the_one_below) {
    ButtonWorld w;
    Counter& top = w.world.createObject("TopCounter").add<Counter>();
    w.button(w.canvas.gameObject(), "Under", {0, 0}, {200, 80}, w.counter);
    w.button(w.canvas.gameObject(), "Over", {0, 0}, {200, 80}, top).interactable = false;
    w.world.step(kDt);
    EXPECT_FALSE(w.ui.clickAt(kCentre));
    // The upper button still takes up its area although it cannot be pressed, so the lower one is
    // reported as covered and neither counter moves.
    EXPECT_EQ(w.ui.clickObject("Under"), ClickResult::covered);
    EXPECT_EQ(w.counter.hits, 0);
    EXPECT_EQ(top.hits, 0);
}

TEST(UiHitTest, a_click_on_the_buttons_label_reaches_the_button) {
    ButtonWorld w;
    UiButton& b = w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    UiRect& label = w.element(b.gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {180, 60});
    // The label is centred on the button and smaller than it, so the click point lies on the text,
    // which must let the click through to its parent.
    label.gameObject().add<UiText>().text = "PLAY";
    w.world.step(kDt);
    w.pointerClick(kCentre);
    EXPECT_EQ(w.counter.hits, 1);
}

TEST(UiHitTest, click_object_clicks_a_named_button_at_its_centre) {
    ButtonWorld w;
    w.button(w.canvas.gameObject(), "Quit", {300, -200}, {100, 40}, w.counter);
    w.world.step(kDt);

    const std::optional<Clickable> found = w.ui.findClickable("Quit");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kind, Clickable::Kind::button);
    EXPECT_TRUE(found->clickable);
    // Offsets run right and up from the screen centre: 640 + 300 = 940 and 360 - 200 = 160.
    EXPECT_NEAR(found->centre.x, 640 + 300, 1e-3f);
    EXPECT_NEAR(found->centre.y, 360 - 200, 1e-3f);

    EXPECT_EQ(w.ui.clickObject("Quit"), ClickResult::clicked);
    EXPECT_EQ(w.counter.hits, 1);
    EXPECT_EQ(w.ui.clickObject("Nothing"), ClickResult::notFound);
}

TEST(UiHitTest, a_button_without_a_target_calls_the_operation_on_its_own_object) {
    ButtonWorld w;
    UiRect& r = w.element(w.canvas.gameObject(), "Self", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Counter& own = r.gameObject().add<Counter>();
    // No target is set, so the operation is looked up on the button's own object; the Counter has
    // to sit there too.
    r.gameObject().add<UiButton>().onClick = "Counter.Hit";
    w.world.step(kDt);
    EXPECT_TRUE(w.ui.clickAt(kCentre));
    EXPECT_EQ(own.hits, 1);
}

TEST(UiHitTest, a_button_whose_target_is_gone_takes_the_click_and_calls_nothing) {
    ButtonWorld w;
    w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    // From here on w.counter refers to a destroyed component and must not be read, which is why
    // the test checks only the click's result.
    w.world.destroyNow(w.counter.gameObject());
    w.world.step(kDt);
    // The result says that the button took the click, not that an operation was called.
    EXPECT_EQ(w.ui.clickObject("Play"), ClickResult::clicked);
}

TEST(UiHitTest, the_button_state_follows_the_pointer) {
    ButtonWorld w;
    UiButton& b = w.button(w.canvas.gameObject(), "Play", {0, 0}, {200, 80}, w.counter);
    w.world.step(kDt);
    EXPECT_EQ(b.state(), ButtonState::normal);
    // The first flag is whether the pointer is held down. Here it is up and over the button, so
    // the button is only highlighted.
    w.ui.setPointer({kCentre, false, true});
    w.world.step(kDt);
    EXPECT_EQ(b.state(), ButtonState::highlighted);
    w.ui.setPointer({kCentre, true, true});
    w.world.step(kDt);
    EXPECT_EQ(b.state(), ButtonState::pressed);
    // The pressed colour tints the button's image in the draw list.
    EXPECT_EQ(w.ui.drawList().rects().back().color, b.pressedColor);
    // Let go away from the button after a press on it: the state returns to normal and no click is
    // counted.
    w.ui.setPointer({{5, 5}, false, true});
    w.world.step(kDt);
    EXPECT_EQ(b.state(), ButtonState::normal);
    EXPECT_EQ(w.counter.hits, 0);
}

} // namespace
} // namespace platform::ui_test
