// Where a moving caster falls in the shadow map: the texels a frame restores from the kept rigid
// picture before drawing the characters again. Too small a rectangle leaves a ghost shadow behind.

#include "platform/backend/desktop/GlRenderer.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using platform::GlRenderer;
using platform::Vec3;

TEST(ShadowTexels, a_box_covers_the_texels_it_projects_to_grown_by_the_pad_and_kept_in_the_map) {
    // 20 m across on a 200-texel map: 10 texels a metre, the world's origin at texel 100.
    const glm::mat4 sun = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f);
    // A quarter turn about the sun's axis: the world's x runs up the map, its y to the left.
    glm::mat4 quarter{0.0f};
    quarter[0] = {0, 1, 0, 0};
    quarter[1] = {-1, 0, 0, 0};
    quarter[2] = {0, 0, 1, 0};
    quarter[3] = {0, 0, 0, 1};
    const glm::mat4 turned = sun * quarter;
    struct Case {
        const char* what;
        glm::mat4 lightViewProjection;
        Vec3 lo, hi;
        int pad;
        GlRenderer::TexelRect expected;
    };
    for (const Case& c : {
             Case{"centred, no pad", sun, {-1, -1, 0}, {1, 1, 0}, 0, {90, 90, 110, 110}},
             Case{"centred, padded", sun, {-1, -1, 0}, {1, 1, 0}, 2, {88, 88, 112, 112}},
             Case{"part texels round outwards", sun, {0.05f, 0.05f, 0}, {0.15f, 0.15f, 0}, 0, {100, 100, 102, 102}},
             Case{"over the map's edge: clamped", sun, {8, -1, 0}, {12, 1, 0}, 0, {180, 90, 200, 110}},
             Case{"padded past the corner", sun, {-10, -10, 0}, {-9, -9, 0}, 3, {0, 0, 13, 13}},
             Case{"turned view", turned, {0, 0, 0}, {2, 1, 0}, 0, {90, 100, 100, 120}},
             Case{"depth does not matter", sun, {-1, -1, -9}, {1, 1, 9}, 0, {90, 90, 110, 110}},
         }) {
        const GlRenderer::TexelRect t = GlRenderer::shadowTexels(c.lightViewProjection, 200, c.lo, c.hi, c.pad);
        EXPECT_EQ(t.x0, c.expected.x0) << c.what;
        EXPECT_EQ(t.y0, c.expected.y0) << c.what;
        EXPECT_EQ(t.x1, c.expected.x1) << c.what;
        EXPECT_EQ(t.y1, c.expected.y1) << c.what;
        EXPECT_FALSE(t.empty()) << c.what;
    }
}

TEST(ShadowTexels, a_box_outside_the_map_covers_nothing) {
    const glm::mat4 sun = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f);
    struct Case {
        const char* what;
        Vec3 lo, hi;
    };
    for (const Case& c : {Case{"beside it", {11, 0, 0}, {12, 1, 0}}, Case{"below it", {0, -30, 0}, {1, -20, 0}},
                          Case{"very far off", {1e30f, 1e30f, 0}, {2e30f, 2e30f, 0}}}) {
        EXPECT_TRUE(GlRenderer::shadowTexels(sun, 200, c.lo, c.hi, 2).empty()) << c.what;
    }
}

} // namespace
