/*
 * Hands a skeleton over from animation to physics and back, with one capsule body per described
 * bone, jointed to its parent's body. Binding looks the bones up once and measures their lengths
 * and rest rotations. While animated, lateUpdate samples where each body would be; going limp
 * builds bodies, colliders and joints, starting them with the sampled motion, and lateUpdate then
 * writes body poses to the bones instead. An empty body list is what marks the animated state.
 * Slots, bodies, colliders and description entries share one index, parents before children, and
 * the code relies on that order.
 */
#include "platform/physics/Ragdoll.hpp"

#include "platform/data/LoadContext.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// The twist axis of a cone twist (X) and the axis of a hinge (Z), turned onto the bone's frame:
// twist along the bone (+Y), hinge about the bone's X.
const Quat kConeToBone = angleAxis(90.0f, Vec3{0, 0, 1});
// The joint's Z lands on the bone's +X, so a positive hinge angle is a turn about the bone's own
// +X axis.
const Quat kHingeToBone = angleAxis(90.0f, Vec3{0, 1, 0});

// The last three numbers depend on `joint`: for a hinge, `a` and `b` are the min and max angle and
// `c` is unused; for a cone twist they are swing Y, swing Z and twist. A hinge row has to pass
// both limits, since the defaults would give it 30 to 30 degrees.
RagdollBone bone(const char* name, const char* parent, const char* tip, float extra, float radius, float mass,
                 physics::JointKind joint = physics::JointKind::coneTwist, float a = 30.0f, float b = 30.0f,
                 float c = 20.0f) {
    RagdollBone r;
    r.bone = name;
    r.parent = parent;
    r.tip = tip;
    r.extra = extra;
    r.radius = radius;
    r.mass = mass;
    r.joint = joint;
    if (joint == physics::JointKind::hinge) {
        r.min = a;
        r.max = b;
    } else {
        r.swingY = a;
        r.swingZ = b;
        r.twist = c;
    }
    return r;
}

} // namespace

// Masses here are shares, not final kilograms: they add up to 69.6, and enableRagdoll scales them
// to totalMass. Keep each parent above its children, because binding searches only earlier rows.
// The head has no tip, so its length comes from `extra` alone: 0.22, exactly twice its radius,
// which makes its capsule a sphere.
const std::vector<RagdollBone>& Ragdoll::humanoid() {
    using physics::JointKind;
    static const std::vector<RagdollBone> kHumanoid = {
        bone("Hips", "", "Spine", 0.08f, 0.13f, 14.0f),
        bone("Spine", "Hips", "Chest", 0.0f, 0.12f, 8.0f, JointKind::coneTwist, 20.0f, 20.0f, 15.0f),
        bone("Chest", "Spine", "Neck", 0.0f, 0.15f, 12.0f, JointKind::coneTwist, 20.0f, 20.0f, 15.0f),
        bone("Head", "Chest", "", 0.22f, 0.11f, 5.0f, JointKind::coneTwist, 35.0f, 35.0f, 40.0f),
        bone("UpperArm.L", "Chest", "LowerArm.L", 0.0f, 0.05f, 2.5f, JointKind::coneTwist, 70.0f, 70.0f, 40.0f),
        bone("UpperArm.R", "Chest", "LowerArm.R", 0.0f, 0.05f, 2.5f, JointKind::coneTwist, 70.0f, 70.0f, 40.0f),
        bone("LowerArm.L", "UpperArm.L", "Hand.L", 0.08f, 0.045f, 1.8f, JointKind::hinge, -135.0f, 5.0f),
        bone("LowerArm.R", "UpperArm.R", "Hand.R", 0.08f, 0.045f, 1.8f, JointKind::hinge, -135.0f, 5.0f),
        bone("UpperLeg.L", "Hips", "LowerLeg.L", 0.0f, 0.075f, 7.0f, JointKind::coneTwist, 45.0f, 60.0f, 20.0f),
        bone("UpperLeg.R", "Hips", "LowerLeg.R", 0.0f, 0.075f, 7.0f, JointKind::coneTwist, 45.0f, 60.0f, 20.0f),
        bone("LowerLeg.L", "UpperLeg.L", "Foot.L", 0.06f, 0.06f, 4.0f, JointKind::hinge, -5.0f, 135.0f),
        bone("LowerLeg.R", "UpperLeg.R", "Foot.R", 0.06f, 0.06f, 4.0f, JointKind::hinge, -5.0f, 135.0f),
    };
    return kHumanoid;
}

