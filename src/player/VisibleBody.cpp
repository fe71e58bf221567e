/*
 * Places and poses the body once a frame from the state of the motor, the input and the camera
 * rig. update() picks the step for the current view, which places the model and then hands over to
 * stepMovement() to choose clips and flags. The two halves talk through eased members such as
 * modelUpAmt and rotAngleAmt: stepMovement() runs last, so what it writes is applied on the next
 * frame. The component handles are looked up once in start(), and the code copes with a missing
 * one by using a neutral value; without a player transform the body simply stays put.
 */
#include "player/VisibleBody.hpp"

#include "player/FPSPlayer.hpp"

#include "kit/InputMapper.hpp"
#include "kit/MouseLook.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponSway.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

/// The values that differ between the two views.
struct VisibleBody::ViewValues {
    // Both steps fill this struct by position, so a field added or moved here must be matched in
    // the two lists passed to stepMovement().
    float standingDrop;
    float crouchedDrop;
    float sprintPitch;
    // The two pitch rates are steps per frame at normal time scale. Going from a walking pitch of
    // -7 to a sprinting one of -20 at a rate of 2 covers 13 in 7 frames.
    float sprintPitchRate;
    float walkPitchRate;
    float idleYawStep;
    bool firstPerson;
};

namespace {

// Covers a fraction of the remaining distance, so the approach slows down near the target. With a
// rate of 7 and dt 0.02 the factor is 0.14, and a value going from 0 to -0.35 gets to -0.049 in
// the first frame. The clamp makes a long frame land on the target: dt 0.2 would give 1.4 and
// overshoot.
float blend(float current, float target, float factor) {
    return current + (target - current) * std::clamp(factor, 0.0F, 1.0F);
}

platform::Animation* animationOf(const platform::Handle<platform::Animation>& handle) {
    return handle.get();
}

} // namespace

// Follows a chain of references: tagged camera to rig, rig to player and weapon objects, weapon
// object to sway, sway to the mouse look. A break in the chain leaves the later handles as they
// were, so values set through reflection can stand in for them.
void VisibleBody::start() {
    platform::World& w = world();
    platform::GameObject* camera = w.findWithTag("MainCamera");
    CameraControlComponent = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    // The rig's player wins over one set beforehand. Only if neither exists is the player taken
    // from the motor above this object.
    if (rig != nullptr && rig->playerObj) {
        playerObj = rig->playerObj;
    }
    if (!playerObj) {
        if (auto* motor = gameObject().getInParent<kit::PlayerMotor>()) {
            playerObj = &motor->gameObject();
        }
    }
    if (platform::GameObject* player = playerObj.get()) {
        playerTransform = &player->transform();
        InputComponent = player->get<kit::InputMapper>();
        FPSPlayerComponent = player->get<FPSPlayer>();
        walkerComponent = player->get<kit::PlayerMotor>();
    }
    if (rig != nullptr) {
        weaponObj = rig->weaponObj;
    }
    if (platform::GameObject* weapons = weaponObj.get()) {
        GunSwayComponent = weapons->get<kit::WeaponSway>();
    }
    if (const kit::WeaponSway* sway = GunSwayComponent.get()) {
        if (platform::GameObject* swayCamera = sway->cameraObj.get()) {
            SmoothMouseLookComponent = swayCamera->get<kit::MouseLook>();
        }
    }
    if (platform::GameObject* holder = objectWithAnims.get()) {
        AnimationComponent = holder->get<platform::Animation>();
    }
    // The clips are cross-faded again on each frame a pose lasts, so they have to loop for as long
    // as it is held.
    for (platform::Animation* a : {AnimationComponent.get(), AnimationComponentShadow.get()}) {
        if (a != nullptr) {
            a->wrapMode = platform::WrapMode::loop;
        }
    }
    myTransform = &transform();
    if (const platform::Transform* player = playerTransform.get()) {
        verticalPos = player->position().y - modelUpAmt;
        tempPosX = player->position().x;
        tempPosZ = player->position().z;
    }
    // With both flags down, the first step of either view runs its mesh setup, whatever the flags
    // held before.
    meshState1 = false;
    meshState2 = false;
    // The view steps only switch this renderer on and off, so its object has to be active for the
    // first-person model to show.
    if (platform::MeshRenderer* fp = fpSkinnedMesh.get()) {
        fp->gameObject().setActive(true);
    }
}

