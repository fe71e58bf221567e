// Each text is drawn from the smallest rasterised size at or above its own, so it is scaled down
// (crisp) rather than up (blurred), except past the largest.

#include "platform/backend/desktop/UiRenderer.hpp"

#include <gtest/gtest.h>

namespace {

TEST(UiRendererFonts, a_text_is_drawn_from_the_nearest_size_at_or_above_its_own) {
    struct Case {
        float fontSize;
        float source;
    };
    for (const Case c : {Case{8.0f, 18.0f}, Case{18.0f, 18.0f}, Case{18.5f, 36.0f}, Case{30.0f, 36.0f},
                         Case{54.0f, 72.0f}, Case{100.0f, 144.0f}, Case{400.0f, 144.0f}}) {
        EXPECT_FLOAT_EQ(platform::UiRenderer::sourceSize(c.fontSize), c.source) << c.fontSize << " px";
    }
}

} // namespace