// Writes over `v` in place, so keys that are absent keep the values it came with, and keys read
// before a failure stay written. Limits of either joint kind are accepted whatever `joint` says.
void FieldTraits<RagdollBone>::read(RagdollBone& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("bone")) {
        ctx.fail("expected " + expected() + " with at least \"bone\", got " + describeJson(j));
        return;
    }
    for (const auto& [key, value] : j.items()) {
        PointerScope scope(ctx, key);
        if (key == "bone" || key == "parent" || key == "tip") {
            FieldTraits<std::string>::read(key == "bone" ? v.bone : key == "parent" ? v.parent : v.tip, value, ctx);
        } else if (key == "joint") {
            if (value == "coneTwist") {
                v.joint = physics::JointKind::coneTwist;
            } else if (value == "hinge") {
                v.joint = physics::JointKind::hinge;
            } else {
                ctx.fail("expected \"coneTwist\" or \"hinge\", got " + describeJson(value));
            }
        } else {
            // Picks the float member the key names; null means that no key matched, which is
            // reported as an error so that a misspelt key is not silently dropped.
            float* f = key == "extra"    ? &v.extra
                       : key == "radius" ? &v.radius
                       : key == "mass"   ? &v.mass
                       : key == "swingY" ? &v.swingY
                       : key == "swingZ" ? &v.swingZ
                       : key == "twist"  ? &v.twist
                       : key == "min"    ? &v.min
                       : key == "max"    ? &v.max
                                         : nullptr;
            if (f == nullptr) {
                ctx.fail("unknown key \"" + key + "\" in a ragdoll bone");
            } else {
                FieldTraits<float>::read(*f, value, ctx);
            }
        }
        // Checked after each key so that a failure inside a nested read also stops the loop,
        // leaving the first error as the one reported.
        if (ctx.failed()) {
            return;
        }
    }
}

Ragdoll::~Ragdoll() = default;

std::string Ragdoll::validate() const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const RagdollBone& b = bones[i];
        // The negated comparisons also reject a NaN radius or mass, which a plain `<= 0` would let
        // through.
        if (!(b.radius > 0.0f) || !(b.mass > 0.0f) || b.extra < 0.0f) {
            return "bone \"" + b.bone + "\": radius and mass must be positive, extra not negative";
        }
        // The search stops before entry i, so a bone that names itself or a later bone as parent
        // is rejected too. enableRagdoll needs the order: a parent's body must exist when the
        // child's joint is made.
        if (!b.parent.empty() && std::none_of(bones.begin(), bones.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&](const RagdollBone& p) { return p.bone == b.parent; })) {
            return "bone \"" + b.bone + "\": its parent \"" + b.parent + "\" must come before it";
        }
    }
    if (!(totalMass > 0.0f) || drag < 0.0f || angularDrag < 0.0f) {
        return "totalMass must be positive and the drags not negative";
    }
    return {};
}

void Ragdoll::reflect(TypeBuilder<Ragdoll>& t) {
    t.field("bones", &Ragdoll::bones)
        .field("totalMass", &Ragdoll::totalMass)
        .field("drag", &Ragdoll::drag)
        .field("angularDrag", &Ragdoll::angularDrag)
        .field("limpOnStart", &Ragdoll::limpOnStart);
    t.operation("EnableRagdoll", &Ragdoll::goLimp).operation("DisableRagdoll", &Ragdoll::disableRagdoll);
}

namespace {

// Depth-first search that leaves out `root` itself. Where names repeat, the first match in that
// order wins, so a deep descendant of the first child is found before the second child.
Transform* findBelow(Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == name) {
            return c;
        }
        if (Transform* t = findBelow(*c, name)) {
            return t;
        }
    }
    return nullptr;
}

// The turn in world axes that takes `from` to `to`, so that turn * from = to. Being in world axes,
// it can feed a body's angular velocity directly.
Quat turnBetween(Quat from, Quat to) {
    return glm::normalize(to * glm::inverse(from));
}

} // namespace

// The pose the bones hold at this moment becomes the rest pose that lengths and joint limits are
// measured from.
void Ragdoll::awake() {
    bind();
}

void Ragdoll::start() {
    if (limpOnStart) {
        enableRagdoll();
    }
}