// Without a player component the body counts as alive, so it goes on being animated.
bool VisibleBody::dead() const {
    const FPSPlayer* player = FPSPlayerComponent.get();
    return player != nullptr && !player->alive();
}

void VisibleBody::setFlag(const char* name, bool value) {
    platform::GameObject* holder = Animatorcomponent.get();
    if (holder == nullptr) {
        return;
    }
    // The animator is looked up on each call, so the model below the holder can be swapped while
    // playing. A flag the animator doesn't know is passed over, which lets a controller support
    // only some of them.
    if (auto* animator = holder->getInChildren<platform::Animator>(true);
        animator != nullptr && animator->hasParameter(name)) {
        animator->setBool(name, value);
    }
}

// "jump" is left out on purpose of timing: jumpFlag() raises and lowers it, and the airborne
// branch calls this method on each frame, which would cut the jump short.
void VisibleBody::clearMoveFlags() {
    setFlag("slide", false);
    setFlag("RightSide", false);
    setFlag("LeftSide", false);
    setFlag("back", false);
}

// Speed is set on the clip's state before the fade, so the clip comes in at the right pace.
// Callers pass a negative speed to use the same clip for moving backwards.
void VisibleBody::crossFadeBoth(const char* clip, float fade, float speed) {
    for (platform::Animation* a : {animationOf(AnimationComponent), animationOf(AnimationComponentShadow)}) {
        if (a == nullptr) {
            continue;
        }
        if (platform::AnimationState* state = a->state(clip)) {
            state->speed = speed;
        }
        a->crossFade(clip, fade);
    }
}

// Unlike crossFadeBoth(), this ties the shadow player to the main one, so that the strides of the
// two models match. The position is passed as a fraction of the clip, not in seconds, so it fits
// even if the two clips differ in length.
void VisibleBody::crossFadeWalk(const char* clip, float speed) {
    platform::Animation* main = AnimationComponent.get();
    platform::Animation* shadow = AnimationComponentShadow.get();
    float normalized = 0.0F;
    if (main != nullptr) {
        if (platform::AnimationState* state = main->state(clip)) {
            state->speed = speed;
            normalized = state->normalizedTime();
        }
        main->crossFade(clip, 0.25F);
    }
    if (shadow != nullptr) {
        if (platform::AnimationState* state = shadow->state(clip)) {
            state->speed = speed;
            state->setNormalizedTime(normalized);
        }
        shadow->crossFade(clip, 0.25F);
    }
}

// The flag is up for 0.5 s, while `jumping` stays true for another second. A new press is
// therefore ignored until 1.5 s after the one that started the routine.
platform::Routine VisibleBody::jumpFlag() {
    setFlag("jump", true);
    co_await platform::seconds(0.5F);
    setFlag("jump", false);
    co_await platform::seconds(1.0F);
    jumping = false;
}

// Goes by the key press, not by whether the motor has left the ground. `jumping` is set before the
// routine starts, so a second press cannot start another one while it runs.
void VisibleBody::checkJump() {
    const kit::InputMapper* input = InputComponent.get();
    if (input != nullptr && input->jumpPress && !jumping) {
        jumping = true;
        startRoutine("jumpFlag", jumpFlag());
    }
}

void VisibleBody::update() {
    const platform::Clock& clock = world().clock();
    const float dt = clock.smoothDeltaTime();
    // Nothing moves while the game is paused. This is also the only check of playerTransform: both
    // view steps dereference it without testing, so they must be called from behind this guard.
    if (clock.timeScale() <= 0.0F || dt <= 0.0F || !playerTransform) {
        return;
    }
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    if (rig != nullptr) {
        camModeSwitchedTime = rig->camModeSwitchedTime;
    }
    // Without a rig the body is handled as in first person.
    if (rig != nullptr && rig->thirdPerson) {
        stepThirdPerson(dt);
    } else {
        stepFirstPerson(dt);
    }
}

