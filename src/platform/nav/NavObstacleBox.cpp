/*
 * Turns a walkable box component into world-space triangles by placing its centre and size with
 * the object's transform and handing them to NavGeometry::addBox.
 */
#include "platform/nav/NavObstacleBox.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/Transform.hpp"

#include <cmath>

namespace platform {

bool NavObstacleBox::appendNavGeometry(nav::NavGeometry& geometry) const {
    if (!walkable) {
        return false;
    }
    const Transform& t = transform();
    // A mirrored object has a negative scale, hence the abs: size 2 at scale -3 gives a half
    // extent of 3.
    const Vec3 halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    geometry.addBox(t.transformPoint(center), halfExtents, t.rotation());
    return true;
}

// A size of 0 passes, which allows a flat box.
std::string NavObstacleBox::validate() const {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(size[i]) || size[i] < 0.0f) {
            return "size must be three finite numbers of at least 0";
        }
        if (!std::isfinite(center[i])) {
            return "center must be three finite numbers";
        }
    }
    return {};
}

void NavObstacleBox::reflect(TypeBuilder<NavObstacleBox>& t) {
    t.field("size", &NavObstacleBox::size)
        .field("center", &NavObstacleBox::center)
        .field("walkable", &NavObstacleBox::walkable);
}

} // namespace platform
