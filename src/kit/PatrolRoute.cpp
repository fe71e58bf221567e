/*
 * Holds the waypoints of a route and answers lookups in both directions, by number and by
 * transform.
 */
#include "kit/PatrolRoute.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/Transform.hpp"

namespace kit {

void PatrolRoute::awake() {
    // A list set in the data wins; children are taken only when it is empty, so the two are never
    // mixed.
    if (!waypoints.empty()) {
        return;
    }
    for (platform::Transform* child : transform().children()) {
        waypoints.emplace_back(child);
    }
}

// Null covers both a bad index and a vanished waypoint, so callers must check even within count().
platform::Transform* PatrolRoute::waypoint(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return waypoints[static_cast<std::size_t>(index)].get();
}

int PatrolRoute::indexOf(const platform::Transform& point) const {
    for (int i = 0; i < count(); ++i) {
        if (waypoints[static_cast<std::size_t>(i)].get() == &point) {
            return i;
        }
    }
    return -1;
}

void PatrolRoute::reflect(platform::TypeBuilder<PatrolRoute>& t) {
    t.field("waypoints", &PatrolRoute::waypoints);
}

} // namespace kit
