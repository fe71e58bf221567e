// The level carousel: a wide content row in a viewport, a scrollbar kept in step with it, and
// drag events on the content.

#include "UiTestSupport.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/ui/ScrollContent.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace platform::ui_test {
namespace {

/// Counts the drag operations.
class DragWatcher : public Behaviour {
public:
    int begins = 0;
    int drags = 0;
    int ends = 0;
    void BeginDrag() { ++begins; }
    void ContentDrag() { ++drags; }
    void EndDrag() { ++ends; }
};

// One registry is built on first use and shared by all carousels. Each world is given a pointer to
// it, so it has to outlive them, which the static ensures.
TypeRegistry& scrollRegistry() {
    static TypeRegistry registry = [] {
        TypeRegistry r;
        registerUiTypes(r);
        registerType<Counter>(r, "Counter");
        TypeInfo& info = registerType<DragWatcher>(r, "DragWatcher");
        // The type name and this key together form the "DragWatcher.BeginDrag" that the carousel
        // binds, so the strings must match. The cast relies on the operation being run on a
        // DragWatcher, the type it is registered for.
        info.operations["BeginDrag"] = [](Component& c) { static_cast<DragWatcher&>(c).BeginDrag(); };
        info.operations["ContentDrag"] = [](Component& c) { static_cast<DragWatcher&>(c).ContentDrag(); };
        info.operations["EndDrag"] = [](Component& c) { static_cast<DragWatcher&>(c).EndDrag(); };
        return r;
    }();
    return registry;
}

/// A 400 x 100 viewport in the screen centre over a 1200 x 100 content row whose left edge starts
/// on the viewport's, and a scrollbar below.
struct Carousel {
    // Members are initialised in the order they are declared, and the references below all lead to
    // things made through this world, so it must stay first.
    World world{WorldConfig{.seed = 1, .types = &scrollRegistry(), .store = nullptr}};
    UiSystem& ui = world.addSystem(std::make_unique<UiSystem>(world));
    GameObject& canvasObject = world.createObject("Canvas");
    // The lambda binds the reference and sets the mode in one initialiser. With a constant pixel
    // size, units and pixels are the same in the numbers below.
    Canvas& canvas = [this]() -> Canvas& {
        Canvas& c = canvasObject.add<Canvas>();
        c.scaleMode = CanvasScaleMode::constantPixelSize;
        return c;
    }();
    // The content hangs below the viewport, while the scrollbar is the viewport's sibling and so
    // neither scrolls nor is clipped with it.
    GameObject& viewport = world.createObject("Viewport", &canvasObject.transform());
    GameObject& contentObject = world.createObject("Content", &viewport.transform());
    GameObject& barObject = world.createObject("Scrollbar", &canvasObject.transform());
    UiRect& content = contentObject.add<UiRect>();
    Scrollbar& bar = barObject.add<Scrollbar>();
    ScrollContent& scroll = viewport.add<ScrollContent>();
    DragWatcher& watcher = viewport.add<DragWatcher>();

    Carousel() {
        UiRect& view = viewport.add<UiRect>();
        view.sizeDelta = {400, 100};
        viewport.add<UiImage>();
        // With anchor and pivot both at the middle of the left side, x is the distance between the
        // two left edges. It runs from 0 down to 400 - 1200 = -800 at the far end.
        content.anchorMin = content.anchorMax = {0, 0.5f};
        content.pivot = {0, 0.5f};
        content.sizeDelta = {1200, 100};
        content.anchoredPosition = {0, 0};
        UiRect& barRect = barObject.add<UiRect>();
        barRect.anchoredPosition = {0, -100};
        barRect.sizeDelta = {400, 20};
        barObject.add<UiImage>();
        // The handle takes a quarter of the bar, 100 of its 400 pixels, and leaves 300 for travel.
        bar.size = 0.25f;
        scroll.content = Handle<UiRect>(&content);
        scroll.scrollbar = Handle<Scrollbar>(&bar);
        scroll.onBeginDrag = "DragWatcher.BeginDrag";
        scroll.onDrag = "DragWatcher.ContentDrag";
        scroll.onEndDrag = "DragWatcher.EndDrag";
        // Lays everything out once, so a test can read positions and send pointer input straight
        // away.
        world.step(1.0f / 60.0f);
    }