void VisibleBody::stepThirdPerson(float dt) {
    const platform::Transform& player = *playerTransform.get();
    platform::Transform& self = transform();
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    const kit::PlayerMotor* walker = walkerComponent.get();
    // modelUpAmt is how far the model hangs below the player's position. It holds the value
    // stepMovement() left on the previous frame, so a change of pose shows one frame later.
    const platform::Vec3 lowered = player.position() - platform::Vec3{0.0F, modelUpAmt, 0.0F};
    // meshState2 means the third-person setup is in place and meshState1 the first-person one.
    // Each setup raises its own flag and lowers the other, so the block runs once per change of
    // view rather than on each frame.
    if (!meshState2) {
        // The renderer that only casts a shadow in first person is the visible body here, while
        // the first-person model is switched off.
        if (platform::MeshRenderer* shadow = shadowSkinnedMesh.get()) {
            shadow->setShadowMode(platform::ShadowMode::on);
            if (platform::Transform* parent = shadow->transform().parent()) {
                parent->setLocalPosition(tpMeshPos);
                parent->setLocalScale(platform::Vec3{tpMeshScale});
            }
        }
        if (platform::MeshRenderer* fp = fpSkinnedMesh.get()) {
            fp->setEnabled(false);
        }
        if (platform::GameObject* acc = accMesh.get()) {
            acc->setActive(true);
        }
        // The smoothing starts at the player's current place, so the body doesn't glide in from
        // where it was last left.
        tempBodyPosition = lowered;
        meshState1 = false;
        meshState2 = true;
    }
    const float follow = rig != nullptr ? rig->followSmoothTime : 0.05F;
    // dampvel carries the speed of the smoothing from one frame to the next and is shared by both
    // views, as is tempBodyPosition.
    tempBodyPosition =
        platform::smoothDamp(tempBodyPosition, lowered, dampvel, follow, std::numeric_limits<float>::infinity(), dt);
    self.setPosition(tempBodyPosition);
    float turnSpeed = slerpSpeed;
    // Until smoothTime has passed since the change of view, the body turns at slerpSpeed. After
    // that the rate climbs towards 64 by speedUpTime a second: with the defaults, from 0 at 30 a
    // second, it takes about 2.1 s. Nothing here sets slerpSpeedAmt back, so a later visit to this
    // view goes on from the rate reached before.
    if (world().clock().time() >= camModeSwitchedTime + smoothTime) {
        slerpSpeedAmt = platform::moveTowards(slerpSpeedAmt, 64.0F, dt * speedUpTime);
        turnSpeed = slerpSpeedAmt;
    }
    // Only the player's yaw is used, so the body stays upright if the player object tilts.
    // rotAngleAmt adds the turn of the hips chosen by stepMovement().
    const float yaw = platform::eulerAngles(player.rotation()).y;
    self.setRotation(
        platform::slerp(self.rotation(), platform::fromEuler(0.0F, yaw + rotAngleAmt, 0.0F), dt * turnSpeed));
    self.setLocalScale(platform::Vec3{modelStandScale});
    checkJump();
    // A dead or prone player keeps the offsets, clips and flags of the last movement step, but the
    // body is still placed and turned above.
    if (dead() || (walker != nullptr && walker->prone)) {
        return;
    }
    stepMovement(dt, ViewValues{modelUp, modelUpCrouch, modelPitch, 6.0F, 2.0F, 4.0F, false});
}

