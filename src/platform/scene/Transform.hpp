#pragma once

#include "platform/core/Math.hpp"
#include "platform/scene/Component.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Space { self, world };

/// Position, rotation and scale relative to the parent, and the ordered children. Every game
/// object has exactly one, as its first component.
class Transform final : public Component {
public:
    Vec3 localPosition() const { return mLocalPosition; }
    Quat localRotation() const { return mLocalRotation; }
    Vec3 localScale() const { return mLocalScale; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return platform::eulerAngles(mLocalRotation); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring the skew that rotated parents with uneven scale would add.
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const { return platform::eulerAngles(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }

    Vec3 forward() const { return rotation() * kWorldForward; }
    Vec3 right() const { return rotation() * kWorldRight; }
    Vec3 up() const { return rotation() * kWorldUp; }

    /// Local point to world (with scale) and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// Local direction to world: rotation only, no scale.
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void translate(Vec3 delta, Space space = Space::self);
    void rotate(Vec3 axis, float degrees, Space space = Space::self);
    void rotate(Vec3 eulerDegrees, Space space = Space::self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Turns so that forward points at `target`.
    void lookAt(Vec3 target, Vec3 worldUp = kWorldUp);

    Transform* parent() const { return mParent; }
    Transform& root();
    /// Re-parents keeping the world pose (or the local pose when keepWorldPose is false).
    /// A parent inside this transform's own subtree is refused.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(mChildren.size()); }
    /// Child by index in scene-data order, or null when out of range.
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    /// First direct child with that exact name, or null.
    Transform* findChild(std::string_view name) const;
    /// Path of names below this transform ("Arm/Hand"), or null.
    Transform* find(std::string_view path) const;
    /// True when this transform is `ancestor` or lies below it.
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }

    /// Local-to-world matrix.
    glm::mat4 localToWorld() const;

private:
    friend class World;
    /// Called whenever a local rotation or a parent changes anywhere: every kept world rotation
    /// is out of date from then on.
    static void rotationsChanged();

    Vec3 mLocalPosition{0.0f};
    Quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 mLocalScale{1.0f};
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    // The world rotation as last worked out, and the count of changes it was worked out at: poses
    // read in bulk (physics, ragdolls, skinning) multiply each parent's rotation once, not once
    // per descendant. The very same products as without it, so the results do not change.
    mutable Quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t mWorldRotationAt = 0;
};

/// True when `t` is `root` or lies below it.
inline bool isDescendantOf(const Transform& t, const Transform& root) {
    return t.isChildOf(root);
}

} // namespace platform
