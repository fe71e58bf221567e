#pragma once
// A patrol route: an ordered list of waypoints. Waypoints are counted from 0 here; an NPC's
// `firstWaypoint` counts from 1, so it asks for waypoint(firstWaypoint - 1).

#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class Transform;
} // namespace platform

namespace kit {

class PatrolRoute : public platform::Behaviour {
public:
    /// The waypoints in walking order. Left empty in the scene data, the route takes its
    /// object's children, in order, when it wakes.
    std::vector<platform::Handle<platform::Transform>> waypoints;

    void awake() override;

    int count() const { return static_cast<int>(waypoints.size()); }
    /// Waypoint `index` (from 0), or null when the index is off the route or the waypoint is gone.
    platform::Transform* waypoint(int index) const;
    /// The number (from 0) of `point` on the route, or -1 when it is not on it.
    int indexOf(const platform::Transform& point) const;

    static void reflect(platform::TypeBuilder<PatrolRoute>& t);
};

} // namespace kit