void VisibleBody::stepFirstPerson(float dt) {
    const platform::Transform& player = *playerTransform.get();
    platform::Transform& self = transform();
    const kit::PlayerMotor* walker = walkerComponent.get();
    const platform::Vec3 lowered = player.position() - platform::Vec3{0.0F, modelUpAmt, 0.0F};
    if (!meshState1) {
        if (platform::MeshRenderer* shadow = shadowSkinnedMesh.get()) {
            // The full model stays in the scene for its shadow alone, and the first-person model
            // takes over what the camera sees.
            shadow->setShadowMode(platform::ShadowMode::shadowsOnly);
            if (platform::Transform* parent = shadow->transform().parent()) {
                parent->setLocalScale(platform::Vec3{1.0F});
                parent->setLocalPosition(fpShadowMeshPos);
            }
        }
        if (platform::MeshRenderer* fp = fpSkinnedMesh.get()) {
            fp->setEnabled(true);
        }
        if (platform::GameObject* acc = accMesh.get()) {
            acc->setActive(false);
        }
        verticalPos = player.position().y - modelUpAmt;
        tempPosX = player.position().x;
        tempPosZ = player.position().z;
        meshState1 = true;
        meshState2 = false;
    }
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    const float follow = rig != nullptr ? rig->followSmoothTime : 0.05F;
    tempBodyPosition =
        platform::smoothDamp(tempBodyPosition, lowered, dampvel, follow, std::numeric_limits<float>::infinity(), dt);
    // The forward and sideways offsets are added after the smoothing and are not stored in
    // tempBodyPosition. Stored, they would feed into the next frame's smoothing and pile up. A
    // negative modelForwardAmt, such as -0.35, sets the body behind the player's position.
    self.setPosition(tempBodyPosition + player.forward() * modelForwardAmt + player.right() * modelRightMod);
    const float yaw = platform::eulerAngles(player.rotation()).y;
    self.setRotation(platform::fromEuler(modelPitchAmt, yaw + rotAngleAmt, 0.0F));
    const bool crouched = walker != nullptr && walker->crouched;
    // With the defaults the scale goes between 1.4 and 1.1 at 5 a second, so crouching takes 0.06
    // s. Third person leaves modelScaleAmt alone, and the easing resumes here from its last value.
    modelScaleAmt = platform::moveTowards(modelScaleAmt, crouched ? modelCrouchScale : modelStandScale, 5.0F * dt);
    checkJump();
    self.setLocalScale(platform::Vec3{modelScaleAmt});
    if (dead() || (walker != nullptr && walker->prone)) {
        // Eases the body to 1.75 behind the player's position for as long as the player is dead or
        // prone, and skips the movement step.
        modelForwardAmt = blend(modelForwardAmt, -1.75F, 7.0F * dt);
        return;
    }
    // Undoes the shift made while prone. On the ground stepMovement() doesn't touch
    // modelForwardAmt; apart from this, its airborne branch is what brings the offset back.
    if (walker != nullptr && walker->risingFromProne) {
        modelForwardAmt = blend(modelForwardAmt, crouched ? modelForwardCrouch : modelForward, 7.0F * dt);
    }
    stepMovement(dt, ViewValues{modelUpFP, modelUpCrouchFP, modelPitchRun, 2.0F, 0.4F, 2.0F, true});
}

