// The 3D view's scale: the player's choice when there is one, otherwise the quality level's,
// lowered on a rasteriser that runs on the CPU.

#include "platform/backend/desktop/GlRenderer.hpp"

#include <gtest/gtest.h>

namespace {

using platform::GlRenderer;
using platform::RenderSystem;

// The AMD string also contains LLVM, so that word alone must not count as software. An empty name
// counts as hardware.
TEST(RenderScale, software_rasterisers_are_told_by_their_renderer_string) {
    struct Case {
        const char* renderer;
        bool software;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true}, Case{"Software Rasterizer", true},
          Case{"Mesa swrast", true}, Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"", false}}) {
        EXPECT_EQ(GlRenderer::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
    }
}

TEST(RenderScale, the_chosen_scale_holds_and_automatic_follows_quality_and_the_rasteriser) {
    struct Case {
        const char* what;
        float chosen;
        int quality;
        bool software;
        float scale;
    };
    for (const Case& c :
         {Case{"automatic, high, GPU", 0.0f, 2, false, 1.0f},
          Case{"automatic, low, GPU: the low level's scale", 0.0f, 0, false, 0.6f},
          Case{"automatic, high, software", 0.0f, 2, true, GlRenderer::kSoftwareRenderScale},
          Case{"automatic, low, software", 0.0f, 0, true, GlRenderer::kSoftwareRenderScale},
          Case{"chosen on software", 0.8f, 2, true, 0.8f}, Case{"chosen full size on low", 1.0f, 0, false, 1.0f},
          Case{"chosen too small", 0.05f, 2, false, RenderSystem::kMinRenderScale},
          Case{"chosen too large", 3.0f, 2, true, 1.0f},
          Case{"negative is automatic", -1.0f, 2, true, GlRenderer::kSoftwareRenderScale}}) {
        // A new RenderSystem for each case keeps one case's settings out of the next.
        RenderSystem rs;
        rs.setQualityLevel(c.quality);
        rs.setRenderScale(c.chosen);
        EXPECT_FLOAT_EQ(GlRenderer::viewScale(rs, c.software), c.scale) << c.what;
    }
}

} // namespace
