// Fill amounts reach the draw list: cut rectangles for the straight fills, the amount for the
// renderer's radial mask.

#include "UiTestSupport.hpp"

namespace platform::ui_test {
namespace {

// Checks how an image's fill settings turn into a rectangle, texture coordinates and a fill amount
// in the draw list. A parameterised test builds one bar per case, steps the world once and
// compares the single rectangle drawn. Straight fills shrink the rectangle and the texture area
// together, while the radial fill leaves both whole and passes on the amount. The separate tests
// cover clamping, in the setter and again when drawing, and the unchanged colour and sprite.
struct FillCase {
    std::string name;
    FillMethod method;
    // In these cases 0 fills from the left or the bottom and 1 from the right.
    int origin;
    float amount;
    /// The drawn rectangle of a 200 x 20 bar whose bottom left corner is at (100, 100) from the
    /// bottom left of a 1280 x 720 screen.
    Rect expectedRect;
    // The same share of the texture as of the bar, so the picture is cut and not squeezed. The
    // second coordinate runs downwards: the bottom half starts at 0.5.
    Rect expectedUv;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, reaches_the_draw_list) {
    const FillCase& c = GetParam();
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& r = w.element(canvas.gameObject(), "HealthBar", {0, 0}, {100, 100}, {200, 20});
    // With the pivot in the bottom left corner, the position (100, 100) is that corner and not the
    // bar's centre.
    r.pivot = {0, 0};
    UiImage& image = r.gameObject().add<UiImage>();
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.setFillAmount(c.amount);
    w.world.step(kDt);

    // An assertion, because front() on an empty list would be undefined. An amount of 0 still has
    // to give one rectangle, of width 0.
    ASSERT_EQ(w.ui.drawList().rects().size(), 1u);
    const DrawRect& drawn = w.ui.drawList().rects().front();
    EXPECT_FLOAT_EQ(drawn.fillAmount, c.amount);
    EXPECT_EQ(drawn.fillMethod, c.method);
    EXPECT_THAT(drawn.rect, RectEq(c.expectedRect));
    EXPECT_THAT(drawn.uv, RectEq(c.expectedUv));
}

// Drawn rectangles count from the top: 720 - 100 - 20 = 600. A quarter of 200 is 50 wide, and from
// the right it starts at 100 + 150 = 250. Half the height from the bottom starts at 600 + 10 =
// 610.
INSTANTIATE_TEST_SUITE_P(
    UiImage, ImageFill,
    ::testing::Values(
        FillCase{"full", FillMethod::horizontal, 0, 1.0f, {100, 600, 200, 20}, {0, 0, 1, 1}},
        FillCase{"a_quarter_from_the_left", FillMethod::horizontal, 0, 0.25f, {100, 600, 50, 20}, {0, 0, 0.25f, 1}},
        FillCase{
            "a_quarter_from_the_right", FillMethod::horizontal, 1, 0.25f, {250, 600, 50, 20}, {0.75f, 0, 0.25f, 1}},
        FillCase{"half_from_the_bottom", FillMethod::vertical, 0, 0.5f, {100, 610, 200, 10}, {0, 0.5f, 1, 0.5f}},
        FillCase{"empty", FillMethod::horizontal, 0, 0.0f, {100, 600, 0, 20}, {0, 0, 0, 1}},
        FillCase{"radial_leaves_the_rect_whole", FillMethod::radial, 0, 0.3f, {100, 600, 200, 20}, {0, 0, 1, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(UiImage, set_fill_amount_clamps_to_zero_and_one) {
    UiWorld w;
    UiImage& image = w.world.createObject("Bar").add<UiImage>();
    image.setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
    image.setFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.0f);
}

TEST(UiImage, a_fill_amount_out_of_range_in_the_data_is_drawn_clamped) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& r = w.element(canvas.gameObject(), "Bar", {0.5f, 0.5f}, {0, 0}, {100, 10});
    UiImage& image = r.gameObject().add<UiImage>();
    image.fillMethod = FillMethod::horizontal;
    // Writes the field directly and so bypasses the setter's clamp; the limit has to be applied
    // when drawing. Unclamped, the bar would be 300 wide instead of 100.
    image.fillAmount = 3.0f;
    w.world.step(kDt);
    EXPECT_FLOAT_EQ(w.ui.drawList().rects().front().fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(w.ui.drawList().rects().front().rect.width, 100.0f);
}

TEST(UiImage, the_colour_and_sprite_are_drawn_as_they_are) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& r = w.element(canvas.gameObject(), "Background", {0.5f, 0.5f}, {0, 0}, {100, 10});
    UiImage& image = r.gameObject().add<UiImage>();
    image.setColor({0.2f, 0.4f, 0.6f, 0.8f});
    image.setSprite({"sprite", "Background"});
    w.world.step(kDt);
    const DrawRect& drawn = w.ui.drawList().rects().front();
    EXPECT_EQ(drawn.color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    // The draw list stores a reference to the sprite's name, which str turns back into text.
    EXPECT_EQ(w.ui.drawList().str(drawn.sprite), "Background");
}

} // namespace
} // namespace platform::ui_test