// Picks one pose in order of priority: in the air or water, moving forward or back, strafing,
// turning on the spot, idle. The branches before idle return once done, so a case added here must
// go in at the right rank. Each one eases the shared offsets towards its own targets, which lets a
// change of pose start from wherever the last one had got to.
void VisibleBody::stepMovement(float dt, const ViewValues& view) {
    const kit::PlayerMotor* walker = walkerComponent.get();
    const kit::InputMapper* input = InputComponent.get();
    const FPSPlayer* player = FPSPlayerComponent.get();
    const float scale = world().clock().timeScale();
    // Without a motor the body counts as standing on dry ground with no forward input.
    const bool grounded = walker == nullptr || walker->grounded;
    const bool inWater = walker != nullptr && (walker->holdingBreath || walker->swimming);
    const bool crouched = walker != nullptr && walker->crouched;
    const bool sprinting = walker != nullptr && walker->sprintActive;
    if (!grounded || inWater) {
        // The turn goes at 220 a second, so from 0 to the default jumpAngle of 30 takes about 0.14
        // s.
        rotAngleAmt = platform::moveTowards(rotAngleAmt, jumpAngle, 220.0F * dt);
        modelRightMod = blend(modelRightMod, 0.0F, 7.0F * dt);
        // Only the first-person view applies modelForwardAmt, so the swimming offset matters there
        // alone; third person eases towards the plain one.
        modelForwardAmt =
            blend(modelForwardAmt, inWater && view.firstPerson ? modelForwardSwimming : modelForward, 7.0F * dt);
        modelUpAmt = platform::moveTowards(modelUpAmt, view.standingDrop, 2.0F * dt);
        crossFadeBoth("jump", 0.2F, 0.3F);
        clearMoveFlags();
        return;
    }
    const float forward = walker != nullptr ? walker->inputY : 0.0F;
    const float side = input != nullptr ? input->moveX : 0.0F;
    // Zooming slows the clips along with the player. Full forward input with half sideways input
    // gives max(1, 0.5) * 0.67 = 0.67, and the walk clip then runs at 1.27 * 0.67, about 0.85.
    speedAmt = player != nullptr && player->zoomed ? 0.67F : 1.0F;
    speedMax = std::max(std::abs(forward), std::abs(side)) * speedAmt;

    // Input of 0.1 or less counts as none, and forward movement takes precedence over sideways. A
    // diagonal therefore plays the walk or run clip and shows its sideways part only through the
    // lean below.
    if (std::abs(forward) > 0.1F) {
        modelRightMod = blend(modelRightMod, 0.0F, 7.0F * dt);
        if (crouched) {
            modelUpAmt = platform::moveTowards(modelUpAmt, view.crouchedDrop, 1.5F * dt);
            modelPitchAmt = platform::moveTowards(modelPitchAmt, modelPitch, 2.0F * scale);
            crossFadeBoth("crouchwalk", 0.3F, forward > 0.0F ? crouchWalkAnimSpeed : -crouchWalkAnimSpeed);
        } else {
            // "slide" is raised for plain walking and running alike, and "back" tells the two
            // directions apart. The crouched branch leaves the flags as they are.
            setFlag("slide", true);
            setFlag("RightSide", false);
            setFlag("LeftSide", false);
            const bool backward = forward < 0.0F;
            setFlag("back", backward);
            const float direction = backward ? -1.0F : 1.0F;
            if (sprinting) {
                modelUpAmt = platform::moveTowards(modelUpRun, view.standingDrop, 2.0F * dt);
                modelPitchAmt = platform::moveTowards(modelPitchAmt, view.sprintPitch, view.sprintPitchRate * scale);
                crossFadeWalk("run", direction * sprintAnimSpeed * speedMax);
            } else {
                modelUpAmt = platform::moveTowards(modelUpAmt, view.standingDrop, 2.0F * dt);
                modelPitchAmt = platform::moveTowards(modelPitchAmt, modelPitch, view.walkPitchRate * scale);
                crossFadeWalk("walk", direction * walkAnimSpeed * speedMax);
            }
        }
        // The body turns towards the diagonal. Forward and right gives +40 with the default
        // strafeAngle, forward and left -40. Going backwards the signs swap, since the legs run
        // the same clip in reverse: back and right gives -40. Swinging from one side to the other
        // covers 80 at 220 a second, about 0.36 s.
        float lean = 0.0F;
        if ((side > 0.1F && forward > 0.0F) || (side < -0.1F && forward < 0.0F)) {
            lean = strafeAngle;
        } else if ((side < -0.1F && forward > 0.0F) || (side > 0.1F && forward < 0.0F)) {
            lean = -strafeAngle;
        }
        rotAngleAmt = platform::moveTowards(rotAngleAmt, lean, 220.0F * dt);
        return;
    }

    // From here on there is no forward movement, so the three poses left share the upright walking
    // pitch.
    modelPitchAmt = platform::moveTowards(modelPitchAmt, modelPitch, view.walkPitchRate * scale);
    if (side > 0.1F || side < -0.1F) {
        const bool right = side > 0.1F;
        modelRightMod = blend(modelRightMod, 0.0F, 7.0F * dt);
        rotAngleAmt = platform::moveTowards(rotAngleAmt, 0.0F, 220.0F * dt);
        setFlag(right ? "RightSide" : "LeftSide", true);
        if (!crouched) {
            crossFadeBoth(right ? "straferight" : "strafeleft", 0.3F, speedMax * (sprinting ? 2.0F : 1.27F));
            modelUpAmt = platform::moveTowards(modelUpAmt, view.standingDrop, 2.0F * dt);
        } else {
            crossFadeBoth(right ? "crouchstraferight" : "crouchstrafeleft", 0.3F, crouchWalkAnimSpeed * speedMax);
            modelUpAmt = platform::moveTowards(modelUpAmt, view.crouchedDrop, 1.5F * dt);
        }
        return;
    }

    const kit::MouseLook* look = SmoothMouseLookComponent.get();
    float turnRate = look != nullptr ? look->horizontalTurnRate : 0.0F;
    // In third person idleRotation on the mouse look cancels the turn rate, so the body settles
    // into idle instead of stepping round.
    if (!view.firstPerson && look != nullptr && look->idleRotation) {
        turnRate = 0.0F;
    }
    // Smoothing keeps a short flick of the mouse from starting the turning steps. With dt 0.02 the
    // factor is 0.2, and a steady rate of -1 gives -0.2, -0.36, then -0.488, passing the limit of
    // 0.4 on the third frame. The value is updated only while the player stands still.
    smoothedTurnAmt = blend(smoothedTurnAmt, turnRate, 10.0F * dt);
    auto dropTowardsPose = [&]() {
        modelUpAmt = crouched ? platform::moveTowards(modelUpAmt, view.crouchedDrop, 1.5F * dt)
                              : platform::moveTowards(modelUpAmt, view.standingDrop, 2.0F * dt);
    };
    // A negative rate is a turn to the right. The feet borrow the strafe clips, at a fixed speed
    // because there is no movement input to scale them by.
    if (smoothedTurnAmt < -0.4F || smoothedTurnAmt > 0.4F) {
        const bool right = smoothedTurnAmt < -0.4F;
        modelRightMod = blend(modelRightMod, idleRight, 7.0F * dt);
        rotAngleAmt = platform::moveTowards(rotAngleAmt, 0.0F, right ? 2.0F : 1.0F);
        setFlag(right ? "RightSide" : "LeftSide", true);
        if (crouched) {
            crossFadeBoth(right ? "crouchstraferight" : "crouchstrafeleft", 0.4F, 0.7F);
        } else {
            crossFadeBoth(right ? "straferight" : "strafeleft", 0.4F, 1.0F);
        }
        dropTowardsPose();
        return;
    }
    if (crouched) {
        modelRightMod = blend(modelRightMod, crouchRight, 7.0F * dt);
        rotAngleAmt = platform::moveTowards(rotAngleAmt, crouchAngle, view.idleYawStep);
        modelUpAmt = platform::moveTowards(modelUpAmt, view.crouchedDrop, 1.5F * dt);
        crossFadeBoth("crouchidle", 0.4F, 1.0F);
    } else {
        modelRightMod = blend(modelRightMod, idleRight, 7.0F * dt);
        rotAngleAmt = platform::moveTowards(rotAngleAmt, idleAngle, view.idleYawStep);
        modelUpAmt = platform::moveTowards(modelUpAmt, view.standingDrop, 2.0F * dt);
        // Standing idle is the pose on the ground that lowers all four movement flags, which ends
        // whatever walking, strafing or turning had raised.
        crossFadeBoth("idle2", 0.4F, 1.0F);
        clearMoveFlags();
    }
}

