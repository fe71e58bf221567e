// Joints between bodies: Bullet's cone-twist and hinge constraints, for ragdolls.

#include "platform/physics/BulletPhysicsWorld.hpp"

#include <fmt/format.h>

#include <cmath>

namespace platform::physics::bullet {

namespace {

// One test covers all seven numbers, since an infinity or NaN in any of them makes the sum
// non-finite. The rotation need not be of unit length, as createJoint normalises it, but one of
// length 0.5 or less is refused.
bool finitePose(const Pose& p) {
    return std::isfinite(p.position.x + p.position.y + p.position.z + p.rotation.x + p.rotation.y + p.rotation.z +
                         p.rotation.w) &&
           glm::length(p.rotation) > 0.5f;
}

// Both ends are allowed, so 0 locks an axis and 180 is the widest limit.
bool limit(float degrees) {
    return std::isfinite(degrees) && degrees >= 0.0f && degrees <= 180.0f;
}

} // namespace

Created<JointId> BulletPhysicsWorld::createJoint(const JointDesc& desc) {
    BodyRecord* parent = findBody(desc.parent);
    BodyRecord* child = findBody(desc.child);
    if (parent == nullptr || child == nullptr) {
        return {{}, "a joint needs two live bodies"};
    }
    if (desc.parent == desc.child) {
        return {{}, "a joint joins two different bodies"};
    }
    if (!finitePose(desc.parentFrame) || !finitePose(desc.childFrame)) {
        return {{}, "a joint's frames must be finite poses"};
    }
    const btTransform a = toBullet(desc.parentFrame.position, glm::normalize(desc.parentFrame.rotation));
    const btTransform b = toBullet(desc.childFrame.position, glm::normalize(desc.childFrame.rotation));
    std::unique_ptr<btTypedConstraint> constraint;
    if (desc.kind == JointKind::coneTwist) {
        if (!limit(desc.swingY) || !limit(desc.swingZ) || !limit(desc.twist)) {
            return {{},
                    fmt::format("cone-twist limits must be 0 to 180 degrees (got swing {}, {} and twist {})",
                                desc.swingY, desc.swingZ, desc.twist)};
        }
        // The constraint keeps references to both rigid bodies, so the joint has to be destroyed
        // before either body is; destroyJointsOf exists for that.
        auto cone = std::make_unique<btConeTwistConstraint>(*parent->rigid, *child->rigid, a, b);
        // Bullet calls the swing about Z "span 1" and the one about Y "span 2".
        cone->setLimit(glm::radians(desc.swingZ), glm::radians(desc.swingY), glm::radians(desc.twist), 1.0f, 0.3f,
                       1.0f);
        constraint = std::move(cone);
    } else {
        // Hinge limits are signed and need not include zero: -10 to 130 is accepted and so is 20
        // to 90, while 10 to -10 is refused. Equal limits hold the hinge at one angle.
        if (!std::isfinite(desc.min) || !std::isfinite(desc.max) || desc.min > desc.max || desc.min < -180.0f ||
            desc.max > 180.0f) {
            return {{},
                    fmt::format("hinge limits must run from min to max within -180 to 180 degrees (got {} to {})",
                                desc.min, desc.max)};
        }
        auto hinge = std::make_unique<btHingeConstraint>(*parent->rigid, *child->rigid, a, b);
        // After the two angles come softness, bias and relaxation, which shape how the limit
        // pushes back.
        hinge->setLimit(glm::radians(desc.min), glm::radians(desc.max), 1.0f, 0.5f, 1.0f);
        constraint = std::move(hinge);
    }
    // Chains of joints converge slowly: these get more solver passes than contacts do, so limbs
    // keep within their limits when a body lands hard.
    constraint->setOverrideNumSolverIterations(40);
    // A slot is taken only after every check has passed, so a refused joint uses none up.
    std::uint32_t slot = 0;
    if (!mFreeJoints.empty()) {
        slot = mFreeJoints.back();
        mFreeJoints.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(mJoints.size());
        mJoints.emplace_back();
    }
    JointRecord& j = mJoints[slot];
    j.alive = true;
    ++j.generation;
    j.parent = desc.parent.index;
    j.child = desc.child.index;
    j.kind = desc.kind;
    j.constraint = std::move(constraint);
    // The joined bodies overlap at the joint: they must not push each other apart.
    mWorld->addConstraint(j.constraint.get(), true);
    // Sleeping bodies would not respond to the new constraint until something else woke them.
    parent->rigid->activate(true);
    child->rigid->activate(true);
    return {JointId{slot, j.generation}, {}};
}

void BulletPhysicsWorld::destroyJoint(JointId id) {
    if (!isValid(id)) {
        return;
    }
    JointRecord& j = mJoints[id.index];
    // Bullet holds a raw pointer, so the constraint leaves the world before the record's reset
    // deletes it.
    mWorld->removeConstraint(j.constraint.get());
    for (const std::uint32_t body : {j.parent, j.child}) {
        // Checked because a body's record may no longer hold a rigid body. Those that do are
        // woken, since losing the joint may let them fall.
        if (body < mBodies.size() && mBodies[body].rigid) {
            mBodies[body].rigid->activate(true);
        }
    }
    const std::uint32_t generation = j.generation;
    j = JointRecord{};
    j.generation = generation;
    mFreeJoints.push_back(id.index);
}

// Live joints start at generation 1, so a default id with generation 0 is refused even if its
// index is in range.
bool BulletPhysicsWorld::isValid(JointId id) const {
    return id.index < mJoints.size() && mJoints[id.index].alive && mJoints[id.index].generation == id.generation &&
           id.generation != 0;
}

// Angles are in degrees. An invalid id gives zeros, and a hinge reports its single angle in x.
Vec3 BulletPhysicsWorld::jointAngles(JointId id) const {
    if (!isValid(id)) {
        return Vec3{0.0f};
    }
    const JointRecord& j = mJoints[id.index];
    if (j.kind == JointKind::hinge) {
        auto* hinge = static_cast<btHingeConstraint*>(j.constraint.get());
        return {glm::degrees(hinge->getHingeAngle()), 0.0f, 0.0f};
    }
    // The child's frame seen from the parent's: twist about X, swing split about Y and Z.
    auto* cone = static_cast<btConeTwistConstraint*>(j.constraint.get());
    // Each joint frame is taken into world space, and a.inverse() * b then leaves just the child's
    // rotation relative to the parent.
    const btTransform a = cone->getRigidBodyA().getWorldTransform() * cone->getAFrame();
    const btTransform b = cone->getRigidBodyB().getWorldTransform() * cone->getBFrame();
    const Quat q = glm::normalize(fromBullet((a.inverse() * b).getRotation()));
    // Swing-twist split about X.
    Quat twist{q.w, q.x, 0.0f, 0.0f};
    const float len = glm::length(twist);
    // When q.w and q.x are both near zero the swing is a half turn and the twist cannot be
    // determined, so no twist is assumed and the division by zero is avoided.
    twist = len > 1e-6f ? twist / len : Quat{1, 0, 0, 0};
    // Since q is swing times twist, undoing the twist on the right leaves the swing.
    const Quat swing = q * glm::inverse(twist);
    const Vec3 axis = swing * Vec3{1, 0, 0};
    // A quaternion holds half the angle: w = cos 30 and x = sin 30 give a twist of 60 degrees.
    const float twistAngle = glm::degrees(2.0f * std::atan2(twist.x, twist.w));
    // The doubled angle can reach 360 either way, and the remainder brings it within 180, so 350
    // becomes -10. The swings are read from where the X axis ends up: a turn of 30 degrees about Z
    // gives axis.y = 0.5 and so 30. The clamp keeps rounding just past 1 from turning asin into
    // NaN.
    return {std::remainder(twistAngle, 360.0f), glm::degrees(std::asin(std::clamp(-axis.z, -1.0f, 1.0f))),
            glm::degrees(std::asin(std::clamp(axis.y, -1.0f, 1.0f)))};
}

void BulletPhysicsWorld::destroyJointsOf(std::uint32_t body) {
    // destroyJoint frees slots without shrinking mJoints, so the loop can carry on by index while
    // joints go.
    for (std::uint32_t i = 0; i < mJoints.size(); ++i) {
        const JointRecord& j = mJoints[i];
        if (j.alive && (j.parent == body || j.child == body)) {
            destroyJoint(JointId{i, j.generation});
        }
    }
}

} // namespace platform::physics::bullet