bool Ragdoll::bind() {
    if (mBound) {
        return !mSlots.empty();
    }
    // Set before the lookup, so a failed bind is remembered as well: mSlots stays empty and later
    // calls answer false without searching again.
    mBound = true;
    const std::vector<RagdollBone>& d = description();
    // Filled locally and moved into mSlots only once every bone is found, so a missing bone cannot
    // leave a half-filled list behind.
    std::vector<Slot> slots(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        Transform* t = findBelow(transform(), d[i].bone);
        if (t == nullptr) {
            return false;
        }
        Slot& s = slots[i];
        s.bone = Handle<Transform>(t);
        // Only earlier entries can match, so the parent's slot already holds its bone when the
        // rest rotation is taken below.
        for (std::size_t p = 0; p < i; ++p) {
            if (d[p].bone == d[i].parent) {
                s.parent = static_cast<int>(p);
            }
        }
        // Lengths in world units, from the bones at rest.
        const Transform* tip = d[i].tip.empty() ? nullptr : findBelow(*t, d[i].tip);
        const float scale = std::max(1e-4f, t->lossyScale().y);
        // The distance to the tip is already in world units; only `extra` needs the scale. At
        // scale 1, a forearm with its hand 0.25 away gets 0.25 + 0.08 = 0.33.
        const float length = (tip != nullptr ? distance(tip->position(), t->position()) : 0.0f) + d[i].extra * scale;
        // At least the capsule's diameter: a shorter height would give a sphere larger than the
        // length that the offset is worked out from.
        s.length = std::max(length, 2.0f * d[i].radius * scale);
        // The body's origin is its centre of mass, so it goes halfway along the bone's +Y: 0.165
        // for a length of 0.33.
        s.offset = Vec3{0.0f, s.length * 0.5f, 0.0f};
        if (s.parent >= 0) {
            const Transform* parent = slots[static_cast<std::size_t>(s.parent)].bone.get();
            // The bone's rotation in its parent's frame at rest. It is kept because the ragdoll
            // may go limp in the middle of an animation, when the current pose no longer shows
            // where the limits count from.
            s.restFromParent = glm::normalize(glm::inverse(parent->rotation()) * t->rotation());
        }
    }
    mSlots = std::move(slots);
    return true;
}

Vec3 Ragdoll::centreOf(const Slot& s) const {
    const Transform* t = s.bone.get();
    return t == nullptr ? Vec3{0.0f} : t->position() + t->rotation() * s.offset;
}

void Ragdoll::lateUpdate() {
    if (mBodies.empty()) {
        // Animated: note where each bone's body would be, for the velocities it starts with.
        for (Slot& s : mSlots) {
            if (const Transform* t = s.bone.get()) {
                // Two samples are kept, the older moving down before the new one is taken. `seen`
                // stops at 2, the number needed for a velocity.
                s.previousCentre = s.lastCentre;
                s.previousRotation = s.lastRotation;
                s.lastCentre = centreOf(s);
                s.lastRotation = t->rotation();
                s.seen = std::min(s.seen + 1, 2);
            }
        }
        return;
    }
    PhysicsSystem* system = PhysicsSystem::of(world());
    if (system == nullptr) {
        return;
    }
    const physics::PhysicsWorld& physics = system->physicsWorld();
    // Parents first (the description's order), so each bone lands where its body is.
    for (std::size_t i = 0; i < mSlots.size() && i < mBodies.size(); ++i) {
        Transform* t = mSlots[i].bone.get();
        if (t == nullptr || !physics.isValid(mBodies[i])) {
            continue;
        }
        const physics::Pose p = physics.bodyPose(mBodies[i]);
        // Undoes centreOf: the body's origin is mid-bone, so the rotated offset is taken off to
        // get back to the bone's origin. With no rotation and an offset of 0.165, a body at height
        // 1.165 puts the bone at 1.0.
        t->setPositionAndRotation(p.position - p.rotation * mSlots[i].offset, p.rotation);
    }
}

// Looks at components of this game object only, not of its children. The players must be off while
// limp, or they and lateUpdate would both write the bones.
void Ragdoll::setAnimationEnabled(bool enabled) {
    // The players of clips live above physics; they are known here by their type names.
    for (const auto& c : gameObject().components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get());
            b != nullptr && (c->typeName() == "Animation" || c->typeName() == "Animator")) {
            b->setEnabled(enabled);
        }
    }
}

