#pragma once
// The player's own body: follows the player object each frame, leans, lowers and scales the model
// by movement state, and drives its clips ("walk", "run", "crouchwalk", "straferight",
// "strafeleft", "crouchstraferight", "crouchstrafeleft", "crouchidle", "idle2", "jump") on two
// animation players (the visible model and its shadow-only copy) and the flags "jump", "slide",
// "RightSide", "LeftSide" and "back" on the animator of `Animatorcomponent`. The same animator
// takes the triggers the player's hub sets ("Slide", "block", "stunned", "attack1", "uppercut")
// and the kick's "kicksoccer". The PlayerMotor holds the body object; others reach the animator
// through it.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class Animation;
class GameObject;
class MeshRenderer;
class Transform;
} // namespace platform

namespace kit {
class InputMapper;
class MouseLook;
class PlayerCameraRig;
class PlayerMotor;
class WeaponSway;
} // namespace kit

namespace game {

class FPSPlayer;

class VisibleBody final : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> playerObj;
    platform::Handle<platform::Transform> playerTransform;
    platform::Handle<platform::GameObject> weaponObj;
    /// Holder of the main animation player.
    platform::Handle<platform::GameObject> objectWithAnims;
    platform::Handle<platform::Animation> AnimationComponent;
    platform::Handle<platform::Animation> AnimationComponentShadow;
    /// Holder of the animator.
    platform::Handle<platform::GameObject> Animatorcomponent;
    platform::Handle<kit::InputMapper> InputComponent;
    platform::Handle<kit::PlayerMotor> walkerComponent;
    platform::Handle<FPSPlayer> FPSPlayerComponent;
    platform::Handle<kit::WeaponSway> GunSwayComponent;
    platform::Handle<kit::MouseLook> SmoothMouseLookComponent;
    platform::Handle<kit::PlayerCameraRig> CameraControlComponent;
    float modelStandScale = 1.4F;
    float modelCrouchScale = 1.1F;
    float modelScaleAmt = 1.1F;
    /// Scale of the shadow model's parent in third-person view.
    float tpMeshScale = 0.95F;
    float modelPitch = -7.0F;
    float modelPitchRun = -20.0F;
    float modelPitchAmt = 0.0F;
    float modelForward = -0.35F;
    float modelForwardCrouch = -0.3F;
    float modelForwardSwimming = -0.65F;
    float modelForwardAmt = 0.0F;
    float modelRightAmt = 0.0F;
    /// Model drop below the player's origin (first person, third person).
    float modelUpFP = 1.8F;
    float modelUp = 1.8F;
    float modelUpCrouchFP = 1.1F;
    float modelUpCrouch = 1.1F;
    float modelUpRun = 1.1F;
    float modelUpAmt = 0.0F;
    float verticalPos = 0.0F;
    float tempPosX = 0.0F;
    float tempPosZ = 0.0F;
    float walkAnimSpeed = 1.27F;
    float crouchWalkAnimSpeed = 0.84F;
    float sprintAnimSpeed = 2.0F;
    float speedMax = 0.0F;
    float speedAmt = 0.0F;
    float strafeAngle = 40.0F;
    float rotAngleAmt = 40.0F;
    float jumpAngle = 30.0F;
    float crouchAngle = 5.0F;
    float idleAngle = -35.0F;
    float idleRight = -0.15F;
    float modelRightMod = 0.0F;
    float crouchRight = -0.12F;
    platform::Vec3 tempBodyAngles{0.0F};
    platform::Vec3 tempBodyPosition{0.0F};
    platform::Vec3 tempSmoothedPos{0.0F};
    float smoothedTurnAmt = 0.0F;
    platform::Handle<platform::Transform> myTransform;
    platform::Vec3 myScale{0.0F};
    /// The shadow-only model, and the visible first-person model.
    platform::Handle<platform::MeshRenderer> shadowSkinnedMesh;
    /// Accessories shown only in third-person view.
    platform::Handle<platform::GameObject> accMesh;
    /// Local position of the shadow model's parent per view.
    platform::Vec3 tpMeshPos{0.0F};
    platform::Vec3 fpShadowMeshPos{0.0F};
    platform::Handle<platform::MeshRenderer> fpSkinnedMesh;
    bool meshState1 = false;
    bool meshState2 = false;
    platform::Vec3 dampvel{0.0F};
    float slerpSpeed = 14.0F;
    float slerpSpeedAmt = 0.0F;
    float camModeSwitchedTime = 0.0F;
    float smoothTime = 0.01F;
    float speedUpTime = 30.0F;
    bool jumping = false;

    void start() override;
    void update() override;

    platform::Routine jumpFlag();

    static void reflect(platform::TypeBuilder<VisibleBody>& t);

private:
    struct ViewValues;
    void stepThirdPerson(float dt);
    void stepFirstPerson(float dt);
    void stepMovement(float dt, const ViewValues& view);
    void crossFadeBoth(const char* clip, float fade, float speed);
    void crossFadeWalk(const char* clip, float speed);
    void setFlag(const char* name, bool value);
    void clearMoveFlags();
    void checkJump();
    bool dead() const;
};

} // namespace game
