// The screen layout check: everything the screen shows lies on it and over nothing else, but over
// its own parents and what an allowance names; a backdrop over the whole screen leaves out what it
// hides, clear elements show nothing, and the touch controls count while they show.

#include "UiTestSupport.hpp"

#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/ScreenText.hpp"

namespace platform::ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// An 800 x 600 screen; plates are screen images placed by their pixel rectangles from the top left.
struct LayoutWorld : UiWorld {
    LayoutWorld() : UiWorld(Screen{800, 600, 1.0f}) {}

    // The z sets the stacking: a plate with a higher z is drawn over the lower ones. The returned
    // reference lets a test change the plate and ask for the problems again.
    ScreenImage& plate(const std::string& name, Rect fromTopLeft, float alpha = 0.5f, float z = 0.0f) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition({0, 0, z});
        ScreenImage& image = o.add<ScreenImage>();
        image.color = {0.5f, 0.5f, 0.5f, alpha};
        // The inset counts up from the bottom of the screen to the plate's lower edge, so y is
        // flipped: a plate 10 from the top and 40 high gets 600 - 10 - 40 = 550.
        image.pixelInset = {fromTopLeft.x, 600.0f - fromTopLeft.y - fromTopLeft.height, fromTopLeft.width,
                            fromTopLeft.height};
        return image;
    }

    std::vector<std::string> problems() {
        // Steps first, so changes made since the last call are laid out before the check looks at
        // them.
        world.step(kDt);
        return ui.screenLayoutProblems();
    }
};

TEST(ScreenLayout, names_an_element_off_the_screen_and_two_that_overlap) {
    LayoutWorld w;
    w.plate("Clock", {300, 10, 200, 40});
    w.plate("Score", {450, 20, 200, 40});
    // Only x is at fault: 760 + 60 = 820 passes the width of 800, while the lower edge at 590
    // still fits.
    w.plate("Ammo", {760, 560, 60, 30});
    EXPECT_THAT(w.problems(), ElementsAre(HasSubstr("\"Ammo\" lies outside the 800x600 screen (x 760 to 820"),
                                          "\"Clock\" overlaps \"Score\" (x 450 to 500, y 20 to 50)"));
}

TEST(ScreenLayout, elements_side_by_side_or_edge_to_edge_are_fine) {
    LayoutWorld w;
    w.plate("Clock", {300, 10, 200, 40});
    // Starts at x 500, exactly where the clock ends; a shared edge has no area and is no overlap.
    // The far corner plate likewise ends exactly at 800 and 600.
    w.plate("Score", {500, 10, 200, 40});
    w.plate("Corner", {0, 0, 40, 40});
    w.plate("FarCorner", {760, 560, 40, 40});
    EXPECT_THAT(w.problems(), IsEmpty());
}

TEST(ScreenLayout, an_allowance_names_both_objects_or_objects_above_them_in_either_order) {
    LayoutWorld w;
    w.plate("ScorePlate", {500, 10, 200, 60});
    ScreenText& gold = w.world.createObject("GoldText").add<ScreenText>();
    gold.text = "Score: 0";
    gold.fontSize = 20;
    // The point is 560 from the left and 30 from the top, inside the plate's 500 to 700 by 10 to
    // 70.
    gold.gameObject().transform().setPosition({0.7f, 0.95f, 1});
    GameObject& shadow = w.world.createObject("GoldShadow", &gold.transform());
    ScreenText& copy = shadow.add<ScreenText>();
    copy.text = "Score: 0";
    copy.fontSize = 20;
    copy.pixelOffset = {2, -2};
    EXPECT_EQ(w.problems().size(), 2u) << "the text and its copy over the plate; the copy over its parent is fine";
    // One allowance clears both problems, because the shadow hangs below GoldText in the
    // hierarchy.
    w.ui.allowOverlap("GoldText", "ScorePlate");
    EXPECT_THAT(w.problems(), IsEmpty());
}

TEST(ScreenLayout, a_canvas_child_may_lie_over_its_parent_but_not_over_a_sibling) {
    LayoutWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& bar = w.element(canvas.gameObject(), "HealthBar", {0, 1}, {170, -30}, {200, 30});
    bar.gameObject().add<UiImage>();
    UiRect& fill = w.element(bar.gameObject(), "HealthBarFill", {0.5f, 0.5f}, {0, 0}, {190, 20});
    fill.gameObject().add<UiImage>();
    UiRect& chip = w.element(canvas.gameObject(), "HealthChip", {0, 1}, {30, -30}, {60, 30});
    chip.gameObject().add<UiImage>();
    EXPECT_THAT(w.problems(), IsEmpty()) << "the bar spans x 70 to 270 and its fill 75 to 265, the chip 0 to 60";
    // The chip now spans x 15 to 75 and runs 5 pixels into the bar. The fill starts at 75 and is
    // only touched, so a single problem is named.
    chip.anchoredPosition.x = 45;
    EXPECT_THAT(w.problems(), ElementsAre(HasSubstr("\"HealthBar\" overlaps \"HealthChip\"")));
}

TEST(ScreenLayout, a_backdrop_over_the_whole_screen_leaves_out_what_it_covers) {
    LayoutWorld w;
    w.plate("Clock", {300, 10, 200, 40}, 0.5f, 0);
    w.plate("Score", {450, 20, 200, 40}, 0.5f, 1);
    // Covers all 800 x 600 pixels at a z above the clock and the score, whose overlap from x 450
    // to 500 therefore drops out.
    ScreenImage& dim = w.plate("Dim", {0, 0, 800, 600}, 0.3f, 2);
    w.plate("Card", {200, 100, 400, 300}, 0.5f, 3);
    EXPECT_THAT(w.problems(), IsEmpty()) << "under the dim only the card is read";
    w.plate("Hint", {100, 380, 300, 60}, 0.5f, 4);
    EXPECT_THAT(w.problems(), ElementsAre("\"Card\" overlaps \"Hint\" (x 200 to 400, y 380 to 400)"));
    // With no alpha it no longer hides the clock and the score, so their overlap counts again
    // beside that of the card and the hint.
    dim.color.a = 0.0f;
    EXPECT_EQ(w.problems().size(), 2u) << "a clear dim hides nothing and shows nothing";
}

TEST(ScreenLayout, the_touch_controls_count_while_they_show) {
    LayoutWorld w;
    // Built from the same screen as the overlay, so the zone's place is worked out instead of
    // written down here.
    const TouchLayout layout(w.ui.screen());
    const TouchCircle& zone = layout.stickZone();
    // A read-out just above the stick's zone is fine; one in it is under the thumb.
    const float zoneTop = 600.0f - (zone.centre.y + zone.radius);
    ScreenImage& readout = w.plate("Readout", {20, zoneTop - 40, 100, 40});
    w.ui.touchOverlay().visible = true;
    EXPECT_THAT(w.problems(), IsEmpty());
    // The inset counts upwards, so taking 20 away lowers the plate by 20 pixels, from resting on
    // the zone's top to reaching into it.
    readout.pixelInset.y -= 20;
    EXPECT_THAT(w.problems(), ElementsAre(HasSubstr("\"Readout\" overlaps \"TouchStick\"")));
    w.ui.touchOverlay().visible = false;
    EXPECT_THAT(w.problems(), IsEmpty());
}

} // namespace
} // namespace platform::ui_test
