/*
 * Moves the player by writing one velocity to the rigidbody in each physics step. update turns the
 * input into a pose, a sprint, a lean and a queued jump; fixedUpdate steps the pose height and the
 * water state, looks for the ground and picks swimming, ground or air motion; lateUpdate places
 * the eyes between the last two steps. mHeight, the current height of the pose, drives the
 * capsule, the casts and the eye height, so stepPose has to run before the rest of a step. start
 * must have found the body and the capsule, or fixedUpdate returns at once.
 */
#include "kit/PlayerMotor.hpp"

#include "kit/InputMapper.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kit {

using platform::Vec3;

namespace {

// A small margin in metres: floatFor takes it off the gap under the capsule and roomFor adds it to
// the headroom it asks for.
constexpr float kSkin = 0.02f;
// How far below the feet the ground is still followed on the ground (down steps and slopes), and
// in the air (the landing).
constexpr float kGroundSnap = 0.4f;
constexpr float kAirSnap = 0.03f;
// Spring that holds the feet on the ground: 1/s, and its fastest climb and drop (m/s).
constexpr float kFloatSpring = 14.0f;
// With the spring at 14, the climb reaches this cap once the feet are about 0.36 m too low (5 /
// 14).
constexpr float kFloatRise = 5.0f;
constexpr float kFloatDrop = 8.0f;
// After take-off the ground is ignored this long, so the jump leaves it.
constexpr float kJumpGroundIgnore = 0.2f;
// A sudden rise faster than this (m/s) that the motor did not make lifts the body off the ground.
constexpr float kLaunchSpeed = 1.5f;
// A jump press waits this long for the player to be able to jump.
constexpr float kJumpBuffer = 0.15f;
// Swimming: the float line is this far above the swim depth, and the spring towards it.
constexpr float kFloatLine = 0.25f;
// Feet 0.2 m below their line ask for 0.5 m/s upwards.
constexpr float kBuoyancy = 2.5f;
// Swimming starts above swimDepth but ends only this much shallower, so a body bobbing at the
// limit does not flip between the two states. With a swimDepth of 1.3 it starts above 1.3 m and
// ends at 1.15 m.
constexpr float kSwimExit = 0.15f;
// A heave out of the water lifts the feet this far over its surface.
constexpr float kHeaveAbove = 0.45f;

// Turns the downward pull into a positive number, as the square roots for the jump speeds need it.
float gravityOf(const platform::PhysicsSystem& physics) {
    return -physics.gravity().y;
}

} // namespace

PlayerMotor::~PlayerMotor() = default;

platform::CapsuleCollider* PlayerMotor::capsule() const {
    return mCapsule.get();
}

platform::Rigidbody* PlayerMotor::rigidbody() const {
    return mBody.get();
}

InputMapper* PlayerMotor::input() const {
    return mInput.get();
}

WeaponLink* PlayerMotor::currentWeapon() const {
    const WeaponInventory* inventory = mInventory.get();
    return inventory != nullptr ? inventory->currentWeapon() : nullptr;
}

// ---- geometry -----------------------------------------------------------------------------

float PlayerMotor::feetY() const {
    // The origin stays half a standing height above the feet in every pose: a crouch lowers the
    // head, not the origin, so mHeight has no part here.
    return transform().position().y - standingHeight * 0.5f;
}

float PlayerMotor::eyeY() const {
    // The eye object also carries the landing dip and the glide offset from lateUpdate; the plain
    // pose height stands in when there is none.
    if (const platform::Transform* eye = cameraParent.get()) {
        return eye->position().y;
    }
    return transform().position().y + midPos;
}

// The capsule stays upright even when prone, and it cannot be lower than twice its radius, so
// below the crouch the radius shrinks in a straight line to proneRadius.
float PlayerMotor::radiusFor(float height) const {
    // The second test keeps the division below away from a span of zero.
    if (height >= crouchingHeight || crouchingHeight <= proneHeight) {
        return radius;
    }
    const float t = platform::clamp01((height - proneHeight) / (crouchingHeight - proneHeight));
    return platform::lerp(proneRadius, radius, t);
}

// The gap left between the feet and the capsule's bottom, so that low steps pass under it. It is
// at most stepHeight and shrinks when the pose has no room for it: a height of 1.0 with a radius
// of 0.4 leaves 0.18 (1.0 - 0.8 - 0.02). stepHeight must not be negative, or the clamp's bounds
// cross.
float PlayerMotor::floatFor(float height) const {
    return std::clamp(height - 2.0f * radiusFor(height) - kSkin, 0.0f, stepHeight);
}

// Two straight pieces, prone to crouch and crouch to stand, which meet at crouchingCamHeight, so
// the view does not jump as the height passes the crouch. A span of zero takes the upper end
// instead of dividing by it.
float PlayerMotor::camHeightFor(float height) const {
    if (height >= crouchingHeight) {
        const float span = standingHeight - crouchingHeight;
        const float t = span > 0.0f ? (height - crouchingHeight) / span : 1.0f;
        return platform::lerp(crouchingCamHeight, standingCamHeight, t);
    }
    const float span = crouchingHeight - proneHeight;
    const float t = span > 0.0f ? (height - proneHeight) / span : 1.0f;
    return platform::lerp(proneCamHeight, crouchingCamHeight, t);
}

float PlayerMotor::poseHeight(Pose pose) const {
    switch (pose) {
    case Pose::stand:
        return standingHeight;
    case Pose::crouch:
        return crouchingHeight;
    case Pose::prone:
        return proneHeight;
    }
    return standingHeight;
}

