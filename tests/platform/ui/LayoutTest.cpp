// Anchors, pivots and scale placing elements on screens of several shapes: a desktop window, full
// HD, and a phone held both ways.

#include "UiTestSupport.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

namespace platform::ui_test {
namespace {

// Checks the pixel rectangles that elements report once the world has laid them out. Anchors,
// positions and pivots count y upwards, while the expected rectangles count y down from the top
// left, so much of the arithmetic below is that flip. Two parameterised suites run a table of
// screens against a table of placements and against the canvas scaling modes; the plain tests
// after them cover nesting, resizing, density and draw order. Each test builds its own UiWorld,
// sets up its elements and steps the world before it reads screenRect or the draw list, and a
// later change needs another step to show.
struct ScreenCase {
    std::string name;
    Screen screen;
};

// Two of the screens share the 16:9 shape of the 1280 x 720 reference used further down; on the
// others the width and height ratios differ, which is what tells the scaling modes apart. The
// names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
const ScreenCase kScreens[] = {
    {"desktop_1280x720", {1280, 720, 1.0f}},           {"tablet_800x600", {800, 600, 1.0f}},
    {"square_1280x1024", {1280, 1024, 1.0f}},          {"full_hd_1920x1080", {1920, 1080, 1.0f}},
    {"phone_landscape_2400x1080", {2400, 1080, 1.0f}}, {"phone_portrait_1080x2400", {1080, 2400, 1.0f}},
};

struct PlacementCase {
    std::string name;
    // Anchors are fractions of the parent's rectangle, with (0, 0) at the bottom left and (1, 1)
    // at the top right.
    Vec2 anchorMin;
    Vec2 anchorMax;
    // The point of the element, as a fraction of its own size, that is put at the anchor plus the
    // position.
    Vec2 pivot;
    Vec2 position;
    // Added to the span between the anchors, so it is the element's real size only on an axis
    // where both anchors are equal.
    Vec2 size;
    /// Expected screen rectangle (pixels from the top left) on a screen of width w and height h.
    std::function<Rect(float w, float h)> expected;
};

const PlacementCase kPlacements[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     [](float w, float h) {
         // The middle of the rect lies on the middle of the screen: on 1280 x 720 it starts at
         // (590, 335).
         return Rect{w / 2 - 50, h / 2 - 25, 100, 50};
     }},
    {"top_right_corner_pivot_on_the_corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {200, 100},
     [](float w, float) {
         // The right edge lies 10 in from the screen's, so the left one is at w - 10 - 200. The
         // -10 in y points down from the top edge and becomes a plain 10 here.
         return Rect{w - 210, 10, 200, 100};
     }},
    {"bottom_left_pivot_on_the_corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {16, 8},
     {64, 32},
     [](float, float h) {
         // The bottom edge is 8 up and the top edge 8 + 32 = 40 up, which puts the top at h - 40
         // when counted downwards.
         return Rect{16, h - 40, 64, 32};
     }},
    {"stretched_with_insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -20},
     [](float w, float h) {
         // The anchors span the whole screen and the negative size takes 40 and 20 off it; with a
         // centred pivot half of that falls on each side, hence the insets of 20 and 10.
         return Rect{20, 10, w - 40, h - 20};
     }},
    {"top_bar_across_the_width",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 80},
     [](float w, float) {
         // Only x is stretched. In y both anchors are 1, so 80 is the real height, and the pivot
         // at the top makes the bar hang down from the edge.
         return Rect{0, 0, w, 80};
     }},
    {"pivot_at_the_top_moves_the_rect_down",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 1},
     {0, 0},
     {100, 50},
     [](float w, float h) {
         // The top edge, not the middle, lies on the centre line, so y is h / 2 where the centred
         // case has h / 2 - 25.
         return Rect{w / 2 - 50, h / 2, 100, 50};
     }},
};

class ElementPlacement : public ::testing::TestWithParam<std::tuple<ScreenCase, PlacementCase>> {};

TEST_P(ElementPlacement, lands_where_anchors_and_pivot_put_it) {
    const auto& [screenCase, c] = GetParam();
    UiWorld w(screenCase.screen);
    Canvas& canvas = w.pixelCanvas();
    // The helper takes a single anchor, so anchorMax and the pivot are set afterwards, still
    // before the step that lays the element out.
    UiRect& r = w.element(canvas.gameObject(), "Panel", c.anchorMin, c.position, c.size);
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    w.world.step(kDt);
    EXPECT_THAT(r.screenRect(), RectEq(c.expected(static_cast<float>(screenCase.screen.width),
                                                  static_cast<float>(screenCase.screen.height))));
}