    void step() { world.step(1.0f / 60.0f); }
    // Each call is one frame of input. Here y counts up from the bottom of the screen, so the
    // scrollbar, 100 below the centre, is reached at y 260.
    void pointer(Vec2 at, bool held) {
        ui.setPointer({at, held, true});
        step();
    }
};

TEST(ScrollContent, the_scrollbar_value_follows_the_content_position) {
    Carousel c;
    EXPECT_FLOAT_EQ(c.bar.value, 0.0f);
    // 800 units of travel: moving the content 400 to the left is halfway.
    c.content.setAnchoredPosition({-400, 0});
    c.step();
    EXPECT_NEAR(c.bar.value, 0.5f, 1e-5f);
    EXPECT_NEAR(c.scroll.value(), 0.5f, 1e-5f);
    // The end of the travel, where the right edges meet: 1200 - 800 = 400.
    c.content.setAnchoredPosition({-800, 0});
    c.step();
    EXPECT_NEAR(c.bar.value, 1.0f, 1e-5f);
}

TEST(ScrollContent, setting_the_scrollbar_value_moves_the_content) {
    Carousel c;
    c.bar.setValue(0.25f);
    c.step();
    EXPECT_NEAR(c.content.anchoredPosition.x, -200.0f, 1e-3f);
    EXPECT_NEAR(c.scroll.value(), 0.25f, 1e-5f);
    // And it stays there on the next frames.
    c.step();
    // Bar and content drive each other, so a second frame would show any drift between them.
    EXPECT_NEAR(c.content.anchoredPosition.x, -200.0f, 1e-3f);
}

TEST(ScrollContent, the_scrollbar_handle_sits_at_the_value) {
    Carousel c;
    GameObject& handleObject = c.world.createObject("Handle", &c.barObject.transform());
    UiRect& handle = handleObject.add<UiRect>();
    // No size beyond the anchors, so the handle fills just the stretch the scrollbar gives it.
    handle.sizeDelta = {0, 0};
    c.bar.handleRect = Handle<UiRect>(&handle);
    c.bar.setValue(1.0f);
    c.step();
    // The handle's start is the value times the free part of the bar, 1 * (1 - 0.25) = 0.75, and
    // its end lies 0.25 further on.
    EXPECT_NEAR(handle.anchorMin.x, 0.75f, 1e-5f);
    EXPECT_NEAR(handle.anchorMax.x, 1.0f, 1e-5f);
}

TEST(ScrollContent, dragging_over_the_viewport_moves_the_content_and_fires_the_drag_events) {
    Carousel c;
    const Vec2 start{640, 360};
    c.pointer(start, true);
    c.pointer(start + Vec2{-5, 0}, true);
    EXPECT_EQ(c.watcher.begins, 0); // under the drag threshold
    c.pointer(start + Vec2{-30, 0}, true);
    EXPECT_EQ(c.watcher.begins, 1);
    EXPECT_TRUE(c.scroll.dragging());
    c.pointer(start + Vec2{-130, 0}, true);
    // The frame that begins the drag does not count as a drag event, so this is the first one.
    EXPECT_EQ(c.watcher.drags, 1);
    // The content follows from where the drag began, at -30, and not from the press: -130 + 30 =
    // -100.
    EXPECT_NEAR(c.content.anchoredPosition.x, -100.0f, 1e-3f);
    c.pointer(start + Vec2{-130, 0}, false);
    EXPECT_EQ(c.watcher.ends, 1);
    EXPECT_FALSE(c.scroll.dragging());
    EXPECT_NEAR(c.bar.value, 100.0f / 800.0f, 1e-5f);
}

TEST(ScrollContent, a_press_on_the_scrollbar_sets_its_value_from_the_pointer) {
    Carousel c;
    // The bar spans x 440..840; with a quarter-length handle the centre of travel is x 640.
    c.pointer({640, 260}, true);
    // The handle's centre can travel from x 490 to 790, so the press gives (640 - 490) / 300 =
    // 0.5.
    EXPECT_NEAR(c.bar.value, 0.5f, 1e-5f);
    c.pointer({640, 260}, false);
    EXPECT_NEAR(c.content.anchoredPosition.x, -400.0f, 1e-3f);
}

TEST(ScrollContent, content_that_fits_the_viewport_reads_zero) {
    Carousel c;
    // Narrower than the 400 wide viewport, so there is no travel to take a fraction of, and the
    // value must stay 0 even with the content moved to 50.
    c.content.sizeDelta = {300, 100};
    c.content.setAnchoredPosition({50, 0});
    c.step();
    EXPECT_FLOAT_EQ(c.scroll.value(), 0.0f);
}

TEST(ScrollContent, a_drag_that_starts_on_a_thumbnail_button_scrolls_instead_of_clicking) {
    Carousel c;
    Counter& counter = c.world.createObject("Counter").add<Counter>();
    GameObject& thumb = c.world.createObject("Level1", &c.contentObject.transform());
    UiRect& r = thumb.add<UiRect>();
    r.anchorMin = r.anchorMax = {0, 0.5f};
    r.anchoredPosition = {200, 0}; // centred in the viewport
    r.sizeDelta = {100, 80};
    thumb.add<UiImage>();
    UiButton& button = thumb.add<UiButton>();
    button.target = Handle<GameObject>(&counter.gameObject());
    button.onClick = "Counter.Hit";
    c.step();

    c.pointer({640, 360}, true);
    // A move of 40 pixels passes the drag threshold, so the press now belongs to the scroll area
    // and the release below must not click.
    c.pointer({600, 360}, true);
    c.pointer({590, 360}, true);
    c.pointer({590, 360}, false);
    EXPECT_EQ(counter.hits, 0);
    EXPECT_EQ(c.watcher.ends, 1);
    EXPECT_NE(button.state(), ButtonState::pressed);

    // A press and a release without moving is a click.
    c.pointer({640, 360}, true);
    // The drag moved the row 10 pixels left, so the button now spans x 580 to 680 and is still
    // under the pointer at 640.
    c.pointer({640, 360}, false);
    EXPECT_EQ(counter.hits, 1);
}

TEST(ScrollContent, content_outside_the_viewport_is_clipped_and_takes_no_clicks) {
    Carousel c;
    GameObject& far = c.world.createObject("Far", &c.contentObject.transform());
    UiRect& r = far.add<UiRect>();
    r.anchorMin = r.anchorMax = {0, 0.5f};
    r.anchoredPosition = {1000, 0}; // 1000 units along a content row that starts on the viewport's left edge
    r.sizeDelta = {100, 50};
    far.add<UiImage>();
    far.add<UiButton>();
    c.step();

    // Drawn after the viewport's own image: the viewport spans x 440..840, the button x 1390..1490.
    const DrawRect& drawn = c.ui.drawList().rects()[1];
    // The rectangle is kept whole even though it lies out of view; what cuts it off is the clip,
    // which equals the viewport.
    EXPECT_THAT(drawn.rect, RectEq({1390, 335, 100, 50}));
    EXPECT_THAT(drawn.clip, RectEq({440, 310, 400, 100}));
    EXPECT_FALSE(c.ui.clickAt({1440, 360}));
    EXPECT_EQ(c.ui.clickObject("Far"), ClickResult::covered);

    // Scrolled into view, it takes clicks.
    c.bar.setValue(1.0f);
    // At value 1 the content is 800 to the left, which brings the button's centre from 1440 to
    // 640, the middle of the viewport.
    c.step();
    const std::optional<Clickable> found = c.ui.findClickable("Far");
    ASSERT_TRUE(found.has_value());
    EXPECT_GT(found->centre.x, 440.0f);
    EXPECT_LT(found->centre.x, 840.0f);
    EXPECT_TRUE(c.ui.clickAt(found->centre));
}

} // namespace
} // namespace platform::ui_test