// Fits the capsule to mHeight while the feet stay where they are: the bottom sits the float gap
// above them and the top follows the pose.
void PlayerMotor::applyShape() {
    platform::CapsuleCollider* c = mCapsule.get();
    if (c == nullptr) {
        return;
    }
    const float r = radiusFor(mHeight);
    const float gap = floatFor(mHeight);
    const float h = std::max(mHeight - gap, 2.0f * r);
    // Leaves the collider alone unless a size changed by 0.1 mm or more. start sets mShapeHeight
    // to -1 so that the first call always writes.
    if (std::abs(h - mShapeHeight) < 1e-4f && std::abs(r - mShapeRadius) < 1e-4f) {
        return;
    }
    mShapeHeight = h;
    mShapeRadius = r;
    c->setRadius(r);
    c->setHeight(h);
    // Measured from the origin: down to the feet, up by the gap, then up half the capsule. A
    // standing height of 1.8, a gap of 0.3 and a capsule of 1.5 give -0.9 + 0.3 + 0.75 = 0.15.
    c->setCenter({0.0f, -standingHeight * 0.5f + gap + h * 0.5f, 0.0f});
}

// Reads mHits as the latest cast left it and takes list order as nearest first. The pointer it
// returns is good only until the next cast fills mHits again.
const platform::RaycastHit* PlayerMotor::firstOther() const {
    const platform::Rigidbody* own = mBody.get();
    for (const platform::RaycastHit& hit : mHits) {
        // Skips the player's own colliders, and hits at distance 0, where the sphere already
        // overlapped the collider at its start and the distance says nothing about where the
        // surface lies.
        if (hit.collider == nullptr || (own != nullptr && hit.rigidbody == own) || hit.distance <= 0.0f) {
            continue;
        }
        return &hit;
    }
    return nullptr;
}

// Casts a sphere down from the lower end of the capsule and turns the distance into the height the
// feet would have on that surface. found is also true on a slope too steep to stand on, so the
// caller has to check the normal.
PlayerMotor::GroundHit PlayerMotor::findGround(const platform::PhysicsSystem& physics, float snap) const {
    GroundHit ground;
    const float r = radiusFor(mHeight);
    // Narrower than the capsule, so a wall the body is pressed against is not taken for ground.
    const float castRadius = r * 0.9f;
    const float feet = feetY();
    const float gap = floatFor(mHeight);
    const Vec3 base = transform().position();
    const Vec3 start{base.x, feet + gap + r, base.z};
    // From the sphere's underside to snap below the feet. With a gap of 0.3, a radius of 0.4 and a
    // snap of 0.4 the underside starts 0.34 above the feet, so the reach is 0.74.
    const float reach = (start.y - castRadius) - (feet - snap);
    physics.sphereCastAll(start, castRadius, {0.0f, -1.0f, 0.0f}, reach, groundMask, platform::QueryTriggers::ignore,
                          mHits);
    const platform::RaycastHit* hit = firstOther();
    if (hit == nullptr) {
        return ground;
    }
    ground.found = true;
    // This is the sphere's lowest point at the moment of contact. On an edge it lies below the
    // edge itself, which is why the ray further down may replace it.
    ground.feetY = start.y - hit->distance - castRadius;
    ground.normal = hit->normal;
    if (platform::angle(hit->normal, platform::kWorldUp) <= maxSlope) {
        return ground;
    }
    // The sphere rests on an edge (a step's nose): the surface just past it decides.
    const Vec3 toAxis = platform::normalizeSafe(Vec3{start.x - hit->point.x, 0.0f, start.z - hit->point.z});
    // Goes 2 cm past the edge, away from the body's axis, and starts above it, so the ray comes
    // down on the tread. It ends 5 cm below the point of contact.
    const Vec3 probe = hit->point - toAxis * 0.02f + Vec3{0.0f, gap + 0.05f, 0.0f};
    const auto top =
        physics.raycast(probe, {0.0f, -1.0f, 0.0f}, gap + 0.1f, groundMask, platform::QueryTriggers::ignore);
    // Only a surface flat enough to stand on replaces the result; otherwise the steep normal stays
    // and fixedUpdate treats the body as not grounded.
    if (top && top->rigidbody != mBody.get() && platform::angle(top->normal, platform::kWorldUp) <= maxSlope) {
        ground.feetY = top->point.y;
        ground.normal = top->normal;
    }
    return ground;
}

// Sweeps a sphere from the present head up to where the new height would put it. Shrinking needs
// no room, and without physics there is nothing to ask, so both count as free.
bool PlayerMotor::roomFor(float height) const {
    const auto* physics = platform::PhysicsSystem::of(world());
    if (physics == nullptr || height <= mHeight) {
        return true;
    }
    const float r = radiusFor(mHeight);
    const float castRadius = r * 0.95f;
    const float feet = feetY();
    const Vec3 base = transform().position();
    const Vec3 start{base.x, feet + mHeight - r, base.z};
    // Growing from 1.0 to 1.8 with a radius of 0.4 casts 0.8 + 0.02 + 0.02 = 0.84 m: the growth,
    // the part the narrower sphere falls short of the head, and the skin.
    const float reach = (height - mHeight) + (r - castRadius) + kSkin;
    physics->sphereCastAll(start, castRadius, platform::kWorldUp, reach, groundMask, platform::QueryTriggers::ignore,
                           mHits);
    return firstOther() == nullptr;
}

// ---- water --------------------------------------------------------------------------------

bool PlayerMotor::isWater(const platform::Collider& collider) const {
    // Either the tag or the layer is enough, but a solid collider is not water even with both.
    return collider.isTrigger() &&
           (collider.gameObject().compareTag("Water") || collider.gameObject().layer() == waterLayer);
}

