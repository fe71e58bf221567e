// The view volume keeps what can show and drops what lies wholly behind, beside or beyond it.

#include "platform/render/Frustum.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using platform::BoundingSphere;
using platform::Frustum;
using platform::Vec3;

TEST(Frustum, keeps_spheres_that_reach_into_the_view_and_drops_the_rest) {
    // A camera at the origin looking along -Z (OpenGL's convention), 90 degrees, 0.1 to 100 m.
    const glm::mat4 vp = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f) *
                         glm::lookAt(Vec3{0.0f}, Vec3{0, 0, -1}, Vec3{0, 1, 0});
    const Frustum f = Frustum::fromViewProjection(vp);
    struct Case {
        const char* what;
        BoundingSphere sphere;
        bool shows;
    };
    // At 90 degrees and aspect 1 the view is as wide to each side as it is deep, so at z = -10 its
    // left edge is at x = -10. The sphere at -10.5 is 0.5 * 0.707, about 0.35, outside the slanted
    // plane, less than its radius of 1, and shows. The far one ends at z = -101, past the plane at
    // -100.
    for (const Case& c :
         {Case{"ahead", {{0, 0, -10}, 1}, true}, Case{"behind", {{0, 0, 10}, 1}, false},
          Case{"behind but reaching past the eye", {{0, 0, 0.5f}, 1}, true},
          Case{"far to the left", {{-30, 0, -10}, 1}, false},
          Case{"just over the left edge, its rim inside", {{-10.5f, 0, -10}, 1}, true},
          Case{"beyond the far plane", {{0, 0, -102}, 1}, false}, Case{"above the view", {{0, 40, -10}, 2}, false}}) {
        EXPECT_EQ(f.intersects(c.sphere), c.shows) << c.what;
    }
}

TEST(Frustum, a_meshs_sphere_holds_every_vertex_and_follows_its_object) {
    platform::Mesh mesh;
    mesh.positions = {{-1, 0, 0}, {3, 0, 0}, {1, 2, 0}, {1, -2, 0}};
    // The vertices span -1 to 3 in x and -2 to 2 in y, so the centre is (1, 0, 0) and each vertex
    // is exactly 2 away.
    const BoundingSphere local = platform::boundingSphere(mesh);
    EXPECT_FLOAT_EQ(local.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(local.radius, 2.0f);
    for (const Vec3& p : mesh.positions) {
        EXPECT_LE(glm::length(p - local.centre), local.radius + 1e-5f);
    }

    // Moved 5 m up and stretched three times along y: the sphere grows by the largest stretch.
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), Vec3{0, 5, 0}), Vec3{1, 3, 1});
    // The vertex (1, 2, 0) lands at (1, 11, 0), 6 from the new centre (1, 5, 0). Anything less
    // than the largest stretch, 2 * 3, would leave it outside.
    const BoundingSphere world = platform::transformed(local, model);
    EXPECT_FLOAT_EQ(world.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(world.centre.y, 5.0f);
    EXPECT_FLOAT_EQ(world.radius, 6.0f);

    // A mesh without vertices gives radius 0, which merged treats as empty.
    EXPECT_FLOAT_EQ(platform::boundingSphere(platform::Mesh{}).radius, 0.0f);
}

TEST(Frustum, merged_spheres_hold_both_and_no_more_than_needed) {
    struct Case {
        const char* what;
        BoundingSphere a, b, expected;
    };
    // Two spheres apart span x = -1 to 5, hence centre 2 and radius 3; the unequal pair spans y =
    // -2 to 6, hence centre 2 and radius 4. Radius 0 means empty, not a point: the result must not
    // stretch to reach (3, 3, 3).
    for (const Case& c : {Case{"apart", {{0, 0, 0}, 1}, {{4, 0, 0}, 1}, {{2, 0, 0}, 3}},
                          Case{"one inside the other", {{0, 0, 0}, 5}, {{1, 0, 0}, 1}, {{0, 0, 0}, 5}},
                          Case{"the second holds the first", {{1, 0, 0}, 1}, {{0, 0, 0}, 5}, {{0, 0, 0}, 5}},
                          Case{"an empty one adds nothing", {{3, 3, 3}, 0}, {{0, 1, 0}, 2}, {{0, 1, 0}, 2}},
                          Case{"unequal, overlapping", {{0, 0, 0}, 2}, {{0, 3, 0}, 3}, {{0, 2, 0}, 4}}}) {
        const BoundingSphere m = platform::merged(c.a, c.b);
        EXPECT_NEAR(glm::length(m.centre - c.expected.centre), 0.0f, 1e-5f) << c.what;
        EXPECT_NEAR(m.radius, c.expected.radius, 1e-5f) << c.what;
    }
}

} // namespace