// All or nothing: each failure after the first body is made goes through release(), which removes
// what was built so far and leaves the animated state. True when already limp.
bool Ragdoll::enableRagdoll() {
    if (!mBodies.empty()) {
        return true;
    }
    PhysicsSystem* system = PhysicsSystem::of(world());
    if (system == nullptr || !bind()) {
        return false;
    }
    physics::PhysicsWorld& physics = system->physicsWorld();
    const std::vector<RagdollBone>& d = description();
    float shares = 0.0f;
    for (const RagdollBone& b : d) {
        shares += b.mass;
    }
    const float dt = world().clock().deltaTime();
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        Slot& s = mSlots[i];
        const Transform* t = s.bone.get();
        if (t == nullptr) {
            release();
            return false;
        }
        physics::BodyDesc body;
        body.pose = {centreOf(s), t->rotation()};
        // Scales the share to totalMass: with the built-in bones and a total of 80, the hips get
        // 80 * 14 / 69.6, about 16.1 kg. The floors avoid a division by zero and a mass that
        // createBody would reject.
        body.mass = std::max(0.1f, totalMass * d[i].mass / std::max(shares, 1e-3f));
        body.drag = drag;
        body.angularDrag = angularDrag;
        // Above the default of 7 rad/s, which would cut down the spin of a fast limb.
        body.maxAngularVelocity = 20.0f;
        // The velocity the animation gave the bone over the last frame.
        if (s.seen == 2 && dt > 0.0f) {
            // Moving 0.05 in a frame of 1/60 s gives 3 metres per second.
            body.velocity = (s.lastCentre - s.previousCentre) / dt;
            const Quat turn = turnBetween(s.previousRotation, s.lastRotation);
            // A unit quaternion has w = cos(angle / 2), and its vector part has length sin(angle /
            // 2). Taking |w| picks the shorter way round, and the sign is put back below because q
            // and -q are the same rotation. A turn of 6 degrees in 1/60 s gives 0.105 rad, so
            // about 6.28 rad/s. The clamp keeps rounding from pushing acos out of its domain.
            const float angle = 2.0f * std::acos(std::clamp(std::abs(turn.w), 0.0f, 1.0f));
            const Vec3 axis{turn.x, turn.y, turn.z};
            const float sine = glm::length(axis);
            // With almost no turn there is no usable axis to divide out, so the spin stays zero.
            if (sine > 1e-6f) {
                body.angularVelocity = axis / sine * (turn.w < 0.0f ? -angle : angle) / dt;
            }
        }
        const physics::Created<physics::BodyId> made = physics.createBody(body);
        if (!made) {
            release();
            return false;
        }
        // Stored at once, so that release() finds this body if a later step fails, and at index i,
        // where children look up their parent's body.
        mBodies.push_back(made.id);
        physics::ColliderDesc collider;
        const float scale = std::max(1e-4f, t->lossyScale().y);
        // Centred on the body's origin, which is already mid-bone, and running along Y, the bone's
        // length.
        collider.shape = physics::CapsuleShape{Vec3{0.0f}, d[i].radius * scale, s.length, 1};
        collider.body = made.id;
        collider.layer = gameObject().layer();
        const physics::Created<physics::ColliderId> c = physics.createCollider(collider);
        if (!c) {
            release();
            return false;
        }
        mColliders.push_back(c.id);
        if (s.parent >= 0) {
            const Slot& p = mSlots[static_cast<std::size_t>(s.parent)];
            const physics::BodyId parentBody = mBodies[static_cast<std::size_t>(s.parent)];
            const physics::Pose parentPose = physics.bodyPose(parentBody);
            const Quat axes = d[i].joint == physics::JointKind::hinge ? kHingeToBone : kConeToBone;
            physics::JointDesc joint;
            joint.parent = parentBody;
            joint.child = made.id;
            joint.kind = d[i].joint;
            joint.swingY = d[i].swingY;
            joint.swingZ = d[i].swingZ;
            joint.twist = d[i].twist;
            joint.min = d[i].min;
            joint.max = d[i].max;
            // The joint sits at the child bone's origin; its limits count from the rest pose.
            joint.childFrame = {-s.offset, axes};
            // The position is the child bone's origin as it is now, seen from the parent's body,
            // so the joint starts without a gap. The rotation uses the rest turn instead of the
            // current one: a knee the animation has turned 40 degrees about its X axis starts 40
            // degrees from rest, within its range of -5 to 135.
            joint.parentFrame = {glm::inverse(parentPose.rotation) * (t->position() - parentPose.position),
                                 glm::normalize(s.restFromParent * axes)};
            (void)p;
            const physics::Created<physics::JointId> j = physics.createJoint(joint);
            if (!j) {
                release();
                return false;
            }
            mJoints.push_back(j.id);
        }
    }
    // The limbs overlap the torso: no body of the ragdoll collides with another, nor with the
    // character's own colliders (hit boxes riding on the bones the bodies now move).
    for (std::size_t a = 0; a < mColliders.size(); ++a) {
        for (std::size_t b = a + 1; b < mColliders.size(); ++b) {
            physics.ignoreCollision(mColliders[a], mColliders[b]);
        }
    }
    for (const Collider* own : gameObject().getAllInChildren<Collider>(true)) {
        // Ignored pairs end when one of the colliders is destroyed, so release() has nothing to
        // undo here.
        if (physics.isValid(own->physicsId())) {
            for (const physics::ColliderId c : mColliders) {
                physics.ignoreCollision(c, own->physicsId());
            }
        }
    }
    // Left until everything has succeeded, so a failed attempt does not stop the animation.
    setAnimationEnabled(false);
    return true;
}