// The highest top among the volumes the body is in. With none left it is minus infinity, which
// fails each depth test made against it.
float PlayerMotor::waterSurface() const {
    float surface = -platform::kInfinity;
    for (int i = 0; i < mWaterCount; ++i) {
        const platform::Collider* c = mWater[static_cast<std::size_t>(i)].get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        const platform::Transform& t = c->transform();
        // Shapes other than a box or a sphere keep this value: their object's own height counts as
        // the surface.
        float top = t.position().y;
        if (const auto* box = dynamic_cast<const platform::BoxCollider*>(c)) {
            // The middle of the box's upper face stands for the whole surface, with the object's
            // scale and rotation applied.
            top = t.transformPoint(box->center() + Vec3{0.0f, box->size().y * 0.5f, 0.0f}).y;
        } else if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(c)) {
            top = t.transformPoint(sphere->center()).y + sphere->radius() * t.lossyScale().y;
        }
        surface = std::max(surface, top);
    }
    return surface;
}

void PlayerMotor::onTriggerEnter(platform::Collider& other) {
    if (!isWater(other)) {
        return;
    }
    const platform::Handle<platform::Collider> h(&other);
    for (int i = 0; i < mWaterCount; ++i) {
        // A volume can enter again while still listed, since onTriggerExit keeps one the body
        // still touches. A second entry would use up another slot.
        if (mWater[static_cast<std::size_t>(i)] == h) {
            return;
        }
    }
    // With every slot taken, a further volume is not counted until it enters again.
    if (mWaterCount < kMaxWater) {
        mWater[static_cast<std::size_t>(mWaterCount++)] = h;
    }
}

bool PlayerMotor::bodyInWater(const platform::Collider& water) const {
    // The capsule against the volume's own shape. A trigger's contact with a capsule deep inside a
    // box comes and goes from step to step, so an exit event alone would drop a floating swimmer
    // out of the water every few frames; the shape itself says whether the body still touches it.
    const auto* box = dynamic_cast<const platform::BoxCollider*>(&water);
    const auto* sphere = box == nullptr ? dynamic_cast<const platform::SphereCollider*>(&water) : nullptr;
    if (box == nullptr && sphere == nullptr) {
        return true; // another shape: its trigger events are all there is to go by
    }
    const platform::Transform& t = water.transform();
    // A mirrored volume has a negative scale; the tests below need plain sizes.
    const Vec3 scale = glm::abs(t.lossyScale());
    const float r = radiusFor(mHeight);
    // Here this is the capsule's bottom, not the real feet: the float gap is added.
    const float feet = feetY() + floatFor(mHeight);
    const Vec3 at = transform().position();
    constexpr int kPoints = 5;
    for (int k = 0; k < kPoints; ++k) {
        // Five points up the capsule's axis, from its bottom (k = 0) to the top of the head (k =
        // 4). One point in the water is enough.
        const Vec3 p{at.x, feet + (mHeight - floatFor(mHeight)) * static_cast<float>(k) / (kPoints - 1), at.z};
        if (box != nullptr) {
            const Vec3 local = t.inverseTransformPoint(p) - box->center();
            const Vec3 half = glm::abs(box->size()) * 0.5f;
            // Sideways the capsule's radius is added in metres, so the local sizes are scaled
            // first: a half width of 1 at scale 2 with a radius of 0.4 reaches 2.4 m from the
            // centre. Upwards no radius is added, as the points already span the capsule's full
            // height.
            if (std::abs(local.x) * scale.x <= half.x * scale.x + r && std::abs(local.y) <= half.y &&
                std::abs(local.z) * scale.z <= half.z * scale.z + r) {
                return true;
            }
        } else {
            const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
            if (platform::distance(p, t.transformPoint(sphere->center())) <= radius + r) {
                return true;
            }
        }
    }
    return false;
}

void PlayerMotor::onTriggerExit(platform::Collider& other) {
    if (isWater(other) && other.isActiveAndEnabled() && bodyInWater(other)) {
        return; // still in it: stepWater lets it go once the body is out
    }
    const platform::Handle<platform::Collider> h(&other);
    for (int i = 0; i < mWaterCount; ++i) {
        if (mWater[static_cast<std::size_t>(i)] == h) {
            // The last entry fills the hole, so the first mWaterCount slots stay in use without
            // gaps. The order of the volumes does not matter, because waterSurface takes the
            // highest.
            mWater[static_cast<std::size_t>(i)] = mWater[static_cast<std::size_t>(mWaterCount - 1)];
            mWater[static_cast<std::size_t>(mWaterCount - 1)] = nullptr;
            --mWaterCount;
            return;
        }
    }
}

