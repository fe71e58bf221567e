// A shadow or an outline behind a text reaches the renderer with the text, sized as the text is.

#include "UiTestSupport.hpp"

#include "SceneData.hpp"

#include "platform/ui/ScreenText.hpp"
#include "platform/ui/UiText.hpp"

namespace platform::ui_test {
namespace {

const DrawText& onlyText(const DrawList& list) {
    EXPECT_EQ(list.texts().size(), 1u);
    return list.texts().front();
}

TEST(TextEffect, a_text_has_none_until_it_asks_for_one) {
    UiWorld w;
    ScreenText& t = w.world.createObject("Ammo").add<ScreenText>();
    t.text = "7 / 70";
    w.world.step(kDt);
    EXPECT_EQ(onlyText(w.ui.drawList()).effect.kind, TextEffectKind::none);
}

TEST(TextEffect, an_outline_on_a_canvas_text_grows_with_the_canvas_scale) {
    // A 2560 x 1440 screen draws a 1280 x 720 reference canvas at twice its size: the outline's
    // reach doubles with the glyphs, so the text looks the same at every resolution.
    UiWorld w({2560, 1440, 1.0f});
    GameObject& root = w.world.createObject("Canvas");
    Canvas& canvas = root.add<Canvas>();
    canvas.referenceResolution = {1280, 720};
    UiRect& r = w.element(root, "Score", {0.5f, 0.5f}, {0, 0}, {300, 40});
    UiText& text = r.gameObject().add<UiText>();
    text.text = "Score: 250";
    text.fontSize = 20;
    text.effect = TextEffectKind::outline;
    text.effectColor = {0.1f, 0.0f, 0.0f, 0.5f};
    text.effectDistance = 1.5f;
    w.world.step(kDt);

    const DrawText& drawn = onlyText(w.ui.drawList());
    EXPECT_EQ(drawn.effect.kind, TextEffectKind::outline);
    EXPECT_FLOAT_EQ(drawn.effect.distance, 3.0f);
    EXPECT_FLOAT_EQ(drawn.fontSize, 40.0f);
    EXPECT_FLOAT_EQ(drawn.effect.color.r, 0.1f);
    EXPECT_FLOAT_EQ(drawn.effect.color.a, 0.5f);
}

TEST(TextEffect, a_screen_text_shadow_is_in_pixels_and_comes_from_its_data) {
    UiWorld w;
    std::string error;
    ASSERT_TRUE(test::loadSceneText(w.world, uiRegistry(), R"({"objects": [{"id": "clock", "name": "Clock",
        "components": [{"type": "ScreenText", "text": "TIME: 04:58", "fontSize": 30,
                        "effect": 1, "effectColor": [0, 0, 0, 0.6], "effectDistance": 2}]}]})",
                                    &error))
        << error;
    w.world.step(kDt);

    const DrawText& drawn = onlyText(w.ui.drawList());
    EXPECT_EQ(drawn.effect.kind, TextEffectKind::shadow);
    EXPECT_FLOAT_EQ(drawn.effect.distance, 2.0f);
    EXPECT_FLOAT_EQ(drawn.effect.color.a, 0.6f);
}

} // namespace
} // namespace platform::ui_test
