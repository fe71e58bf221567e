#include "platform/render/LightPick.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace platform {

namespace {

// The mesh shader's falloff: (1 - d / range) squared, nothing at or past the range.
float falloff(float d, float range) {
    if (range <= 0.0f || d >= range) {
        return 0.0f;
    }
    const float f = 1.0f - d / range;
    return f * f;
}

float brightness(Vec3 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Light from every side of a point lights half of what it would lighting it head on.
constexpr float kFoldShare = 0.5f;

} // namespace

int pickLights(std::span<const LightReach> lights, const BoundingSphere& bounds, int budget,
               std::span<std::uint8_t, kMaxDrawLights> chosen, Vec3& folded, std::uint64_t roomBit) {
    const int most = std::clamp(budget, 0, kMaxDrawLights);
    // The best `most` so far, strongest first, by insertion: the lists are a few entries long.
    std::array<float, kMaxDrawLights> strength{};
    int count = 0;
    const std::size_t n = std::min<std::size_t>(lights.size(), std::numeric_limits<std::uint8_t>::max());
    for (std::size_t i = 0; i < n; ++i) {
        const LightReach& l = lights[i];
        if ((l.rooms & roomBit) != roomBit) {
            continue; // behind a wall
        }
        const float centre = glm::length(l.position - bounds.centre);
        const float s = brightness(l.colour) * falloff(std::max(0.0f, centre - bounds.radius), l.range);
        if (!(s > 0.0f)) {
            continue; // out of reach, dark, or not a number
        }
        int at = count;
        while (at > 0 && strength[static_cast<std::size_t>(at - 1)] < s) {
            --at;
        }
        if (at >= most) {
            folded += l.colour * (falloff(centre, l.range) * kFoldShare);
            continue;
        }
        if (count == most) {
            // The weakest chosen one makes way: it joins the folded light.
            const LightReach& out = lights[chosen[static_cast<std::size_t>(count - 1)]];
            folded += out.colour * (falloff(glm::length(out.position - bounds.centre), out.range) * kFoldShare);
            --count;
        }
        for (int k = count; k > at; --k) {
            strength[static_cast<std::size_t>(k)] = strength[static_cast<std::size_t>(k - 1)];
            chosen[static_cast<std::size_t>(k)] = chosen[static_cast<std::size_t>(k - 1)];
        }
        strength[static_cast<std::size_t>(at)] = s;
        chosen[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(i);
        ++count;
    }
    return count;
}

} // namespace platform