void PlayerMotor::stepWater(float dt) {
    // Volumes that went away (destroyed or disabled) or that the body has left no longer count.
    for (int i = mWaterCount - 1; i >= 0; --i) {
        const platform::Collider* c = mWater[static_cast<std::size_t>(i)].get();
        if (c == nullptr || !c->isActiveAndEnabled() || !bodyInWater(*c)) {
            // Counting down makes this swap work: the entry moved into slot i comes from the end
            // and has been checked already.
            mWater[static_cast<std::size_t>(i)] = mWater[static_cast<std::size_t>(mWaterCount - 1)];
            mWater[static_cast<std::size_t>(mWaterCount - 1)] = nullptr;
            --mWaterCount;
        }
    }
    // Out of the water the depth is minus infinity, so the tests below end the swimming with no
    // case of their own.
    const float surface = mWaterCount > 0 ? waterSurface() : -platform::kInfinity;
    const float depth = surface - feetY();
    if (swimming) {
        swimming = depth > swimDepth - kSwimExit;
    } else {
        swimming = depth > swimDepth;
    }
    // Depends on the eyes alone, not on swimming: a player lying prone in shallow water holds the
    // breath too.
    holdingBreath = mWaterCount > 0 && eyeY() < surface;
    lowerGunForSwim = swimming && !holdingBreath;
    if (!holdingBreath) {
        // One step with the eyes above the surface gives the whole breath back.
        mUnderwaterTime = 0.0f;
        mDrownTimer = 0.0f;
        drowning = false;
        return;
    }
    mUnderwaterTime += dt;
    if (mUnderwaterTime < holdBreathTime) {
        return;
    }
    if (!drowning) {
        drowning = true;
        mDrownTimer = drownDamageInterval; // the first damage comes as the breath runs out
    }
    // The timer was set to a full interval as drowning began, so the loop below deals its first
    // damage in that same step and then once per interval.
    mDrownTimer += dt;
    // Takes off one interval at a time, so the remainder carries over and a long step deals all
    // the damage it covers. An interval of 0 would never end the loop, so it is ruled out first.
    while (drownDamageInterval > 0.0f && mDrownTimer >= drownDamageInterval) {
        mDrownTimer -= drownDamageInterval;
        damage(drownDamage);
    }
}

// ---- damage and landing -------------------------------------------------------------------

void PlayerMotor::damage(float amount) {
    // Passing no attacker makes the damage of falls and drowning unblockable. Without a hub
    // nothing happens.
    if (PlayerLink* link = mPlayer.get()) {
        link->ApplyDamage(amount, nullptr, false);
    }
}

void PlayerMotor::land(float feet) {
    // The fall counts from the highest point the feet reached, not from the take-off, so a jump
    // adds its own height to a drop.
    const float fall = std::max(0.0f, mFallTop - feet);
    fallingDistance = fall;
    landTime = world().clock().time();
    mAirborne = false;
    jumping = false;
    if (fall > 0.8f) {
        // A fall of 3 m pushes the eyes down at 1.8 m/s; from 6 m on it stays at 3.6. lateUpdate
        // springs the dip back.
        mDipVelocity = -std::min(fall, 6.0f) * 0.6f; // the knees give a little
    }
    // Past the threshold the whole fall counts, not just the part above it: with a threshold of 5
    // and a multiplier of 2, a fall of 6 m costs 12.
    if (fall > fallDamageThreshold && mWaterCount == 0 && !feetInWater(feet)) {
        damage(fall * fallDamageMultiplier);
    }
}

bool PlayerMotor::feetInWater(float feet) const {
    // A fast fall lands in the same physics step in which it enters the water, before the volume's
    // trigger event arrives: ask the volumes themselves.
    const auto* physics = platform::PhysicsSystem::of(world());
    if (physics == nullptr) {
        return false;
    }
    const Vec3 at = transform().position();
    constexpr float kFootRadius = 0.25f;
    // The sphere stands on the feet, its centre raised by its own radius. Every layer is searched
    // because water may be marked by its tag alone.
    physics->overlapSphere({at.x, feet + kFootRadius, at.z}, kFootRadius, platform::LayerMask::all(),
                           platform::QueryTriggers::hit, mOverlaps);
    return std::any_of(mOverlaps.begin(), mOverlaps.end(),
                       [this](const platform::Collider* c) { return c != nullptr && isWater(*c); });
}

// Call it after the object has been moved, since it reads the new position. It drops the old
// speed, fall height and queued jump, so the move is not taken for a fall, and it resets
// mPreviousPosition so that the view does not glide over from the old place.
void PlayerMotor::OnTeleport() {
    if (platform::Rigidbody* body = mBody.get()) {
        body->setVelocity(Vec3{0.0f});
    }
    mPreviousPosition = transform().position();
    mFallTop = feetY();
    fallingDistance = 0.0f;
    mAirborne = false;
    jumping = false;
    mJumpQueuedUntil = -1.0f;
}

// ---- poses --------------------------------------------------------------------------------

bool PlayerMotor::trySetPose(Pose pose) {
    if (pose == mPose) {
        return true;
    }
    // Compares with the present height, not the old pose's, so getting up again halfway into a
    // crouch is checked from where the head really is.
    if (poseHeight(pose) > mHeight + 1e-3f && !roomFor(poseHeight(pose))) {
        return false;
    }
    if (poseHeight(pose) > poseHeight(mPose)) {
        // Set for a rise from a crouch as well. It holds back sprinting until stepPose has reached
        // the new height.
        risingFromProne = true;
    }
    mPose = pose;
    crouched = pose == Pose::crouch;
    prone = pose == Pose::prone;
    return true;
}

// Serves one request a frame, with prone before crouch, then jump, then sprint.
void PlayerMotor::readPoseInput() {
    const InputMapper* in = mInput.get();
    if (in == nullptr) {
        return;
    }
    if (swimming) {
        trySetPose(Pose::stand);
        return;
    }
    if (in->pronePress) {
        if (mPose == Pose::prone) {
            // Under a ceiling too low to stand, prone gives way to a crouch if that fits.
            if (!trySetPose(Pose::stand)) {
                trySetPose(Pose::crouch);
            }
        } else if (grounded) {
            trySetPose(Pose::prone);
        }
    } else if (in->crouchPress) {
        trySetPose(mPose == Pose::crouch ? Pose::stand : Pose::crouch);
    } else if (in->jumpPress && mPose != Pose::stand) {
        // Jump gets up one pose instead of jumping.
        trySetPose(mPose == Pose::prone ? Pose::crouch : Pose::stand);
        // update queued this same press just before the call. Left in place, it would make the
        // body jump as soon as the pose is back to standing.
        mJumpQueuedUntil = -1.0f;
    } else if (in->sprintHold && mPose == Pose::crouch && in->moveY > 0.1f && !cancelSprint) {
        // Holding sprint while moving forward gets the player up from a crouch, but not from
        // prone.
        trySetPose(Pose::stand);
    }
}

