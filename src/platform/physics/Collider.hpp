#pragma once
// The scene's collider components. Each one stands for one collider of the world's physics
// (PhysicsSystem): made when the component is first enabled, on the nearest enabled Rigidbody of
// its object or its ancestors (static when there is none), switched off while the component is
// disabled and gone with the component. The pose and scale follow the object's transform at
// each fixed step; the layer is the object's layer.

#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {

class PhysicsSystem;
class Rigidbody;
class Transform;
class GameObject;

/// What the behaviours of both objects receive when a solid contact begins.
struct Collision {
    /// The other collider, its body (null when it has none) and its transform.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    /// The deepest contact point, in the world.
    Vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec3 normal{0.0f};
    /// Velocity of the receiving collider's surface relative to the other's at `point`, before
    /// the step resolved the contact.
    Vec3 relativeVelocity{0.0f};
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return mIsTrigger; }
    /// A trigger has no contact response; it reports overlaps to onTriggerEnter/Stay/Exit.
    void setTrigger(bool isTrigger);
    /// Centre of the shape in the object's frame (scaled with the object).
    Vec3 center() const { return mCenter; }
    void setCenter(Vec3 center);
    /// Static geometry the navigation build walks on.
    bool walkable() const { return mWalkable; }
    void setWalkable(bool walkable) { mWalkable = walkable; }

    /// The body this collider moves with (on this object or an ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    /// The collider in the physics world; a default id before the first enable and after
    /// destruction.
    physics::ColliderId physicsId() const { return mId; }

    /// The shape in the object's frame, without the transform's scale.
    virtual physics::ColliderShape shape() const = 0;
    /// "BoxCollider", "SphereCollider", ... (for messages, registered or not).
    virtual const char* kindName() const = 0;

    /// Refuses degenerate sizes and non-finite transforms (scene data, and onEnable).
    std::string validate() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    Collider() = default;
    /// The shape's own check: empty when its sizes are usable.
    virtual std::string validateShape() const = 0;
    /// Pushes a changed shape to the physics world.
    void shapeChanged();

    template <typename T>
    static void reflectCollider(TypeBuilder<T>& t) {
        t.field("isTrigger", &Collider::mIsTrigger).field("center", &Collider::mCenter);
        t.field("walkable", &Collider::mWalkable);
    }

    bool mIsTrigger = false;
    Vec3 mCenter{0.0f};
    bool mWalkable = false;

private:
    friend class PhysicsSystem;

    physics::ColliderId mId;
    Handle<Rigidbody> mBody;
    // What was last given to the physics world, so that a step pushes only what changed.
    physics::Pose mPushedPose;
    Vec3 mPushedScale{1.0f};
    int mPushedLayer = 0;
};

/// A box of full extents `size` around `center`.
class BoxCollider final : public Collider {
public:
    Vec3 size() const { return mSize; }
    void setSize(Vec3 size);

    physics::ColliderShape shape() const override { return physics::BoxShape{mCenter, mSize}; }

    const char* kindName() const override { return "BoxCollider"; }

    static void reflect(TypeBuilder<BoxCollider>& t);

protected:
    std::string validateShape() const override;

private:
    Vec3 mSize{1.0f};
};

/// A sphere of `radius` around `center`; the largest axis of the object's scale scales it.
class SphereCollider final : public Collider {
public:
    float radius() const { return mRadius; }
    void setRadius(float radius);

    physics::ColliderShape shape() const override { return physics::SphereShape{mCenter, mRadius}; }

    const char* kindName() const override { return "SphereCollider"; }

    static void reflect(TypeBuilder<SphereCollider>& t);

protected:
    std::string validateShape() const override;

private:
    float mRadius = 0.5f;
};

/// A capsule around `center` along axis `direction` (0 = x, 1 = y, 2 = z); `height` is the full
/// height, caps included.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return mRadius; }
    void setRadius(float radius);
    float height() const { return mHeight; }
    void setHeight(float height);
    int direction() const { return mDirection; }
    void setDirection(int direction);

    physics::ColliderShape shape() const override {
        return physics::CapsuleShape{mCenter, mRadius, mHeight, mDirection};
    }

    const char* kindName() const override { return "CapsuleCollider"; }

    static void reflect(TypeBuilder<CapsuleCollider>& t);

protected:
    std::string validateShape() const override;

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
};

/// The triangles of a primitive mesh ("cube", "sphere", "capsule", "cylinder", "plane", "quad"),
/// the same one a MeshRenderer draws, offset by `center`. On a dynamic body, or with `convex`, it
/// stands for the convex hull of its vertices.
class MeshCollider final : public Collider {
public:
    const std::string& mesh() const { return mMesh; }
    void setMesh(std::string mesh);
    bool convex() const { return mConvex; }
    void setConvex(bool convex);

    physics::ColliderShape shape() const override;

    const char* kindName() const override { return "MeshCollider"; }

    static void reflect(TypeBuilder<MeshCollider>& t);

protected:
    std::string validateShape() const override;

private:
    std::string mMesh = "cube";
    bool mConvex = false;
};

} // namespace platform