INSTANTIATE_TEST_SUITE_P(UiLayout, ElementPlacement,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kPlacements)),
                         [](const auto& info) {
                             // Puts the placement first, as in "centred_on_desktop_1280x720";
                             // GoogleTest needs each combination to get a name of its own.
                             return std::get<1>(info.param).name + "_on_" + std::get<0>(info.param).name;
                         });

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScaling, scale_with_screen_size_grows_elements_by_the_blend_of_width_and_height) {
    const Screen s = GetParam().screen;
    UiWorld w(s);
    GameObject& root = w.world.createObject("Canvas");
    // The scale mode is left at its default, and the expected numbers hold only while that default
    // scales with the screen size.
    Canvas& canvas = root.add<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    UiRect& r = w.element(root, "Panel", {0.5f, 0.5f}, {0, 0}, {100, 50});
    w.world.step(kDt);

    const float width = static_cast<float>(s.width);
    const float height = static_cast<float>(s.height);
    // With a match of 0.5 the scale is the geometric mean of the two ratios. On 800 x 600 they are
    // 0.625 and 0.833, which gives about 0.722 and a panel of roughly 72 x 36 pixels.
    const float scale = std::sqrt(width / 1280.0f * height / 720.0f);
    EXPECT_THAT(r.screenRect(), RectEq({width / 2 - 50 * scale, height / 2 - 25 * scale, 100 * scale, 50 * scale}));
}

TEST_P(CanvasScaling, matching_the_width_keeps_a_full_width_bar_of_reference_units_across_the_screen) {
    const Screen s = GetParam().screen;
    UiWorld w(s);
    GameObject& root = w.world.createObject("Canvas");
    Canvas& canvas = root.add<Canvas>();
    canvas.referenceResolution = {1280, 720};
    // At 0 the width ratio alone sets the scale: on 800 x 600 it is 0.625, and 1280 units come to
    // exactly 800 pixels whatever the height.
    canvas.matchWidthOrHeight = 0.0f;
    UiRect& bar = w.element(root, "Bar", {0.5f, 0}, {0, 0}, {1280, 10});
    bar.pivot = {0.5f, 0};
    w.world.step(kDt);
    EXPECT_NEAR(bar.screenRect().x, 0.0f, 1e-2f);
    EXPECT_NEAR(bar.screenRect().width, static_cast<float>(s.width), 1e-2f);
}

TEST_P(CanvasScaling, fitting_the_reference_keeps_the_whole_reference_area_on_screen_at_any_aspect) {
    const Screen s = GetParam().screen;
    UiWorld w(s);
    GameObject& root = w.world.createObject("Canvas");
    Canvas& canvas = root.add<Canvas>();
    canvas.scaleMode = CanvasScaleMode::fitReference;
    canvas.referenceResolution = {1280, 720};
    // The reference's four corners, laid out from the centre, and a corner-anchored button.
    UiRect& area = w.element(root, "Area", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    // Anchored to the canvas corner, not to the reference area. On 2400 x 1080 the area ends at x
    // 2160, but this button's right edge is at 2400 - 24 * 1.5 = 2364.
    UiRect& corner = w.element(root, "Corner", {1, 1}, {-24, -24}, {170, 84});
    corner.pivot = {1, 1};
    w.world.step(kDt);
    const float width = static_cast<float>(s.width);
    const float height = static_cast<float>(s.height);
    // The smaller ratio wins, so neither side can overflow. On 1080 x 2400 that is 0.84375, and
    // the area becomes 1080 x 607.5 with room left above and below.
    const float scale = std::min(width / 1280.0f, height / 720.0f);
    EXPECT_THAT(area.screenRect(),
                RectEq({width / 2 - 640 * scale, height / 2 - 360 * scale, 1280 * scale, 720 * scale}));
    // On the axis with the smaller ratio the area touches both screen edges, so the bounds need a
    // little slack for float rounding.
    EXPECT_GE(area.screenRect().x, -1e-2f);
    EXPECT_LE(area.screenRect().x + area.screenRect().width, width + 1e-2f);
    EXPECT_GE(area.screenRect().y, -1e-2f);
    EXPECT_LE(area.screenRect().y + area.screenRect().height, height + 1e-2f);
    EXPECT_NEAR(corner.screenRect().x + corner.screenRect().width, width - 24 * scale, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(UiLayout, CanvasScaling, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return info.param.name; });

TEST(UiLayout, a_child_is_placed_in_its_parents_rect_and_scaled_with_it) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& panel = w.element(canvas.gameObject(), "Panel", {0, 0}, {100, 100}, {200, 100});
    panel.pivot = {0, 0};
    // The scale works about the pivot, here the bottom left, so that corner stays at (100, 100)
    // while the size doubles to 400 x 200.
    panel.localScale = {2, 2};
    UiRect& child = w.element(panel.gameObject(), "Child", {1, 1}, {0, 0}, {20, 10});
    child.pivot = {1, 1};
    w.world.step(kDt);

    // The panel spans (100, 100) to (500, 300) in pixels up from the bottom left; the child sits in
    // its top right corner, twice its own size.
    EXPECT_THAT(panel.screenRect(), RectEq({100, 720 - 300, 400, 200}));
    EXPECT_THAT(child.screenRect(), RectEq({500 - 40, 720 - 300, 40, 20}));
}

TEST(UiLayout, a_resized_screen_is_laid_out_again_at_the_next_frame) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    // A centred pivot 50 in from the right edge with a width of 100 makes the right sides meet, so
    // x is the screen width less 100.
    UiRect& r = w.element(canvas.gameObject(), "Right", {1, 0.5f}, {-50, 0}, {100, 100});
    w.world.step(kDt);
    EXPECT_NEAR(r.screenRect().x, 1280 - 100, 1e-3f);
    w.ui.setScreen({1920, 1080, 1.0f});
    w.world.step(kDt);
    EXPECT_NEAR(r.screenRect().x, 1920 - 100, 1e-3f);
}