void PlayerMotor::stepPose(float dt) {
    const float target = poseHeight(mPose);
    if (target > mHeight) {
        // Grow only while the head has room: a ceiling met on the way holds the pose.
        const float next = std::min(target, mHeight + poseChangeSpeed * dt);
        if (roomFor(next)) {
            mHeight = next;
        } else if (mPose != Pose::prone) {
            // Falls back to the pose the present height can settle into. With heights of 1.8, 1.0
            // and 0.5, a rise stopped at 1.4 becomes a crouch and sinks to 1.0, while one stopped
            // at 0.8 goes back to prone.
            mPose = mHeight < crouchingHeight ? Pose::prone : Pose::crouch;
            crouched = mPose == Pose::crouch;
            prone = mPose == Pose::prone;
        }
    } else {
        mHeight = std::max(target, mHeight - poseChangeSpeed * dt);
    }
    risingFromProne = risingFromProne && mHeight < poseHeight(mPose) - 1e-3f;
    playerHeightFactor = standingHeight > 0.0f ? mHeight / standingHeight : 1.0f;
    // The eye height and the capsule both follow from mHeight, so they are set after it has its
    // value for this step.
    midPos = camHeightFor(mHeight);
    applyShape();
}

// ---- sprint and lean ----------------------------------------------------------------------

float PlayerMotor::wantedSpeed() const {
    // Comes before the pose: in the water the swim speed counts even while a low ceiling keeps the
    // body crouched.
    if (swimming) {
        return swimSpeed;
    }
    switch (mPose) {
    case Pose::prone:
        return proneSpeed;
    case Pose::crouch:
        return crouchSpeed;
    case Pose::stand:
        break;
    }
    return sprintActive ? sprintSpeed : walkSpeed;
}

void PlayerMotor::updateSprint() {
    const InputMapper* in = mInput.get();
    const bool held = in != nullptr && in->sprintHold;
    if (!held) {
        // A cancelled sprint stays off until the key is let go, so holding it does not start the
        // sprint again.
        cancelSprint = false;
    }
    canRun = mPose == Pose::stand && !swimming && !risingFromProne;
    const bool forward = forwardSprintOnly ? inputY > 0.1f : (std::abs(inputX) > 0.1f || std::abs(inputY) > 0.1f);
    const bool wants = held && forward && canRun && !cancelSprint && speedMult > 0.0f;
    // A sprint starts on the ground and carries through a jump.
    sprintActive = wants && (grounded || mWasSprinting);
    // A reload asked for during a sprint is remembered and handed to the weapon when the sprint
    // ends, unless sprintReload is on.
    if (sprintActive && in != nullptr && in->reloadPress && !sprintReload) {
        mReloadAfterSprint = true;
    }
    if (mWasSprinting && !sprintActive) {
        sprintStopTime = world().clock().time();
        if (mReloadAfterSprint) {
            mReloadAfterSprint = false;
            if (!mInventory) {
                // The rig may have been filled after the start.
                mInventory = gameObject().getInChildren<WeaponInventory>(true);
            }
            if (WeaponLink* weapon = currentWeapon()) {
                weapon->CheckForReload();
            }
        }
    }
    // Set only now, because the tests above need last frame's value to carry a sprint through a
    // jump and to notice its end.
    mWasSprinting = sprintActive;
    const WeaponLink* weapon = currentWeapon();
    // In the air only a weapon without canJumpZoom blocks aiming; with no weapon the air alone
    // does not.
    zoomBlocked = sprintActive || (!grounded && !swimming && weapon != nullptr && !weapon->canJumpZoom);
}

void PlayerMotor::updateLean(float dt) {
    const InputMapper* in = mInput.get();
    float target = 0.0f;
    if (in != nullptr && !sprintActive && !swimming && grounded) {
        // Right is +1 and left is -1; both keys together cancel out.
        target = (in->leanRightHold ? 1.0f : 0.0f) - (in->leanLeftHold ? 1.0f : 0.0f);
    }
    if (target != 0.0f && leanDistance > 0.0f) {
        // Lean only as far as the wall beside the head allows.
        if (const auto* physics = platform::PhysicsSystem::of(world())) {
            const Vec3 side = transform().right() * target;
            const Vec3 eye = transform().position() + Vec3{0.0f, midPos, 0.0f};
            const float r = radiusFor(mHeight);
            physics->sphereCastAll(eye, r * 0.6f, side, leanDistance + r * 0.4f, groundMask,
                                   platform::QueryTriggers::ignore, mHits);
            if (const platform::RaycastHit* hit = firstOther()) {
                // The sphere has 0.6 of the radius, and taking off the other 0.4 keeps a full
                // radius clear of the wall. With a radius of 0.4, a leanDistance of 0.5 and a hit
                // at 0.41, the lean is (0.41 - 0.16) / 0.5, or half.
                target *= std::clamp((hit->distance - r * 0.4f) / leanDistance, 0.0f, 1.0f);
            }
        }
    }
    leanAmt = platform::moveTowards(leanAmt, target, leanSpeed * dt);
}

// ---- hooks --------------------------------------------------------------------------------

