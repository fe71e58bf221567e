// Counts heap allocations made through operator new while an unchanged UI is laid out and drawn
// frame after frame: once the buffers have grown, a frame allocates nothing.

#include "AllocationCounter.hpp"
#include "UiTestSupport.hpp"

#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/ScreenText.hpp"
namespace platform::ui_test {
namespace {

TEST(UiAllocation, an_unchanged_ui_allocates_nothing_per_frame) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    Counter& counter = w.counter();
    for (int i = 0; i < 40; ++i) {
        UiButton& b = w.button(canvas.gameObject(), "Button" + std::to_string(i), {static_cast<float>(i * 10 - 200), 0},
                               {80, 30}, counter);
        UiRect& label = w.element(b.gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {70, 20});
        label.gameObject().add<UiText>().text = "Level <color=yellow>" + std::to_string(i) + "</color>";
    }
    GameObject& reticle = w.world.createObject("Reticle");
    reticle.transform().setPosition({0.5f, 0.5f, 0});
    reticle.add<ScreenImage>().setPixelRect({-8, -8, 16, 16});
    ScreenText& time = w.world.createObject("Time").add<ScreenText>();
    time.text = "TIME: 01:05";
    time.fontSizeFraction = 0.05f;
    w.ui.touchOverlay().visible = true;
    w.ui.touchOverlay().active.set(static_cast<std::size_t>(TouchControl::fire));

    for (int i = 0; i < 3; ++i) {
        w.world.step(kDt);
    }
    const long before = ::platform::test::allocationCount();
    for (int i = 0; i < 60; ++i) {
        w.ui.refresh();
    }
    EXPECT_EQ(::platform::test::allocationCount() - before, 0);
}

} // namespace
} // namespace platform::ui_test
