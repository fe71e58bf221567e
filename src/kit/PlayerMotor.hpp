#pragma once
// The player's body: a capsule on a rigid body that walks, sprints, crouches, goes prone, jumps,
// leans, swims and takes falling and drowning damage. It floats its capsule a step's height above
// the ground it finds with a downward sphere cast, so steps and slopes are climbed smoothly and it
// never slides on level ground. Reads the InputMapper on the same object; moves the camera parent
// (eye height, lean) and the lean point. The flags below are what the weapons, the player hub, the
// body animation and the NPCs read.

#include "platform/core/Math.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <array>
#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
class PhysicsSystem;
} // namespace platform

namespace kit {

class InputMapper;
class PlayerLink;
class WeaponLink;
class WeaponInventory;

class PlayerMotor : public platform::Behaviour {
public:
    // ---- state the game reads (and in places writes) -----------------------------------------
    bool crouched = false;
    bool prone = false;
    bool sprintActive = false;
    bool grounded = false;
    /// From a jump's take-off until the landing.
    bool jumping = false;
    bool swimming = false;
    /// The eyes are under water.
    bool holdingBreath = false;
    /// Under water for longer than the breath lasts: drowning damage every second.
    bool drowning = false;
    /// Walking input and actual motion over the ground.
    bool moving = false;
    /// Stops the sprint until the sprint input is let go (death, hit, use, commands set it).
    bool cancelSprint = false;
    /// The weapon is hidden. Weapons set it every frame they want it; the motor resets it to
    /// lowerGunForClimb at the start of its update, before the weapons' updates run.
    bool hideWeapon = false;
    bool lowerGunForClimb = false;
    /// Lowered while swimming at the surface.
    bool lowerGunForSwim = false;
    /// The player carries an object (set by whatever picks it up).
    bool holdingObject = false;
    /// The player may sprint now (standing, on the ground or in the air, not swimming).
    bool canRun = true;
    /// Getting up from prone or crouch, until the standing pose is reached.
    bool risingFromProne = false;
    /// Zooming is not allowed now (in the air with a weapon that cannot zoom while jumping, or
    /// sprinting); read by the AimZoom.
    bool zoomBlocked = false;

    /// Sideways and forward input, -1..1, copied from the InputMapper each frame (the game sets
    /// them to 0 while the player is frozen).
    float inputX = 0.0f;
    float inputY = 0.0f;
    /// Multiplies every speed (0 freezes the player, bullet time raises it).
    float speedMult = 1.0f;
    /// Time the last sprint ended.
    float sprintStopTime = -10.0f;
    /// How far the player has dropped since the highest point of the current fall (0 on ground).
    float fallingDistance = 0.0f;
    /// Time of the last landing.
    float landTime = -10.0f;
    /// -1 (left) .. 1 (right), smoothed.
    float leanAmt = 0.0f;
    /// Current eye height above the object's origin (moves smoothly between the poses).
    float midPos = 0.75f;
    /// Added to the use ray's length (a setting: 0 for a player of the standard height).
    float heightModifier = 0.0f;
    /// Current capsule height over standing height (1 standing).
    float playerHeightFactor = 1.0f;

    // ---- settings ----------------------------------------------------------------------------
    float walkSpeed = 4.0f;
    float sprintSpeed = 7.0f;
    float crouchSpeed = 2.0f;
    float proneSpeed = 1.0f;
    float swimSpeed = 3.0f;
    /// Walking backwards and sideways is slower by these factors.
    float backwardSpeedFactor = 0.7f;
    float strafeSpeedFactor = 0.85f;
    /// How quickly the velocity reaches the wanted one (m/s²), on the ground and in the air.
    float groundAcceleration = 40.0f;
    float airAcceleration = 6.0f;
    float waterAcceleration = 6.0f;
    /// Height of a jump from level ground (m).
    float jumpHeight = 1.1f;
    /// Sprinting needs forward input (and no backward one).
    bool forwardSprintOnly = true;
    /// A reload may run while sprinting.
    bool sprintReload = false;

    /// Full capsule heights (m) and radii of the three poses.
    float standingHeight = 1.8f;
    float crouchingHeight = 1.15f;
    float proneHeight = 0.6f;
    float radius = 0.35f;
    float proneRadius = 0.28f;
    /// Metres per second the capsule grows or shrinks between poses.
    float poseChangeSpeed = 3.0f;
    /// Eye heights above the object's origin, which is the centre of the standing capsule.
    float standingCamHeight = 0.75f;
    float crouchingCamHeight = 0.15f;
    float proneCamHeight = -0.5f;
    /// Highest step walked up (m) and steepest slope walked on (degrees).
    float stepHeight = 0.35f;
    float maxSlope = 45.0f;
    /// What the ground check and the head-room check hit.
    platform::LayerMask groundMask{~((1u << 11) | (1u << 18) | (1u << 20))};