// Also used to clear up a partly built ragdoll. Destroying a body leaves its colliders in the
// world as static ones, so the capsules are destroyed themselves, before their bodies. The emptied
// lists make a second call do nothing and switch lateUpdate back to sampling.
void Ragdoll::release() {
    if (PhysicsSystem* system = PhysicsSystem::of(world())) {
        physics::PhysicsWorld& physics = system->physicsWorld();
        for (const physics::JointId j : mJoints) {
            physics.destroyJoint(j);
        }
        for (const physics::ColliderId c : mColliders) {
            physics.destroyCollider(c);
        }
        for (const physics::BodyId b : mBodies) {
            physics.destroyBody(b);
        }
    }
    mJoints.clear();
    mColliders.clear();
    mBodies.clear();
}

void Ragdoll::disableRagdoll() {
    // Without this check, a call while not limp would switch on players that the ragdoll had not
    // switched off.
    if (mBodies.empty()) {
        return;
    }
    release();
    setAnimationEnabled(true);
}

void Ragdoll::onDisable() {
    release();
}

void Ragdoll::onDestroy() {
    release();
}

void Ragdoll::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                physics::ForceMode mode) {
    PhysicsSystem* system = PhysicsSystem::of(world());
    if (system == nullptr) {
        return;
    }
    // The falloff is worked out per body, so nearer limbs are pushed harder: with force 100 and
    // radius 4, a body 1 away gets 75 and one 3 away gets 25. Does nothing while animated, as
    // there are no bodies.
    for (const physics::BodyId b : mBodies) {
        system->physicsWorld().addExplosionForce(b, force, centre, radius, upwardsModifier, mode);
    }
}

// True means that the named bone has a body, not that the force moved it. False for an unknown
// name, and for any name while animated, since the loop ends at once on an empty body list.
bool Ragdoll::addForceAtPosition(std::string_view name, Vec3 force, Vec3 point, physics::ForceMode mode) {
    PhysicsSystem* system = PhysicsSystem::of(world());
    const std::vector<RagdollBone>& d = description();
    for (std::size_t i = 0; system != nullptr && i < mBodies.size() && i < d.size(); ++i) {
        if (d[i].bone == name) {
            system->physicsWorld().addForceAtPosition(mBodies[i], force, point, mode);
            return true;
        }
    }
    return false;
}

// Unlike addForceAtPosition, the push itself does not turn the body, though its joints still may.
bool Ragdoll::addForce(std::string_view name, Vec3 force, physics::ForceMode mode) {
    PhysicsSystem* system = PhysicsSystem::of(world());
    const std::vector<RagdollBone>& d = description();
    for (std::size_t i = 0; system != nullptr && i < mBodies.size() && i < d.size(); ++i) {
        if (d[i].bone == name) {
            system->physicsWorld().addForce(mBodies[i], force, mode);
            return true;
        }
    }
    return false;
}

// Linear speed only, so a limb spinning in place does not count. Zero while animated.
float Ragdoll::largestSpeed() const {
    const PhysicsSystem* system = PhysicsSystem::of(world());
    float most = 0.0f;
    for (const physics::BodyId b : mBodies) {
        if (system != nullptr) {
            most = std::max(most, glm::length(system->physicsWorld().velocity(b)));
        }
    }
    return most;
}

} // namespace platform
