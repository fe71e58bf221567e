#pragma once
// Which point and spot lights a draw shades per pixel: only those whose range reaches its bounds,
// the strongest at it first, up to a budget. The renderer gathers the lights once a frame; each
// draw then costs its pixels only the few lights that touch it.

#include "platform/core/Math.hpp"
#include "platform/render/Frustum.hpp"

#include <cstdint>
#include <span>

namespace platform {

/// A light as the renderer shades it: where it is, how far it reaches and its colour times its
/// intensity.
struct LightReach {
    Vec3 position{0.0f};
    float range = 0.0f;
    Vec3 colour{0.0f};
    /// The rooms whose meshes it lights, a bit each (Visibility::litFrom): the rooms seen from its
    /// own, so a lamp does not shine through a wall into the room behind. All by default.
    std::uint64_t rooms = ~std::uint64_t{0};
};

/// The most lights a draw shades per pixel (the mesh shader's arrays).
constexpr int kMaxDrawLights = 8;

/// The lights of `lights` that reach `bounds`, at most `budget` (and kMaxDrawLights): their
/// indices into `lights`, strongest first, in `chosen`. A light's strength is its colour's
/// brightness times its falloff at the sphere's nearest point; equal ones keep their order.
/// Returns how many were chosen. Reaching lights beyond the budget add what they give at the
/// sphere's centre, softened as light from every side, to `folded` (the caller adds it to the
/// ambient light), so a mesh lit by many keeps about its brightness. `roomBit` is the mesh's room
/// (Visibility::roomBit): lights whose `rooms` lack it are left out; 0 (a mesh over several rooms)
/// takes every light.
int pickLights(std::span<const LightReach> lights, const BoundingSphere& bounds, int budget,
               std::span<std::uint8_t, kMaxDrawLights> chosen, Vec3& folded, std::uint64_t roomBit = 0);

} // namespace platform
