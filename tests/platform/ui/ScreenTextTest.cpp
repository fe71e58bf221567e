// Screen texts and images size and place themselves from the screen.

#include "UiTestSupport.hpp"

#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/ScreenText.hpp"

namespace platform::ui_test {
namespace {

// Checks how texts and images tied to the screen become entries in the draw list. An object's
// position gives a point as a fraction of the screen with y upwards, pixel offsets and insets are
// added to that point, and the result is read back as a rectangle counted down from the top left.
// Apart from the font size table, each test builds a UiWorld, sets up its components and steps the
// world before reading anything, because the step also writes the computed font size back into the
// text.
struct FontSizeCase {
    std::string name;
    float fraction;
    int screenHeight;
    int expected;
};

class FontSizeFromScreenHeight : public ::testing::TestWithParam<FontSizeCase> {};

TEST_P(FontSizeFromScreenHeight, rounds_to_the_nearest_pixel_with_halves_to_even) {
    const FontSizeCase& c = GetParam();
    // The width is the same for all cases, since the size follows the height alone.
    EXPECT_EQ(fontSizeFor(c.fraction, Screen{1280, c.screenHeight, 1.0f}), c.expected);
}

// The fraction 0.0625 is exactly one sixteenth as a float, so 392 and 408 lines give true halves,
// 24.5 and 25.5, which go to the even 24 and 26. With 390 lines the result is 24.375, which simply
// rounds down.
INSTANTIATE_TEST_SUITE_P(ScreenText, FontSizeFromScreenHeight,
                         ::testing::Values(FontSizeCase{"half_below_an_even_number_goes_down", 0.0625f, 392, 24},
                                           FontSizeCase{"half_below_an_odd_number_goes_up", 0.0625f, 408, 26},
                                           FontSizeCase{"desktop_height", 0.05f, 720, 36},
                                           FontSizeCase{"full_hd_height", 0.05f, 1080, 54},
                                           FontSizeCase{"phone_portrait_height", 0.03f, 2400, 72},
                                           FontSizeCase{"below_a_half_goes_down", 0.0625f, 390, 24}),
                         [](const auto& info) { return info.param.name; });

// The count is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
// returns a value. The reference points into the list and lasts no longer than its contents.
const DrawText& onlyText(const DrawList& list) {
    EXPECT_EQ(list.texts().size(), 1u);
    return list.texts().front();
}

TEST(ScreenText, a_font_size_fraction_follows_the_screen_height) {
    UiWorld w({1280, 392, 1.0f});
    ScreenText& t = w.world.createObject("Time").add<ScreenText>();
    t.text = "TIME: 01:05";
    // Gives 24.5 pixels on 392 lines, and later 25.5 on 408, so the resize also crosses the
    // rounding rule.
    t.fontSizeFraction = 0.0625f;
    w.world.step(kDt);
    EXPECT_EQ(t.fontSize, 24);
    EXPECT_FLOAT_EQ(onlyText(w.ui.drawList()).fontSize, 24.0f);

    w.ui.setScreen({1280, 408, 1.0f});
    w.world.step(kDt);
    EXPECT_EQ(t.fontSize, 26);
}

TEST(ScreenText, sits_at_its_screen_fraction_moved_by_the_pixel_offset) {
    UiWorld w;
    GameObject& o = w.world.createObject("Score");
    o.transform().setPosition({0.25f, 0.5f, 0});
    ScreenText& t = o.add<ScreenText>();
    t.text = "Score: 5";
    t.fontSize = 20;
    // On 1280 x 720 these fractions are 12.8 and 72 pixels.
    t.pixelOffset = pixelOffsetFor({0.01f, 0.1f}, w.ui.screen());
    w.world.step(kDt);

    // Upper left anchor: the block's top left on the point, y up in the object's terms.
    const DrawText& text = onlyText(w.ui.drawList());
    EXPECT_NEAR(text.bounds.x, 0.25f * 1280 + 12.8f, 1e-3f);
    // The offset raises the point from 360 to 432 up from the bottom, which is 288 down from the
    // top.
    EXPECT_NEAR(text.bounds.y, 720 - (0.5f * 720 + 72), 1e-3f);
    EXPECT_EQ(w.ui.drawList().joinedText(text), "Score: 5");
}

TEST(ScreenText, a_centre_anchor_centres_the_block_on_the_point) {
    UiWorld w;
    GameObject& o = w.world.createObject("Wave");
    o.transform().setPosition({0.5f, 0.5f, 0});
    ScreenText& t = o.add<ScreenText>();
    t.text = "WAVE 1\nGET READY";
    t.fontSize = 20;
    // The anchor places the whole block on the point, while the alignment places each line within
    // the block. The two lines differ in length, so both settings are needed to centre the shorter
    // one.
    t.anchor = TextAnchor::middleCenter;
    t.alignment = TextAlignment::center;
    w.world.step(kDt);

    const DrawText& text = onlyText(w.ui.drawList());
    EXPECT_NEAR(text.bounds.x + text.bounds.width / 2, 640, 1e-3f);
    EXPECT_NEAR(text.bounds.y + text.bounds.height / 2, 360, 1e-3f);
    ASSERT_EQ(text.runCount, 2u);
    // Each line centred in the block.
    const DrawTextRun* runs = w.ui.drawList().runsOf(text);
    EXPECT_NEAR(runs[0].position.x + runs[0].width / 2, 640, 1e-3f);
    EXPECT_NEAR(runs[1].position.x + runs[1].width / 2, 640, 1e-3f);
    EXPECT_GT(runs[1].position.y, runs[0].position.y);
}

TEST(ScreenText, a_disabled_text_is_not_drawn) {
    UiWorld w;
    ScreenText& t = w.world.createObject("Ammo").add<ScreenText>();
    t.text = "30";
    w.world.step(kDt);
    EXPECT_EQ(w.ui.drawList().texts().size(), 1u);
    // Turns off the component alone; the object stays active.
    t.setEnabled(false);
    w.world.step(kDt);
    EXPECT_TRUE(w.ui.drawList().texts().empty());
}

TEST(ScreenText, a_reference_offset_and_a_reference_inset_grow_with_the_screen_height) {
    // A read-out hung from the top left corner and its plate, laid out for a 720-line screen.
    for (const int height : {720, 1080, 600}) {
        // The width changes along with the height, but the scale expected below comes from the
        // height only.
        UiWorld w({2 * height, height, 1.0f});
        GameObject& o = w.world.createObject("Health");
        o.transform().setPosition({0, 1, 1});
        ScreenText& t = o.add<ScreenText>();
        t.text = "100";
        t.fontSize = 20;
        // Measured from the top left corner, with the negative y pointing down. At 1080 lines the
        // factor is 1.5, so the text lands at (150, 60).
        t.referenceOffset = {100, -40};
        GameObject& p = w.world.createObject("HealthPlate");
        p.transform().setPosition({0, 1, 0});
        ScreenImage& plate = p.add<ScreenImage>();
        // The lower edge is 60 below the top of the screen and the plate is 40 high, so its upper
        // edge is 20 below, which is the 20 * k expected further down.
        plate.pixelInset = {90, -60, 80, 40};
        // The image has to name the height its inset was laid out for, while the text's
        // referenceOffset grows from 720 lines with nothing more set.
        plate.referenceHeight = 720;
        w.world.step(kDt);

        const float k = static_cast<float>(height) / 720.0f;
        // Adds the height to any failure message, as the same checks run three times.
        SCOPED_TRACE(height);
        EXPECT_NEAR(onlyText(w.ui.drawList()).bounds.x, 100 * k, 1e-3f);
        EXPECT_NEAR(onlyText(w.ui.drawList()).bounds.y, 40 * k, 1e-3f);
        ASSERT_EQ(w.ui.drawList().rects().size(), 1u);
        EXPECT_THAT(w.ui.drawList().rects().front().rect, RectEq({90 * k, 20 * k, 80 * k, 40 * k}));
    }
}

TEST(ScreenImage, the_tint_is_doubled_when_drawn) {
    UiWorld w;
    GameObject& o = w.world.createObject("Reticle");
    o.transform().setPosition({0.5f, 0.5f, 0});
    ScreenImage& image = o.add<ScreenImage>();
    image.texture = {"tex", "reticle"};
    image.color = {0.5f, 0.5f, 0.5f, 0.25f};
    image.setPixelRect({-16, -16, 32, 32});
    w.world.step(kDt);

    ASSERT_EQ(w.ui.drawList().rects().size(), 1u);
    const DrawRect& r = w.ui.drawList().rects().front();
    // Alpha is doubled along with the colour channels: 0.25 becomes 0.5.
    EXPECT_EQ(r.color, (Color{1, 1, 1, 0.5f}));
    // The pixel rect starts 16 left of and 16 below the centre at (640, 360) and is 32 wide and
    // high, so it is centred there.
    EXPECT_THAT(r.rect, RectEq({624, 344, 32, 32}));
    EXPECT_EQ(w.ui.drawList().str(r.sprite), "reticle");
}

TEST(ScreenImage, a_pixel_rect_off_centre_is_measured_up_from_the_point) {
    UiWorld w;
    GameObject& o = w.world.createObject("Marker");
    o.transform().setPosition({0, 0, 0});
    o.add<ScreenImage>().setPixelRect({10, 20, 30, 40});
    w.world.step(kDt);
    // The lower edge is 20 up and the upper edge 20 + 40 = 60 up, hence 720 - 60.
    EXPECT_THAT(w.ui.drawList().rects().front().rect, RectEq({10, 720 - 60, 30, 40}));
}

TEST(ScreenImage, images_draw_in_order_of_their_objects_z) {
    UiWorld w;
    GameObject& front = w.world.createObject("Front");
    // Created first but with the higher z, so the order expected below cannot come from creation
    // order.
    front.transform().setPosition({0.5f, 0.5f, 2});
    front.add<ScreenImage>().texture = {"tex", "front"};
    GameObject& back = w.world.createObject("Back");
    back.transform().setPosition({0.5f, 0.5f, 1});
    back.add<ScreenImage>().texture = {"tex", "back"};
    w.world.step(kDt);
    const DrawList& list = w.ui.drawList();
    ASSERT_EQ(list.rects().size(), 2u);
    EXPECT_EQ(list.str(list.rects()[0].sprite), "back");
    EXPECT_EQ(list.str(list.rects()[1].sprite), "front");
}

} // namespace
} // namespace platform::ui_test
