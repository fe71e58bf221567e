/*
 * Keeps the collider components and their counterparts in the physics world in step. Setters store
 * the new value first and then notify the PhysicsSystem of the component's world, passing the
 * component itself; without a system the value is just stored. A default mId means there is no
 * physics collider, and shape changes, disabling and destruction then stop early. Values are not
 * checked when set: validate reports the first problem as text, and an empty text means none was
 * found.
 */
#include "platform/physics/Collider.hpp"

#include "platform/data/Reflect.hpp"

#include "platform/core/Mesh.hpp"

#include "platform/physics/PhysicsChecks.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

namespace platform {

// The derived part is already gone at this point, so colliderDestroyed must not call shape() or
// the other virtual methods of the collider it is given.
Collider::~Collider() {
    // Only reached with a live physics collider when the world tears down without hooks.
    if (mId != physics::ColliderId{}) {
        if (PhysicsSystem* system = PhysicsSystem::of(world())) {
            system->colliderDestroyed(*this);
        }
    }
}

// There is no test of mId here, so the system is also told about a collider that has not been
// enabled yet.
void Collider::setTrigger(bool isTrigger) {
    if (mIsTrigger == isTrigger) {
        return;
    }
    mIsTrigger = isTrigger;
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        system->colliderTriggerChanged(*this);
    }
}

void Collider::setCenter(Vec3 center) {
    mCenter = center;
    shapeChanged();
}

// Before the first enable there is nothing to update; the stored values are picked up when the
// collider is made.
void Collider::shapeChanged() {
    if (mId == physics::ColliderId{}) {
        return;
    }
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        system->colliderShapeChanged(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return mBody.get();
}

// The centre is checked first, then the sizes, then the transform, and the first problem found is
// the one returned.
std::string Collider::validate() const {
    if (!detail::isFinite(mCenter)) {
        return "center must be finite, got " + detail::show(mCenter);
    }
    if (std::string problem = validateShape(); !problem.empty()) {
        return problem;
    }
    return detail::checkTransform(transform());
}

// No test of mId, unlike the two methods below, because the first enable is what creates the
// physics collider.
void Collider::onEnable() {
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        system->colliderEnabled(*this);
    }
}

void Collider::onDisable() {
    if (mId == physics::ColliderId{}) {
        return;
    }
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        system->colliderDisabled(*this);
    }
}

// The destructor makes the same call while mId is still set, so the id has to be reset during this
// one to avoid a second notification.
void Collider::onDestroy() {
    if (mId == physics::ColliderId{}) {
        return;
    }
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        system->colliderDestroyed(*this);
    }
}

// ---- shapes ------------------------------------------------------------------------------

void BoxCollider::setSize(Vec3 size) {
    mSize = size;
    shapeChanged();
}

std::string BoxCollider::validateShape() const {
    // Every axis must be above zero, so a flat box such as (1, 0, 1) is refused.
    if (!detail::isPositive(mSize.x) || !detail::isPositive(mSize.y) || !detail::isPositive(mSize.z)) {
        return "size must be positive and finite on every axis, got " + detail::show(mSize);
    }
    return {};
}

void SphereCollider::setRadius(float radius) {
    mRadius = radius;
    shapeChanged();
}

std::string SphereCollider::validateShape() const {
    if (!detail::isPositive(mRadius)) {
        return fmt::format("radius must be positive and finite, got {}", mRadius);
    }
    return {};
}

void CapsuleCollider::setRadius(float radius) {
    mRadius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    mHeight = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    mDirection = direction;
    shapeChanged();
}

std::string CapsuleCollider::validateShape() const {
    if (!detail::isPositive(mRadius)) {
        return fmt::format("radius must be positive and finite, got {}", mRadius);
    }
    if (!detail::isPositive(mHeight)) {
        return fmt::format("height must be positive and finite, got {}", mHeight);
    }
    // buildShape uses this value as an index into the scale vector, so anything outside 0 to 2
    // would read past its components. A height below two radii is not refused, since buildShape
    // clamps it to a sphere.
    if (mDirection < 0 || mDirection > 2) {
        return fmt::format("direction must be 0 (x), 1 (y) or 2 (z), got {}", mDirection);
    }
    return {};
}

// The name is stored as given and parsed when the shape is built.
void MeshCollider::setMesh(std::string mesh) {
    mMesh = std::move(mesh);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    mConvex = convex;
    shapeChanged();
}

// An unknown name falls back to a cube here, while validateShape reports it, so a shape is
// produced either way.
physics::ColliderShape MeshCollider::shape() const {
    // Built when the collider is made or changed, never per step.
    const Mesh m = makePrimitive(parsePrimitive(mMesh).value_or(PrimitiveKind::cube));
    physics::MeshShape out;
    out.vertices.reserve(m.positions.size());
    for (const Vec3& p : m.positions) {
        // The centre is added before scaling, and buildShape scales the sum: a vertex at 0.5 with
        // centre 1 and scale 2 ends up at 3.
        out.vertices.push_back(p + mCenter);
    }
    out.indices = m.indices;
    out.convex = mConvex;
    return out;
}

std::string MeshCollider::validateShape() const {
    if (!parsePrimitive(mMesh)) {
        return "unknown mesh \"" + mMesh + "\" (expected cube, sphere, capsule, cylinder, plane or quad)";
    }
    return {};
}

// The fields are bound to the members and not to the setters, so a write through this binding does
// not itself call shapeChanged. The same holds for the other colliders below.
void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    reflectCollider(t);
    t.field("size", &BoxCollider::mSize);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    reflectCollider(t);
    t.field("radius", &SphereCollider::mRadius);
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    reflectCollider(t);
    t.field("radius", &CapsuleCollider::mRadius)
        .field("height", &CapsuleCollider::mHeight)
        .field("direction", &CapsuleCollider::mDirection);
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    reflectCollider(t);
    t.field("mesh", &MeshCollider::mMesh).field("convex", &MeshCollider::mConvex);
}

} // namespace platform
