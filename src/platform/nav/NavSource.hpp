#pragma once

#include "platform/nav/NavGeometry.hpp"

namespace platform {

/// A component that contributes static geometry to the navigation mesh of its scene. When a scene
/// is created, NavSystem asks every NavSource component of the scene's active objects for its
/// triangles and builds the mesh from all of them.
///
/// Walkable colliders implement it (NavObstacleBox does today; physics colliders with a
/// `walkable` flag can adopt it). "Walkable" means "part of the navigation geometry": the tops of
/// such shapes become floor where they are flat and large enough, and their sides block the way.
/// Shapes that are not walkable are ignored by navigation entirely.
class NavSource {
public:
    /// Appends the shape's triangles in world space (with its transform's world pose and lossy
    /// scale). False, with nothing appended, when the shape contributes nothing.
    virtual bool appendNavGeometry(nav::NavGeometry& geometry) const = 0;

protected:
    NavSource() = default;
    NavSource(const NavSource&) = default;
    NavSource& operator=(const NavSource&) = default;
    ~NavSource() = default;
};

} // namespace platform
