// The UI components are registered for scene data, and texts can be set whatever their kind.

#include "UiTestSupport.hpp"

#include "platform/ui/ScreenText.hpp"
#include "platform/ui/TextAccess.hpp"
#include "platform/ui/TextMesh.hpp"

namespace platform::ui_test {
namespace {

// Looks component types up by name in the shared registry, then runs small worlds to see how texts
// and canvases respond. The registry cases need no world. The text cases write through setText and
// read back through shownText or the component itself. The canvas cases change a canvas, step the
// world and count the rectangles in the draw list, so a step has to come between a change and its
// check.
class RegisteredUiType : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(RegisteredUiType, is_known_by_name_with_its_fields) {
    const auto& [typeName, fieldName] = GetParam();
    const TypeInfo* type = uiRegistry().find(typeName);
    // Stops the case for an unknown name, since the next line dereferences the pointer.
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->field(fieldName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(UiTypes, RegisteredUiType,
                         ::testing::Values(std::pair{"Canvas", "referenceResolution"}, std::pair{"UiRect", "anchorMin"},
                                           std::pair{"UiText", "text"}, std::pair{"UiImage", "fillAmount"},
                                           std::pair{"UiButton", "onClick"}, std::pair{"Scrollbar", "value"},
                                           std::pair{"ScrollContent", "content"},
                                           std::pair{"ScreenText", "pixelOffset"},
                                           std::pair{"ScreenImage", "pixelInset"},
                                           std::pair{"TextMesh", "characterSize"}),
                         [](const auto& info) { return info.param.first; });

TEST(UiTypes, a_degenerate_canvas_is_refused) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    // The helper hands out a constant-pixel-size canvas, so the scaling mode is chosen here before
    // the zero width is tried. A non-empty result from validate means refusal.
    canvas.scaleMode = CanvasScaleMode::scaleWithScreenSize;
    canvas.referenceResolution = {0, 720};
    EXPECT_FALSE(canvas.validate().empty());
}

TEST(TextAccess, sets_and_reads_the_text_of_whichever_text_component_the_object_has) {
    UiWorld w;
    GameObject& ui = w.world.createObject("Gold");
    ui.add<UiText>();
    GameObject& screen = w.world.createObject("Score");
    screen.add<ScreenText>();
    GameObject& mesh = w.world.createObject("Popup");
    mesh.add<TextMesh>();
    GameObject& none = w.world.createObject("Nothing");

    EXPECT_TRUE(setText(ui, "Gold: 5"));
    EXPECT_TRUE(setText(screen, "Score: 7"));
    EXPECT_TRUE(setText(mesh, "+25"));
    // An object with no text component makes setText return false and shownText return null, so a
    // caller must check the pointer before reading through it.
    EXPECT_FALSE(setText(none, "x"));
    EXPECT_EQ(ui.get<UiText>()->text, "Gold: 5");
    EXPECT_EQ(*shownText(screen), "Score: 7");
    EXPECT_EQ(*shownText(mesh), "+25");
    EXPECT_EQ(shownText(none), nullptr);
}

TEST(UiSystemJoin, canvases_enabled_before_the_system_was_added_are_picked_up) {
    // The world is built by hand because UiWorld adds its UiSystem while it is constructed, which
    // leaves no moment to enable a canvas first.
    World world{WorldConfig{.seed = 1, .types = &uiRegistry(), .store = nullptr}};
    GameObject& root = world.createObject("Canvas");
    root.add<Canvas>().scaleMode = CanvasScaleMode::constantPixelSize;
    GameObject& panel = world.createObject("Panel", &root.transform());
    panel.add<UiRect>();
    panel.add<UiImage>();
    UiSystem& ui = world.addSystem(std::make_unique<UiSystem>(world));
    world.step(kDt);
    EXPECT_EQ(ui.drawList().rects().size(), 1u);
}

TEST(UiSystemJoin, a_disabled_canvas_draws_nothing_and_a_destroyed_one_is_dropped) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    w.element(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().add<UiImage>();
    w.world.step(kDt);
    EXPECT_EQ(w.ui.drawList().rects().size(), 1u);
    canvas.setEnabled(false);
    w.world.step(kDt);
    EXPECT_TRUE(w.ui.drawList().rects().empty());
    canvas.setEnabled(true);
    w.world.step(kDt);
    EXPECT_EQ(w.ui.drawList().rects().size(), 1u);
    w.world.destroy(canvas.gameObject());
    // The list is read after two steps, so the test makes no promise that the rectangle is already
    // gone after the first.
    w.world.step(kDt);
    w.world.step(kDt);
    EXPECT_TRUE(w.ui.drawList().rects().empty());
}

} // namespace
} // namespace platform::ui_test