    /// Sideways reach of a lean (m) and how fast it leans (lean amounts per second).
    float leanDistance = 0.45f;
    float leanSpeed = 4.0f;

    /// A fall of more than this (m) hurts: fallingDistance × fallDamageMultiplier.
    float fallDamageThreshold = 4.5f;
    float fallDamageMultiplier = 5.0f;

    /// Water: a trigger tagged waterTag or on waterLayer. The player swims once the water is
    /// swimDepth above the feet; the breath lasts holdBreathTime seconds, then drownDamage is
    /// taken every drownDamageInterval seconds.
    int waterLayer = 18;
    float swimDepth = 1.1f;
    float swimUpSpeed = 2.5f;
    float holdBreathTime = 15.0f;
    float drownDamage = 7.0f;
    float drownDamageInterval = 1.0f;

    // ---- references --------------------------------------------------------------------------
    /// The camera's parent, placed at the eye height and moved by the lean.
    platform::Handle<platform::Transform> cameraParent;
    /// Moves out sideways when the player leans (NPCs aim at it).
    platform::Handle<platform::Transform> leanPoint;
    /// The player's own body model (its animator is reached through it).
    platform::Handle<platform::GameObject> visibleBody;

    platform::CapsuleCollider* capsule() const;
    platform::Rigidbody* rigidbody() const;
    InputMapper* input() const;
    /// The current weapon through the WeaponInventory below the player (null when none).
    WeaponLink* currentWeapon() const;
    /// The capsule's full height with the float below it (what the pose asks for).
    float currentHeight() const { return mHeight; }
    /// Inside a water volume (not necessarily swimming).
    bool inWater() const { return mWaterCount > 0; }

    /// Called (by message) after the player was moved by hand: drops the velocity and the fall.
    void OnTeleport();

    ~PlayerMotor() override;

    void start() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    /// Runs before the weapons (WeaponLink, -50) and the player hub (0) in every pass, so they
    /// read hideWeapon and the movement flags in the frame they are set.
    static constexpr int kExecutionOrder = -100;
    static void reflect(platform::TypeBuilder<PlayerMotor>& t);
    std::string validate() const;

private:
    enum class Pose { stand, crouch, prone };
    struct GroundHit {
        bool found = false;
        float feetY = 0.0f;
        platform::Vec3 normal{0.0f, 1.0f, 0.0f};
    };

    bool isWater(const platform::Collider& collider) const;
    float waterSurface() const;
    float feetY() const;
    float eyeY() const;
    /// Radius and float gap below the capsule for a pose height.
    float radiusFor(float height) const;
    float floatFor(float height) const;
    float camHeightFor(float height) const;
    float poseHeight(Pose pose) const;
    GroundHit findGround(const platform::PhysicsSystem& physics, float snap) const;
    /// No ceiling between the capsule's top now and `height`.
    bool roomFor(float height) const;
    bool trySetPose(Pose pose);
    void readPoseInput();
    void stepPose(float dt);
    void applyShape();
    void updateSprint();
    void updateLean(float dt);
    void stepWater(float dt);
    void land(float feet);
    /// The feet at height `feet` stand in a water volume (even before its trigger event has come).
    bool feetInWater(float feet) const;
    /// Whether the capsule touches the water volume's shape (a box or a sphere) now.
    bool bodyInWater(const platform::Collider& water) const;
    void damage(float amount);
    float wantedSpeed() const;
    /// The first hit that is not the player's own body, or null.
    const platform::RaycastHit* firstOther() const;

    platform::Handle<platform::CapsuleCollider> mCapsule;
    platform::Handle<platform::Rigidbody> mBody;
    platform::Handle<InputMapper> mInput;
    mutable platform::Handle<WeaponInventory> mInventory;
    platform::Handle<PlayerLink> mPlayer;
    static constexpr int kMaxWater = 4;
    std::array<platform::Handle<platform::Collider>, kMaxWater> mWater{};
    int mWaterCount = 0;
    mutable std::vector<platform::RaycastHit> mHits;
    mutable std::vector<platform::Collider*> mOverlaps;

    Pose mPose = Pose::stand;
    float mHeight = 1.8f;
    float mShapeHeight = -1.0f;
    float mShapeRadius = -1.0f;
    float mJumpQueuedUntil = -1.0f;
    float mJumpStartTime = -10.0f;
    float mLastVerticalSpeed = 0.0f;
    float mFallTop = 0.0f;
    bool mAirborne = false;
    bool mReloadAfterSprint = false;
    bool mWasSprinting = false;
    float mUnderwaterTime = 0.0f;
    float mDrownTimer = 0.0f;
    float mDip = 0.0f;
    float mDipVelocity = 0.0f;
    platform::Vec3 mPreviousPosition{0.0f};
    float mStepTime = 0.0f;
    bool mStarted = false;
};

} // namespace kit
