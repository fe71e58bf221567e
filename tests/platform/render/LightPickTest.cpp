// A draw is shaded by the lights that reach it, the strongest there first, up to its budget; what
// the budget leaves out still brightens it through the ambient light.

#include "platform/render/LightPick.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using platform::BoundingSphere;
using platform::LightReach;
using platform::Vec3;

struct Picked {
    std::vector<int> chosen;
    Vec3 folded{0.0f};
};

Picked pick(const std::vector<LightReach>& lights, BoundingSphere bounds, int budget) {
    std::array<std::uint8_t, platform::kMaxDrawLights> chosen{};
    Picked p;
    const int n = platform::pickLights(lights, bounds, budget, chosen, p.folded);
    p.chosen.assign(chosen.begin(), chosen.begin() + n);
    return p;
}

const Vec3 kWhite{1.0f, 1.0f, 1.0f};

TEST(LightPick, takes_the_lights_that_reach_the_bounds_strongest_first) {
    // A unit sphere at the origin; lights along X.
    const BoundingSphere unit{{0, 0, 0}, 1};
    struct Case {
        const char* what;
        std::vector<LightReach> lights;
        int budget;
        std::vector<int> chosen;
    };
    for (const Case& c : std::vector<Case>{
             {"none in reach", {{{10, 0, 0}, 5, kWhite}, {{0, -20, 0}, 3, kWhite}}, 8, {}},
             {"one reaching only the rim", {{{5.5f, 0, 0}, 5, kWhite}}, 8, {0}},
             {"just past the rim", {{{6.01f, 0, 0}, 5, kWhite}}, 8, {}},
             {"a light inside the bounds", {{{0.5f, 0, 0}, 0.2f, kWhite}}, 8, {0}},
             {"nearer first", {{{4, 0, 0}, 5, kWhite}, {{2, 0, 0}, 5, kWhite}, {{3, 0, 0}, 5, kWhite}}, 8, {1, 2, 0}},
             {"brighter first at one distance",
              {{{3, 0, 0}, 5, kWhite * 0.5f}, {{-3, 0, 0}, 5, kWhite * 2.0f}},
              8,
              {1, 0}},
             {"equal ones keep their order", {{{3, 0, 0}, 5, kWhite}, {{-3, 0, 0}, 5, kWhite}}, 8, {0, 1}},
             {"dark lights are left out", {{{2, 0, 0}, 5, Vec3{0.0f}}, {{3, 0, 0}, 5, kWhite}}, 8, {1}},
             {"the budget keeps the strongest",
              {{{4, 0, 0}, 5, kWhite}, {{2, 0, 0}, 5, kWhite}, {{3, 0, 0}, 5, kWhite}},
              2,
              {1, 2}},
             {"no budget, no lights", {{{2, 0, 0}, 5, kWhite}}, 0, {}},
         }) {
        EXPECT_EQ(pick(c.lights, unit, c.budget).chosen, c.chosen) << c.what;
    }
}

TEST(LightPick, never_takes_more_than_the_shaders_arrays) {
    std::vector<LightReach> lights;
    for (int i = 0; i < 20; ++i) {
        lights.push_back({{static_cast<float>(i) * 0.1f, 0, 0}, 10, kWhite});
    }
    const Picked p = pick(lights, {{0, 0, 0}, 1}, 100);
    EXPECT_EQ(p.chosen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GT(p.folded.r, 0.0f); // the twelve left out
}

TEST(LightPick, lights_left_out_fold_into_the_ambient_by_what_they_give_at_the_centre) {
    // Two lights reach the sphere; a budget of one keeps the nearer and folds the other: half of
    // its colour times the falloff (1 - 2 / 4)^2 at the centre.
    const std::vector<LightReach> lights{{{2, 0, 0}, 4, Vec3{1, 0, 0}}, {{0, 1, 0}, 4, Vec3{0, 1, 0}}};
    const Picked p = pick(lights, {{0, 0, 0}, 0.5f}, 1);
    EXPECT_EQ(p.chosen, (std::vector<int>{1}));
    EXPECT_NEAR(p.folded.r, 0.5f * 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(p.folded.g, 0.0f);
    // With room for both nothing folds.
    EXPECT_EQ(pick(lights, {{0, 0, 0}, 0.5f}, 2).folded, Vec3{0.0f});
    // A light whose range reaches the rim but not the centre gives the centre nothing.
    const Picked rim = pick({{{0, 1, 0}, 4, kWhite}, {{4.5f, 0, 0}, 4, kWhite}}, {{0, 0, 0}, 1}, 1);
    EXPECT_EQ(rim.chosen, (std::vector<int>{0}));
    EXPECT_EQ(rim.folded, Vec3{0.0f});
}

} // namespace