void PlayerMotor::start() {
    platform::GameObject& self = gameObject();
    mCapsule = self.get<platform::CapsuleCollider>();
    mBody = self.get<platform::Rigidbody>();
    mInput = self.get<InputMapper>();
    mInventory = self.getInChildren<WeaponInventory>(true);
    mPlayer = self.get<PlayerLink>();
    if (!mCapsule || !mBody) {
        platform::log::warning(
            "PlayerMotor on \"{}\": needs a CapsuleCollider and a Rigidbody on its object; the player will not move",
            self.name());
    }
    if (platform::Rigidbody* body = mBody.get()) {
        // Contacts would otherwise tip the upright capsule over.
        body->setConstraints(platform::kFreezeRotation);
    }
    mHits.reserve(16);
    mOverlaps.reserve(16);
    // Scene data can start the player low; prone wins if both flags are set. The height is taken
    // at once, without the gradual change or a check for headroom.
    mPose = prone ? Pose::prone : (crouched ? Pose::crouch : Pose::stand);
    mHeight = poseHeight(mPose);
    midPos = camHeightFor(mHeight);
    mShapeHeight = -1.0f;
    applyShape();
    mPreviousPosition = transform().position();
    mFallTop = feetY();
    // From here on mPreviousPosition holds a real place, so lateUpdate may glide the view from it.
    mStarted = true;
}

void PlayerMotor::onDisable() {
    // A sprint left marked as running would be taken up again, even in the air, when the motor is
    // enabled later.
    sprintActive = false;
    mWasSprinting = false;
    moving = false;
}

void PlayerMotor::update() {
    // What the weapons asked for last frame is over; they ask again in this frame's update, which
    // runs after the motor's and before the hub's (see kExecutionOrder).
    hideWeapon = lowerGunForClimb;
    if (InputMapper* in = mInput.get()) {
        in->refresh();
        inputX = in->moveX;
        inputY = in->moveY;
        if (in->jumpPress) {
            // A frame may pass without any physics step, so the press is kept as a deadline that
            // fixedUpdate checks, not as a flag for one frame.
            mJumpQueuedUntil = world().clock().time() + kJumpBuffer;
        }
    } else {
        inputX = 0.0f;
        inputY = 0.0f;
    }
    // The order matters: the pose may drop the jump queued above, the sprint depends on the new
    // pose, and the lean depends on the sprint.
    readPoseInput();
    updateSprint();
    updateLean(world().clock().deltaTime());
}

