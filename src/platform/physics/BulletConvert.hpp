#pragma once
// Conversions between our math types and Bullet's. Only physics sources include this. Both use
// +Y up and metres, and a quaternion stores the same rotation in either library, so values carry
// over unchanged; handedness only matters for display.

#include "platform/core/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace platform::physics {

inline btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBullet(Vec3 position, Quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline btTransform toBullet(const Pose& pose) {
    return toBullet(pose.position, pose.rotation);
}

inline Vec3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline Pose fromBullet(const btTransform& t) {
    return {fromBullet(t.getOrigin()), fromBullet(t.getRotation())};
}

} // namespace platform::physics
