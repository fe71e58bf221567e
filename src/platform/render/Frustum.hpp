#pragma once
// What a camera (or the sun's shadow map) can see, as six planes, and the bounding spheres it is
// tested against, so the renderer draws only what can show.

#include "platform/core/Math.hpp"
#include "platform/core/Mesh.hpp"

#include <array>

namespace platform {

/// A sphere holding a mesh, in the mesh's own space.
struct BoundingSphere {
    Vec3 centre{0.0f};
    float radius = 0.0f;
};

/// The sphere round the middle of the mesh's box (an empty mesh: radius 0 at the origin).
BoundingSphere boundingSphere(const Mesh& mesh);

/// `local` carried by `model` (a scale stretches it by the largest axis scale).
BoundingSphere transformed(const BoundingSphere& local, const glm::mat4& model);

/// The smallest sphere holding both (one of radius 0 or less adds nothing).
BoundingSphere merged(const BoundingSphere& a, const BoundingSphere& b);

class Frustum {
public:
    /// The volume a view-projection matrix (OpenGL clip space) shows.
    static Frustum fromViewProjection(const glm::mat4& viewProjection);

    /// False only when the sphere lies wholly outside one of the planes (a sphere near a corner
    /// may pass while outside: never one that shows).
    bool intersects(const BoundingSphere& sphere) const;

private:
    /// a x + b y + c z + d >= 0 inside, (a, b, c) of unit length.
    std::array<Vec4, 6> mPlanes{};
};

} // namespace platform