void PlayerMotor::fixedUpdate() {
    platform::Rigidbody* body = mBody.get();
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    if (body == nullptr || physics == nullptr || !mCapsule) {
        return;
    }
    const float dt = world().clock().fixedDeltaTime();
    const float now = world().clock().time();
    // Taken before this step's velocity moves the body; lateUpdate glides the eyes from here to
    // the new position.
    mPreviousPosition = transform().position();
    mStepTime = world().clock().fixedTime();

    stepPose(dt);
    stepWater(dt);

    const float g = gravityOf(*physics);
    Vec3 v = body->velocity();
    const float feet = feetY();
    // Something else threw the body upwards (an uppercut, a blast): it leaves the ground like a jump.
    if (v.y > mLastVerticalSpeed - g * dt + kLaunchSpeed && grounded) {
        // On level ground the last speed was one step of gravity upwards. With g at 10 and a step
        // of 0.02 that is 0.2, gravity takes it back to 0, and anything above 1.5 m/s must come
        // from outside.
        grounded = false;
        mAirborne = true;
        mFallTop = feet;
        // Borrows the jump's start time, so the ground is ignored for a moment after a throw too;
        // otherwise the snap would pull the body straight back down.
        mJumpStartTime = now;
    }
    // A body that stops rising early, say against a ceiling, looks for the ground again at once.
    const bool rising = (jumping || mAirborne) && now - mJumpStartTime < kJumpGroundIgnore && v.y > 0.0f;
    GroundHit ground;
    if (!rising && !swimming) {
        // In the air the cast also covers this step's drop, so a fast fall lands on the surface.
        ground = findGround(*physics, grounded ? kGroundSnap : std::max(kAirSnap, -v.y * dt));
    }
    const bool wasGrounded = grounded;
    // Ground that is too steep counts as air, so the body gets no hold on it and falls on.
    grounded = ground.found && platform::angle(ground.normal, platform::kWorldUp) <= maxSlope;

    // The wanted motion over the ground, in the body's yaw.
    Vec3 local{inputX * strafeSpeedFactor, 0.0f, inputY < 0.0f ? inputY * backwardSpeedFactor : inputY};
    // Forward and sideways together would have a length of 1.41 and make diagonals faster. Shorter
    // input is left alone, so a half-tilted stick still walks slowly.
    if (platform::sqrMagnitude(local) > 1.0f) {
        local = platform::normalizeSafe(local);
    }
    const Vec3 wanted = transform().transformDirection(local) * (wantedSpeed() * std::max(0.0f, speedMult));
    Vec3 flat{v.x, 0.0f, v.z};

    if (swimming) {
        mAirborne = false;
        jumping = false;
        // Water ends a fall: on leaving it, the next one is measured from here.
        mFallTop = feet;
        fallingDistance = 0.0f;
        flat = platform::moveTowards(flat, Vec3{wanted.x, 0.0f, wanted.z}, waterAcceleration * dt);
        // With a swimDepth of 1.3 the feet rest 1.55 m under the surface, deep enough to stay
        // clear of the limit where swimming ends.
        const float floatFeet = waterSurface() - swimDepth - kFloatLine;
        // The pull is full from 0.6 m off the line on (1.5 / 2.5).
        float vy = std::clamp((floatFeet - feet) * kBuoyancy, -1.5f, 1.5f);
        const InputMapper* in = mInput.get();
        if (in != nullptr) {
            // Looking down or up while swimming forward dives or rises.
            float pitch = 0.0f;
            if (const platform::Transform* eye = cameraParent.get()) {
                pitch = eye->forward().y;
            }
            // A gaze within about 17 degrees of level changes nothing, so the swimmer can keep to
            // the surface without aiming exactly. Swimming backwards turns the effect round.
            if (std::abs(pitch) > 0.3f) {
                vy += pitch * inputY * swimSpeed * std::max(0.0f, speedMult);
            }
            if (in->jumpHold) {
                vy = std::max(vy, swimUpSpeed);
            }
            if (in->crouchHold) {
                // Comes after the jump key, so with both held the body dives.
                vy = std::min(vy, -swimUpSpeed);
            }
            if (feet > floatFeet) {
                vy = std::min(vy, (floatFeet - feet) * kBuoyancy); // nothing lifts the body out but a jump
            }
        }
        v.y = platform::moveTowards(v.y, vy, waterAcceleration * dt);
        if (now <= mJumpQueuedUntil && !holdingBreath) {
            // A jump at the surface heaves the body up, out over a pool's edge: from the float line,
            // far under the surface, the feet rise to clear an edge a little above the water.
            const float lift = std::max(jumpHeight * 0.8f, waterSurface() + kHeaveAbove - feet);
            // The speed that carries a body up by lift against gravity, v = sqrt(2 g h). With feet
            // 1.55 m under the surface, lift is 1.55 + 0.45 = 2.0 m, and at g = 10 that takes
            // about 6.3 m/s.
            v.y = std::sqrt(2.0f * g * lift);
            mJumpQueuedUntil = -1.0f;
        }
        v.y += g * dt; // the water carries the body
    } else if (grounded) {
        if (!wasGrounded && mAirborne) {
            // Must come before mFallTop is reset below, as land measures the fall from it.
            land(ground.feetY);
        } else {
            fallingDistance = 0.0f;
        }
        mAirborne = false;
        mFallTop = ground.feetY;
        flat = platform::moveTowards(flat, Vec3{wanted.x, 0.0f, wanted.z}, groundAcceleration * dt);
        const float error = ground.feetY - feet;
        // Feet 0.1 m too low rise at 1.4 m/s. The added g * dt makes up for the gravity of the
        // coming step, without which the body would hang a little below its height.
        v.y = std::clamp(error * kFloatSpring, -kFloatDrop, kFloatRise) + g * dt;
        if (now <= mJumpQueuedUntil && mPose == Pose::stand && speedMult > 0.0f) {
            // Replaces the spring's speed instead of adding to it, so a jump is equally high while
            // the feet are still settling on a step. A jumpHeight of 1 at g = 10 needs about 4.5
            // m/s.
            v.y = std::sqrt(2.0f * g * std::max(0.0f, jumpHeight));
            jumping = true;
            grounded = false;
            mAirborne = true;
            mJumpStartTime = now;
            mJumpQueuedUntil = -1.0f;
        }
    } else {
        if (!mAirborne) {
            mAirborne = true;
            // Walking off an edge starts the fall at the height of the feet; a jump or a throw has
            // set it already.
            mFallTop = feet;
        }
        mFallTop = std::max(mFallTop, feet);
        fallingDistance = mFallTop - feet;
        // Without input the sideways speed is left as it is, so a jump keeps its momentum instead
        // of braking in the air.
        if (platform::sqrMagnitude(wanted) > 0.0f) {
            flat = platform::moveTowards(flat, Vec3{wanted.x, 0.0f, wanted.z}, airAcceleration * dt);
        }
    }
    v.x = flat.x;
    v.z = flat.z;
    body->setVelocity(v);
    // Stored after the last change to v, since the next step compares against it to notice a
    // throw.
    mLastVerticalSpeed = v.y;

    const bool input = std::abs(inputX) > 0.1f || std::abs(inputY) > 0.1f;
    moving = input && platform::magnitude(flat) > 0.3f;
}

void PlayerMotor::lateUpdate() {
    const float dt = world().clock().deltaTime();
    // The knees' dip after a landing springs back.
    mDipVelocity += (-mDip * 120.0f - mDipVelocity * 18.0f) * dt;
    // Whatever speed a landing gave, the eyes stay within 0.3 m below and 0.1 m above their
    // height.
    mDip = std::clamp(mDip + mDipVelocity * dt, -0.3f, 0.1f);

    // The body moves in fixed steps; the eyes are placed between the last two so the view glides.
    Vec3 offset{0.0f};
    const float fixedDt = world().clock().fixedDeltaTime();
    if (fixedDt > 0.0f && mStarted) {
        // With steps of 0.02 s, a frame 0.005 s after the last one gives 0.25: the eyes are a
        // quarter of the way from the previous position to the current one.
        const float alpha = platform::clamp01((world().clock().time() - mStepTime) / fixedDt);
        const Vec3 current = transform().position();
        const Vec3 shown = platform::lerp(mPreviousPosition, current, alpha);
        // A gap of a metre or more is no ordinary step, so the view jumps there instead of sliding
        // across.
        if (platform::distance(shown, current) < 1.0f) {
            // Turned into the body's own axes, because it is added to a local position.
            offset = transform().inverseTransformDirection(shown - current);
        }
    }
    if (platform::Transform* eye = cameraParent.get()) {
        eye->setLocalPosition(Vec3{leanAmt * leanDistance, midPos + mDip, 0.0f} + offset);
    }
    if (platform::Transform* lean = leanPoint.get()) {
        const Vec3 p = lean->localPosition();
        // Only the sideways part follows the lean; the height and depth set in the scene stay.
        lean->setLocalPosition({leanAmt * leanDistance, p.y, p.z});
    }
}