TEST(UiLayout, constant_pixel_size_follows_the_screens_density) {
    // The density of 2 turns the 100 x 50 units below into 200 x 100 pixels.
    UiWorld w({2560, 1440, 2.0f});
    Canvas& canvas = w.pixelCanvas();
    UiRect& r = w.element(canvas.gameObject(), "Panel", {0, 0}, {0, 0}, {100, 50});
    r.pivot = {0, 0};
    w.world.step(kDt);
    EXPECT_THAT(r.screenRect(), RectEq({0, 1440 - 100, 200, 100}));
}

// Returns the sprite names in the order the commands draw them. A command's index points into the
// array of its own kind, so it may be used on rects() only after the kind check.
std::vector<std::string> drawnSprites(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::rect) {
            out.emplace_back(list.str(list.rects()[c.index].sprite));
        }
    }
    return out;
}

TEST(UiLayout, siblings_draw_in_hierarchy_order_and_the_last_sibling_draws_on_top) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    for (const char* name : {"a", "b", "c"}) {
        // All three share one rectangle, so nothing but the hierarchy can set their order.
        UiRect& r = w.element(canvas.gameObject(), name, {0.5f, 0.5f}, {0, 0}, {10, 10});
        r.gameObject().add<UiImage>().sprite = AssetRef{"sprite", name};
    }
    w.world.step(kDt);
    EXPECT_THAT(drawnSprites(w.ui.drawList()), ::testing::ElementsAre("a", "b", "c"));

    canvas.transform().child(0)->setAsLastSibling();
    w.world.step(kDt);
    EXPECT_THAT(drawnSprites(w.ui.drawList()), ::testing::ElementsAre("b", "c", "a"));
}

TEST(UiLayout, an_inactive_element_and_its_children_are_not_drawn) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& parent = w.element(canvas.gameObject(), "Parent", {0.5f, 0.5f}, {0, 0}, {10, 10});
    parent.gameObject().add<UiImage>();
    UiRect& child = w.element(parent.gameObject(), "Child", {0.5f, 0.5f}, {0, 0}, {10, 10});
    child.gameObject().add<UiImage>();
    w.world.step(kDt);
    EXPECT_EQ(w.ui.drawList().rects().size(), 2u);
    // Only the parent is switched off; the child's own image goes with it, taking the count from 2
    // to 0.
    parent.gameObject().setActive(false);
    w.world.step(kDt);
    EXPECT_TRUE(w.ui.drawList().rects().empty());
}

TEST(UiLayout, canvases_draw_by_sort_order) {
    UiWorld w;
    Canvas& top = w.pixelCanvas("Top");
    // The canvas that must draw last is created first, so creation order alone would give the
    // opposite result.
    top.sortOrder = 5;
    Canvas& bottom = w.pixelCanvas("Bottom");
    w.element(top.gameObject(), "T", {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().add<UiImage>().sprite = {"sprite",
                                                                                                           "top"};
    w.element(bottom.gameObject(), "B", {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().add<UiImage>().sprite = {"sprite",
                                                                                                              "bottom"};
    w.world.step(kDt);
    EXPECT_THAT(drawnSprites(w.ui.drawList()), ::testing::ElementsAre("bottom", "top"));
}

} // namespace
} // namespace platform::ui_test
