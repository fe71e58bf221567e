#pragma once
// The water a map's player swims in: trigger boxes tagged "Water" (or on the water layer), as the
// player's motor takes them, with their world bounds.

#include "platform/core/Math.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <vector>

namespace level_test {

constexpr int kWaterLayer = 18;

struct WaterVolume {
    const platform::GameObject* object = nullptr;
    platform::Vec3 min{0.0f};
    platform::Vec3 max{0.0f};

    float surface() const { return max.y; }
    /// Whether `p` lies in the volume's box, give or take `margin` across.
    bool holds(platform::Vec3 p, float margin = 0.0f) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.z >= min.z - margin && p.z <= max.z + margin &&
               p.y >= min.y - 0.05f && p.y <= max.y;
    }
    /// The point of the water's edge nearest `p` (across), moved `inside` metres into the water, at
    /// the surface: where a walk to water out in the middle aims.
    platform::Vec3 edgeNear(platform::Vec3 p, float inside) const {
        const float toWest = p.x - min.x;
        const float toEast = max.x - p.x;
        const float toSouth = p.z - min.z;
        const float toNorth = max.z - p.z;
        const float nearest = std::min({toWest, toEast, toSouth, toNorth});
        platform::Vec3 at{std::clamp(p.x, min.x, max.x), max.y, std::clamp(p.z, min.z, max.z)};
        if (nearest == toWest) {
            at.x = min.x + inside;
        } else if (nearest == toEast) {
            at.x = max.x - inside;
        } else if (nearest == toSouth) {
            at.z = min.z + inside;
        } else {
            at.z = max.z - inside;
        }
        return at;
    }
    /// How far `p` lies across from the volume's box (0 over it).
    float across(platform::Vec3 p) const {
        const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
        const float dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
        return std::hypot(dx, dz);
    }
};

inline std::vector<WaterVolume> waterVolumes(const platform::World& world) {
    std::vector<WaterVolume> out;
    for (const platform::GameObject* o : world.allObjects()) {
        const auto* box = o->get<platform::BoxCollider>();
        if (box == nullptr || !box->isTrigger() || (!o->compareTag("Water") && o->layer() != kWaterLayer)) {
            continue;
        }
        WaterVolume w{o, platform::Vec3{1e9f}, platform::Vec3{-1e9f}};
        const platform::Transform& t = o->transform();
        for (int corner = 0; corner < 8; ++corner) {
            const platform::Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const platform::Vec3 p = t.transformPoint(box->center() + sign * box->size());
            w.min = glm::min(w.min, p);
            w.max = glm::max(w.max, p);
        }
        out.push_back(w);
    }
    return out;
}

} // namespace level_test