// Returns the first problem as text, or an empty string when the values fit together.
std::string PlayerMotor::validate() const {
    // Written as a negated chain so that a value that is not a number fails too.
    if (!(standingHeight > crouchingHeight && crouchingHeight > proneHeight && proneHeight > 0.0f)) {
        return fmt::format("heights must fall from standingHeight to proneHeight above 0, got {}, {}, {}",
                           standingHeight, crouchingHeight, proneHeight);
    }
    // A capsule cannot be lower than twice its radius, so a wider one would stand taller than its
    // pose.
    if (!(radius > 0.0f && proneRadius > 0.0f) || 2.0f * radius > crouchingHeight || 2.0f * proneRadius > proneHeight) {
        return fmt::format("radius {} and proneRadius {} must be above 0 and fit their poses", radius, proneRadius);
    }
    if (walkSpeed < 0.0f || sprintSpeed < 0.0f || crouchSpeed < 0.0f || proneSpeed < 0.0f || swimSpeed < 0.0f) {
        return "speeds must be 0 or more";
    }
    if (stepHeight < 0.0f || maxSlope < 0.0f || maxSlope >= 90.0f) {
        return fmt::format("stepHeight must be 0 or more and maxSlope 0 to below 90, got {} and {}", stepHeight,
                           maxSlope);
    }
    // At 0 the pose would never change its height, and stepWater would deal no drowning damage.
    if (drownDamageInterval <= 0.0f || poseChangeSpeed <= 0.0f) {
        return "drownDamageInterval and poseChangeSpeed must be above 0";
    }
    return {};
}

void PlayerMotor::reflect(platform::TypeBuilder<PlayerMotor>& t) {
    // The quoted names are what scene data goes by, so a member can be renamed freely, but
    // changing its string cuts off the values stored under it.
    t.field("walkSpeed", &PlayerMotor::walkSpeed)
        .field("sprintSpeed", &PlayerMotor::sprintSpeed)
        .field("crouchSpeed", &PlayerMotor::crouchSpeed)
        .field("proneSpeed", &PlayerMotor::proneSpeed)
        .field("swimSpeed", &PlayerMotor::swimSpeed)
        .field("backwardSpeedFactor", &PlayerMotor::backwardSpeedFactor)
        .field("strafeSpeedFactor", &PlayerMotor::strafeSpeedFactor)
        .field("groundAcceleration", &PlayerMotor::groundAcceleration)
        .field("airAcceleration", &PlayerMotor::airAcceleration)
        .field("waterAcceleration", &PlayerMotor::waterAcceleration)
        .field("jumpHeight", &PlayerMotor::jumpHeight)
        .field("forwardSprintOnly", &PlayerMotor::forwardSprintOnly)
        .field("sprintReload", &PlayerMotor::sprintReload)
        .field("standingHeight", &PlayerMotor::standingHeight)
        .field("crouchingHeight", &PlayerMotor::crouchingHeight)
        .field("proneHeight", &PlayerMotor::proneHeight)
        .field("radius", &PlayerMotor::radius)
        .field("proneRadius", &PlayerMotor::proneRadius)
        .field("poseChangeSpeed", &PlayerMotor::poseChangeSpeed)
        .field("standingCamHeight", &PlayerMotor::standingCamHeight)
        .field("crouchingCamHeight", &PlayerMotor::crouchingCamHeight)
        .field("proneCamHeight", &PlayerMotor::proneCamHeight)
        .field("stepHeight", &PlayerMotor::stepHeight)
        .field("maxSlope", &PlayerMotor::maxSlope)
        .field("groundMask", &PlayerMotor::groundMask)
        .field("heightModifier", &PlayerMotor::heightModifier)
        .field("leanDistance", &PlayerMotor::leanDistance)
        .field("leanSpeed", &PlayerMotor::leanSpeed)
        .field("fallDamageThreshold", &PlayerMotor::fallDamageThreshold)
        .field("fallDamageMultiplier", &PlayerMotor::fallDamageMultiplier)
        .field("waterLayer", &PlayerMotor::waterLayer)
        .field("swimDepth", &PlayerMotor::swimDepth)
        .field("swimUpSpeed", &PlayerMotor::swimUpSpeed)
        .field("holdBreathTime", &PlayerMotor::holdBreathTime)
        .field("drownDamage", &PlayerMotor::drownDamage)
        .field("drownDamageInterval", &PlayerMotor::drownDamageInterval)
        .field("cameraParent", &PlayerMotor::cameraParent)
        .field("leanPoint", &PlayerMotor::leanPoint)
        .field("visibleBody", &PlayerMotor::visibleBody)
        // State, for scene data that starts the player crouched and for the automation's `field`.
        .field("crouched", &PlayerMotor::crouched)
        .field("prone", &PlayerMotor::prone)
        .field("sprintActive", &PlayerMotor::sprintActive)
        .field("grounded", &PlayerMotor::grounded)
        .field("jumping", &PlayerMotor::jumping)
        .field("swimming", &PlayerMotor::swimming)
        .field("holdingBreath", &PlayerMotor::holdingBreath)
        .field("drowning", &PlayerMotor::drowning)
        .field("moving", &PlayerMotor::moving)
        .field("cancelSprint", &PlayerMotor::cancelSprint)
        .field("holdingObject", &PlayerMotor::holdingObject)
        .field("speedMult", &PlayerMotor::speedMult)
        .field("fallingDistance", &PlayerMotor::fallingDistance)
        .field("landTime", &PlayerMotor::landTime)
        .field("leanAmt", &PlayerMotor::leanAmt)
        .field("midPos", &PlayerMotor::midPos);
    // Registered by name, so a sender needs no knowledge of this class to report that it moved the
    // player.
    t.message("OnTeleport", &PlayerMotor::OnTeleport);
}

} // namespace kit