void VisibleBody::reflect(platform::TypeBuilder<VisibleBody>& t) {
    // The eased values are registered next to the tuning ones. start() resets the two mesh flags
    // but not values such as modelUpAmt or rotAngleAmt, so whatever is set for those through this
    // table is where their easing begins.
    t.field("playerObj", &VisibleBody::playerObj)
        .field("playerTransform", &VisibleBody::playerTransform)
        .field("weaponObj", &VisibleBody::weaponObj)
        .field("objectWithAnims", &VisibleBody::objectWithAnims)
        .field("AnimationComponent", &VisibleBody::AnimationComponent)
        .field("AnimationComponentShadow", &VisibleBody::AnimationComponentShadow)
        .field("Animatorcomponent", &VisibleBody::Animatorcomponent)
        .field("InputComponent", &VisibleBody::InputComponent)
        .field("walkerComponent", &VisibleBody::walkerComponent)
        .field("FPSPlayerComponent", &VisibleBody::FPSPlayerComponent)
        .field("GunSwayComponent", &VisibleBody::GunSwayComponent)
        .field("SmoothMouseLookComponent", &VisibleBody::SmoothMouseLookComponent)
        .field("CameraControlComponent", &VisibleBody::CameraControlComponent)
        .field("modelStandScale", &VisibleBody::modelStandScale)
        .field("modelCrouchScale", &VisibleBody::modelCrouchScale)
        .field("modelScaleAmt", &VisibleBody::modelScaleAmt)
        .field("tpMeshScale", &VisibleBody::tpMeshScale)
        .field("modelPitch", &VisibleBody::modelPitch)
        .field("modelPitchRun", &VisibleBody::modelPitchRun)
        .field("modelPitchAmt", &VisibleBody::modelPitchAmt)
        .field("modelForward", &VisibleBody::modelForward)
        .field("modelForwardCrouch", &VisibleBody::modelForwardCrouch)
        .field("modelForwardSwimming", &VisibleBody::modelForwardSwimming)
        .field("modelForwardAmt", &VisibleBody::modelForwardAmt)
        .field("modelRightAmt", &VisibleBody::modelRightAmt)
        .field("modelUpFP", &VisibleBody::modelUpFP)
        .field("modelUp", &VisibleBody::modelUp)
        .field("modelUpCrouchFP", &VisibleBody::modelUpCrouchFP)
        .field("modelUpCrouch", &VisibleBody::modelUpCrouch)
        .field("modelUpRun", &VisibleBody::modelUpRun)
        .field("modelUpAmt", &VisibleBody::modelUpAmt)
        .field("verticalPos", &VisibleBody::verticalPos)
        .field("tempPosX", &VisibleBody::tempPosX)
        .field("tempPosZ", &VisibleBody::tempPosZ)
        .field("walkAnimSpeed", &VisibleBody::walkAnimSpeed)
        .field("crouchWalkAnimSpeed", &VisibleBody::crouchWalkAnimSpeed)
        .field("sprintAnimSpeed", &VisibleBody::sprintAnimSpeed)
        .field("speedMax", &VisibleBody::speedMax)
        .field("speedAmt", &VisibleBody::speedAmt)
        .field("strafeAngle", &VisibleBody::strafeAngle)
        .field("rotAngleAmt", &VisibleBody::rotAngleAmt)
        .field("jumpAngle", &VisibleBody::jumpAngle)
        .field("crouchAngle", &VisibleBody::crouchAngle)
        .field("idleAngle", &VisibleBody::idleAngle)
        .field("idleRight", &VisibleBody::idleRight)
        .field("modelRightMod", &VisibleBody::modelRightMod)
        .field("crouchRight", &VisibleBody::crouchRight)
        .field("tempBodyAngles", &VisibleBody::tempBodyAngles)
        .field("tempBodyPosition", &VisibleBody::tempBodyPosition)
        .field("tempSmoothedPos", &VisibleBody::tempSmoothedPos)
        .field("smoothedTurnAmt", &VisibleBody::smoothedTurnAmt)
        .field("myTransform", &VisibleBody::myTransform)
        .field("myScale", &VisibleBody::myScale)
        .field("shadowSkinnedMesh", &VisibleBody::shadowSkinnedMesh)
        .field("accMesh", &VisibleBody::accMesh)
        .field("tpMeshPos", &VisibleBody::tpMeshPos)
        .field("fpShadowMeshPos", &VisibleBody::fpShadowMeshPos)
        .field("fpSkinnedMesh", &VisibleBody::fpSkinnedMesh)
        .field("meshState1", &VisibleBody::meshState1)
        .field("meshState2", &VisibleBody::meshState2)
        .field("dampvel", &VisibleBody::dampvel)
        .field("slerpSpeed", &VisibleBody::slerpSpeed)
        .field("slerpSpeedAmt", &VisibleBody::slerpSpeedAmt)
        .field("camModeSwitchedTime", &VisibleBody::camModeSwitchedTime)
        .field("smoothTime", &VisibleBody::smoothTime)
        .field("speedUpTime", &VisibleBody::speedUpTime)
        .field("jumping", &VisibleBody::jumping);
}

} // namespace game
