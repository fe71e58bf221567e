// Bullet shapes of the colliders and the frames that place them.

#include "platform/physics/BulletPhysicsWorld.hpp"

#include <variant>

namespace platform::physics::bullet {

// --- Colliders on the Bullet side --------------------------------------------------------------

void BulletPhysicsWorld::buildShape(std::uint32_t slot) {
    ColliderRecord& c = mColliders[slot];
    // Released in order of dependence: a triangle mesh shape points to the mesh interface, which
    // in turn points into the vertex and index vectors.
    c.bulletShape.reset();
    c.meshInterface.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    // Sizes must stay positive under a mirrored scale. Mesh vertices and the centre use the signed
    // scale instead, so they are mirrored.
    const Vec3 scale = glm::abs(c.scale);
    if (const auto* box = std::get_if<BoxShape>(&c.shape)) {
        c.primitive = Primitive::box;
        // A size of (2, 4, 1) with scale (1, 1, 2) gives half extents (1, 2, 1).
        c.halfExtents = box->size * scale * 0.5f;
        auto shape = std::make_unique<btBoxShape>(toBullet(c.halfExtents));
        // Bullet keeps the margin inside the box; a thin box needs a thinner one.
        const float smallest = std::min({c.halfExtents.x, c.halfExtents.y, c.halfExtents.z});
        shape->setMargin(std::min(kBoxMargin, smallest * 0.5f));
        c.bulletShape = std::move(shape);
    } else if (const auto* sphere = std::get_if<SphereShape>(&c.shape)) {
        c.primitive = Primitive::sphere;
        c.radius = sphere->radius * maxAbs(scale);
        c.bulletShape = std::make_unique<btSphereShape>(c.radius);
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&c.shape)) {
        c.primitive = Primitive::capsule;
        c.axis = capsule->direction;
        // The larger scale of the two axes across the capsule sets its radius. With axis 1, radius
        // 0.5, height 2 and scale (1, 2, 3), the radius is 1.5, the height 4 and the half segment
        // 2 - 1.5 = 0.5.
        c.radius = capsule->radius * std::max(scale[(c.axis + 1) % 3], scale[(c.axis + 2) % 3]);
        const float height = capsule->height * scale[c.axis];
        // A height below two radii would make this negative; clamping to zero leaves a plain
        // sphere.
        c.halfSegment = std::max(0.0f, height * 0.5f - c.radius);
        const float cylinder = c.halfSegment * 2.0f;
        if (c.axis == 0) {
            c.bulletShape = std::make_unique<btCapsuleShapeX>(c.radius, cylinder);
        } else if (c.axis == 1) {
            c.bulletShape = std::make_unique<btCapsuleShape>(c.radius, cylinder);
        } else {
            c.bulletShape = std::make_unique<btCapsuleShapeZ>(c.radius, cylinder);
        }
    } else {
        const auto& mesh = std::get<MeshShape>(c.shape);
        c.primitive = Primitive::mesh;
        // Bullet's triangle mesh shape is meant for bodies that are not dynamic, so a dynamic body
        // gets the hull even when convex is off. The choice is made at build time, so a body that
        // changes kind needs its shape built again.
        c.concave = !mesh.convex && !isDynamicBody(c.body);
        c.meshVertices.reserve(mesh.vertices.size() * 3);
        for (const Vec3& v : mesh.vertices) {
            const Vec3 scaled = v * c.scale;
            c.meshVertices.insert(c.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
        }
        if (c.concave) {
            c.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
            // The interface keeps raw pointers into both vectors, so they must not be resized
            // while the shape exists.
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(mesh.vertices.size()), c.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
            c.bulletShape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
        } else {
            // The hull copies its points and takes no indices, so optimizeConvexHull can drop the
            // vertices inside it.
            auto hull = std::make_unique<btConvexHullShape>(
                c.meshVertices.data(), static_cast<int>(mesh.vertices.size()), static_cast<int>(3 * sizeof(float)));
            hull->setMargin(kHullMargin);
            hull->optimizeConvexHull();
            c.bulletShape = std::move(hull);
        }
    }
    c.bulletShape->setUserPointer(this);
    // Lets code that holds just the Bullet shape find the collider's slot again.
    c.bulletShape->setUserIndex(static_cast<int>(slot));
    updateFrame(c);
}

void BulletPhysicsWorld::updateFrame(ColliderRecord& c) {
    Vec3 centre{0.0f};
    if (const auto* box = std::get_if<BoxShape>(&c.shape)) {
        centre = box->centre;
    } else if (const auto* sphere = std::get_if<SphereShape>(&c.shape)) {
        centre = sphere->centre;
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&c.shape)) {
        centre = capsule->centre;
    }
    // The centre is scaled with its sign: centre (1, 0, 0) under scale (-2, 1, 1) lands at (-2, 0,
    // 0). A mesh keeps a zero centre here, because MeshCollider::shape has already added it to the
    // vertices.
    c.frame = toBullet(c.pose) * btTransform(btQuaternion::getIdentity(), toBullet(centre * c.scale));
}

} // namespace platform::physics::bullet
