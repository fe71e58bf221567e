/*
 * Keeps each transform's pose relative to its parent and derives world values by walking up the
 * parent chain; world setters do the reverse and store a local value. World rotation alone is
 * cached, checked against a per-thread change counter, so code that writes a local rotation or a
 * parent must call rotationsChanged. Parent and child links are plain pointers that must agree in
 * both directions, and setParent keeps them so while telling the world about root changes.
 */
#include "platform/scene/Transform.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform {

namespace {
Vec3 safeDivide(Vec3 v, Vec3 by) {
    // A zero scale has no inverse, so that axis becomes 0 instead of infinity or NaN: (6, 4, 2) by
    // (2, 0, 1) gives (3, 0, 2).
    auto one = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {one(v.x, by.x), one(v.y, by.y), one(v.z, by.z)};
}
} // namespace

namespace {
// Changes of local rotations and parents so far (one game loop per thread); kept world
// rotations are good while it has not moved on. It starts above the value of a fresh transform.
thread_local std::uint64_t tRotationChanges = 1;
} // namespace

void Transform::rotationsChanged() {
    ++tRotationChanges;
}

Transform& Component::transform() const {
    return mGameObject->transform();
}

void Transform::setLocalPosition(Vec3 p) {
    mLocalPosition = p;
}
void Transform::setLocalRotation(Quat q) {
    mLocalRotation = glm::normalize(q);
    rotationsChanged();
}
void Transform::setLocalScale(Vec3 s) {
    mLocalScale = s;
}

Vec3 Transform::position() const {
    return mParent == nullptr ? mLocalPosition : mParent->transformPoint(mLocalPosition);
}

Quat Transform::rotation() const {
    if (mParent == nullptr) {
        return mLocalRotation;
    }
    // One counter serves all transforms, so any rotation change makes each cached value stale. The
    // recursion refreshes stale ancestors on the way, and later siblings then reuse them.
    if (mWorldRotationAt != tRotationChanges) {
        mWorldRotation = mParent->rotation() * mLocalRotation;
        mWorldRotationAt = tRotationChanges;
    }
    return mWorldRotation;
}

Vec3 Transform::lossyScale() const {
    return mParent == nullptr ? mLocalScale : mParent->lossyScale() * mLocalScale;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotation, then translation: with scale 2, no rotation and position (5, 0, 0),
    // local (1, 0, 0) becomes (7, 0, 0) in the parent's space.
    const Vec3 inParent = mLocalPosition + mLocalRotation * (mLocalScale * local);
    return mParent == nullptr ? inParent : mParent->transformPoint(inParent);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes the outermost ancestor first, then each level down to this one, reversing
    // transformPoint's steps. An axis with zero scale comes back as 0.
    const Vec3 inParent = mParent == nullptr ? world : mParent->inverseTransformPoint(world);
    return safeDivide(glm::inverse(mLocalRotation) * (inParent - mLocalPosition), mLocalScale);
}

void Transform::setPosition(Vec3 p) {
    mLocalPosition = mParent == nullptr ? p : mParent->inverseTransformPoint(p);
}

void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    // Solves parent * local = q for local, so that rotation() gives q back; normalizing again
    // keeps rounding error from building up.
    mLocalRotation = mParent == nullptr ? q : glm::normalize(glm::inverse(mParent->rotation()) * q);
    rotationsChanged();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(Vec3 delta, Space space) {
    // The self case turns delta by rotation only, so its length is in world units whatever the
    // scale.
    setPosition(position() + (space == Space::self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    const Quat turn = angleAxis(degrees, axis);
    if (space == Space::self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        setLocalRotation(mLocalRotation * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    const Quat turn = fromEuler(eulerDegrees);
    if (space == Space::self) {
        setLocalRotation(mLocalRotation * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = angleAxis(degrees, axis);
    // Rotates the offset from the pivot: half a turn about y around (1, 0, 0) takes (2, 0, 0) to
    // (0, 0, 0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it
    // was.
    if (sqrMagnitude(dir) > 0.0f) {
        setRotation(lookRotation(dir, worldUp));
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->mParent != nullptr) {
        t = t->mParent;
    }
    return *t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return mChildren[static_cast<std::size_t>(index)];
}

Transform* Transform::findChild(std::string_view name) const {
    for (Transform* c : mChildren) {
        if (c->gameObject().name() == name) {
            return c;
        }
    }
    return nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    // Takes one name per pass: "Arm/Hand" looks up "Arm", then "Hand" below it. An empty path
    // returns this transform itself.
    while (!path.empty() && t != nullptr) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        t = t->findChild(head);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->mParent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // isChildOf also counts the transform itself, so self-parenting is refused too. A cycle would
    // make root() and the recursive world getters run forever.
    if (parent == mParent || (parent != nullptr && parent->isChildOf(*this))) {
        return;
    }
    // The world pose has to be read while the old parent is still linked; afterwards these getters
    // would use the new chain.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    World& w = world();
    if (mParent != nullptr) {
        std::erase(mParent->mChildren, this);
    } else {
        w.rootRemoved(gameObject());
    }
    mParent = parent;
    // Needed even when the local pose is kept, since then no setter below invalidates the cached
    // rotations of this subtree.
    rotationsChanged();
    if (parent != nullptr) {
        parent->mChildren.push_back(this);
    } else {
        w.rootAdded(gameObject());
    }
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Scale has no world setter, so the new parent's is divided out: world scale 6 under a
        // parent of 2 is stored as 3.
        mLocalScale = parent == nullptr ? worldScale : safeDivide(worldScale, parent->lossyScale());
    }
    w.parentChanged(*this);
}

int Transform::siblingIndex() const {
    if (mParent == nullptr) {
        return 0;
    }
    auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
    return static_cast<int>(it - mParent->mChildren.begin());
}

void Transform::setSiblingIndex(int index) {
    if (mParent == nullptr) {
        return;
    }
    auto& siblings = mParent->mChildren;
    std::erase(siblings, this);
    // The limit is the size after removal: in [A, B, C], moving A to 2 gives [B, C, A].
    // setAsLastSibling passes 3 here and relies on the clamp.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::setAsLastSibling() {
    setSiblingIndex(mParent == nullptr ? 0 : mParent->childCount());
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                      glm::scale(glm::mat4(1.0f), mLocalScale);
    return mParent == nullptr ? local : mParent->localToWorld() * local;
}

} // namespace platform
