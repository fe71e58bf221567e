// The immediate GUI button answers true once per click, whether the click comes from the pointer
// or from automation by label.

#include "UiTestSupport.hpp"

#include "platform/ui/Gui.hpp"

namespace platform::ui_test {
namespace {

/// Draws one button each onGUI pass and counts the passes it answered true.
class MenuButton : public Behaviour {
public:
    // Measured from the top left, so it spans x 10 to 70 and y 10 to 30. Tests change it, like the
    // label, between steps to alter what the next pass draws.
    Rect rect{10, 10, 60, 20};
    std::string label = "MENU";
    int clicks = 0;
    int passes = 0;
    void onGUI() override {
        ++passes;
        // One call both draws the button and gives the answer, so a click can only be noticed
        // while onGUI runs.
        if (gui::button(rect, label)) {
            ++clicks;
        }
    }
};

// The base is constructed first, so world exists when this reference is initialised.
struct GuiWorld : UiWorld {
    MenuButton& menu = world.createObject("Gui").add<MenuButton>();
};

// The MENU button's centre, (40, 20) from the top left, in pointer coordinates.
constexpr Vec2 kMenuCentre{40, 720 - 20};

TEST(Gui, a_button_is_drawn_on_top_of_the_frames_draw_list) {
    GuiWorld w;
    Canvas& canvas = w.pixelCanvas();
    w.element(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().add<UiImage>();
    w.world.step(kDt);
    const DrawList& list = w.ui.drawList();
    ASSERT_EQ(list.rects().size(), 2u);
    // The panel's image comes first and the GUI button's rectangle last; later entries lie on top.
    EXPECT_THAT(list.rects().back().rect, RectEq({10, 10, 60, 20}));
    ASSERT_EQ(list.texts().size(), 1u);
    EXPECT_EQ(list.joinedText(list.texts().front()), "MENU");
    EXPECT_EQ(list.commands().back().kind, DrawCommand::Kind::text);
}

TEST(Gui, a_pointer_click_on_the_rect_answers_true_once) {
    GuiWorld w;
    w.world.step(kDt);
    w.pointerClick(kMenuCentre);
    w.world.step(kDt);
    // A further pass without a new click; an answer that was not used up would raise the count to
    // 2.
    w.world.step(kDt);
    EXPECT_EQ(w.menu.clicks, 1);
}

TEST(Gui, a_pointer_click_beside_the_rect_answers_nothing) {
    GuiWorld w;
    w.world.step(kDt);
    // Pointer coordinates start at the bottom left, so this point is 520 from the top, far below
    // the button.
    w.pointerClick({200, 200});
    w.world.step(kDt);
    EXPECT_EQ(w.menu.clicks, 0);
}

TEST(Gui, automation_clicks_the_button_by_label_at_the_next_pass) {
    GuiWorld w;
    w.world.step(kDt);
    const std::optional<Clickable> found = w.ui.findClickable("MENU");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kind, Clickable::Kind::guiButton);
    EXPECT_THAT(found->rect, RectEq({10, 10, 60, 20}));

    EXPECT_EQ(w.ui.clickObject("MENU"), ClickResult::clicked);
    // The click is accepted but only pending: the button's code learns of it when the next step
    // runs onGUI, and the step after that must not see it again.
    EXPECT_EQ(w.menu.clicks, 0);
    w.world.step(kDt);
    EXPECT_EQ(w.menu.clicks, 1);
    w.world.step(kDt);
    EXPECT_EQ(w.menu.clicks, 1);
}

TEST(Gui, click_at_the_rects_centre_clicks_the_button) {
    GuiWorld w;
    w.world.step(kDt);
    // The point is (40, 700) from the bottom left, which is (40, 20) from the top left and thus
    // the middle of the rectangle.
    EXPECT_TRUE(w.ui.clickAt(kMenuCentre));
    w.world.step(kDt);
    EXPECT_EQ(w.menu.clicks, 1);
}

TEST(Gui, a_click_is_dropped_when_the_next_pass_draws_no_such_button) {
    GuiWorld w;
    w.world.step(kDt);
    EXPECT_EQ(w.ui.clickObject("MENU"), ClickResult::clicked);
    // The pending click belongs to "MENU", which this pass does not draw. It has to be dropped
    // then, or it would fire when the label comes back.
    w.menu.label = "BACK";
    w.world.step(kDt);
    w.menu.label = "MENU";
    w.world.step(kDt);
    EXPECT_EQ(w.menu.clicks, 0);
}

TEST(Gui, a_gui_button_covers_a_canvas_button_below_it) {
    GuiWorld w;
    Canvas& canvas = w.pixelCanvas();
    Counter& counter = w.counter();
    UiButton& b = w.button(canvas.gameObject(), "Under", {0, 0}, {100, 100}, counter);
    UiRect& r = *b.gameObject().get<UiRect>();
    // Anchors and pivot at the top left put the canvas button at 0 to 100 both ways in GUI
    // coordinates, so its centre (50, 50) lies below the menu button's lower edge at 30.
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    w.world.step(kDt);
    EXPECT_EQ(w.ui.clickObject("Under"), ClickResult::clicked); // its centre (50, 50) is clear
    w.menu.rect = {0, 0, 100, 100};
    // The enlarged rectangle counts only once a pass has drawn it.
    w.world.step(kDt);
    EXPECT_EQ(w.ui.clickObject("Under"), ClickResult::covered);
    EXPECT_EQ(counter.hits, 1);
}

/// Tries to draw a button in update, where there is no GUI pass.
class EarlyButton : public Behaviour {
public:
    bool answered = false;
    // The button call stands first so that it is made on every update; the other way round, one
    // true answer would short-circuit the later calls.
    void update() override { answered = gui::button({0, 0, 1280, 720}, "EARLY") || answered; }
};

TEST(Gui, a_button_drawn_in_update_answers_false_and_draws_nothing) {
    GuiWorld w;
    EarlyButton& early = w.world.createObject("Early").add<EarlyButton>();
    w.world.step(kDt);
    w.pointerClick({640, 360});
    EXPECT_FALSE(early.answered);
    EXPECT_EQ(w.ui.findClickable("EARLY"), std::nullopt);
    // The regular button is found after the same step, so the GUI pass did run and the early one
    // is absent because of where it was drawn.
    EXPECT_TRUE(w.ui.findClickable("MENU").has_value());
}

TEST(Gui, outside_a_gui_pass_a_button_answers_false) {
    // The current context is shared state, so it is put back afterwards. EXPECT does not leave the
    // test on failure, so the restore runs in that case too.
    gui::Context* saved = gui::current();
    gui::setCurrent(nullptr);
    EXPECT_FALSE(gui::button({0, 0, 10, 10}, "x"));
    gui::setCurrent(saved);
}

} // namespace
} // namespace platform::ui_test
