#pragma once

#include "platform/core/Math.hpp"
#include "platform/nav/NavSource.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace platform {

template <typename T>
class TypeBuilder;

/// A box of static navigation geometry (registered as "NavObstacleBox"): a floor, a wall, a
/// crate. `size` is the full size along the object's local axes and `center` the box's centre in
/// local space, both scaled by the object's world scale. Only a walkable box counts (see
/// NavSource); it is read once, when its scene is created.
class NavObstacleBox final : public Component, public NavSource {
public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};
    bool walkable = true;

    bool appendNavGeometry(nav::NavGeometry& geometry) const override;

    /// Refuses negative or non-finite sizes and non-finite centres.
    std::string validate() const;
    static void reflect(TypeBuilder<NavObstacleBox>& t);
};

} // namespace platform
