/*
 * Turns look input and weapon recoil into a yaw for the player's body and a pitch for this object.
 * Each update reads the input, adds a share of the recoil, clamps the pitch, splits the yaw
 * between body and orbit, and ends in apply, which writes the transforms. The view's yaw is
 * mBodyYaw plus mOrbitYaw, and rotationX publishes that sum. start must find the body and its
 * components before the first update; OnTeleport and setView overwrite the angles outside that
 * flow.
 */
#include "kit/MouseLook.hpp"

#include "kit/InputMapper.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerMotor.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Turning faster than this counts as turning for the body's idle turn (units of 90°/s).
constexpr float kOrbitReturnRate = 8.0f;

} // namespace

void MouseLook::ReloadSettings() {
    const auto* app = world().system<platform::AppServices>();
    mSettingSensitivity = app != nullptr ? app->settingFloat("/controls/mouseSensitivity", 1.0f) : 1.0f;
    // A negative or non-finite setting falls back to 1, while 0 is accepted and stops the look
    // input from turning the view.
    if (!std::isfinite(mSettingSensitivity) || mSettingSensitivity < 0.0f) {
        mSettingSensitivity = 1.0f;
    }
    mSettingInvert = app != nullptr && app->settingBool("/controls/invertY", false);
}

void MouseLook::start() {
    if (!playerBody) {
        playerBody = transform().parent();
    }
    const platform::Transform* body = playerBody.get();
    const platform::GameObject* bodyObject = body != nullptr ? &body->gameObject() : &gameObject();
    mInput = bodyObject->getInParent<InputMapper>();
    mMotor = bodyObject->getInParent<PlayerMotor>();
    mRig = gameObject().getInChildren<PlayerCameraRig>(true);
    ReloadSettings();
    // Comes last because it ends in apply, which reads the body and motor handles found above.
    OnTeleport();
}

void MouseLook::OnTeleport() {
    if (const platform::Transform* body = playerBody.get()) {
        mBodyYaw = body->eulerAngles().y;
    }
    // Pitch is up positive while the Euler x angle is down positive, hence the sign. An x of 350
    // gives -350, which deltaAngle brings to 10 degrees up; without that step the clamp would pin
    // the view at minimumY.
    float pitch = -transform().localEulerAngles().x;
    pitch = platform::deltaAngle(0.0f, pitch);
    rotationY = std::clamp(pitch, minimumY, maximumY);
    mOrbitYaw = 0.0f;
    rotationX = mBodyYaw;
    apply();
}

// Drops any orbit, so the body itself faces the yaw. Recoil still waiting in the accumulators is
// kept and goes on climbing from the new pitch.
void MouseLook::setView(float yaw, float pitch) {
    mBodyYaw = platform::wrapAngle(yaw);
    mOrbitYaw = 0.0f;
    rotationY = std::clamp(pitch, minimumY, maximumY);
    rotationX = mBodyYaw;
    apply();
}

void MouseLook::apply() {
    // When the body is this very transform the yaw write is skipped, as the local rotation set
    // below would overwrite it.
    if (platform::Transform* body = playerBody.get(); body != nullptr && body != &transform()) {
        const platform::Quat yaw = platform::fromEuler(0.0f, mBodyYaw, 0.0f);
        if (body->rotation() != yaw) {
            body->setRotation(yaw);
        }
    }
    const PlayerMotor* motor = mMotor.get();
    const float roll = motor != nullptr ? -motor->leanAmt * leanRoll : 0.0f;
    transform().setLocalRotation(platform::fromEuler(-rotationY, mOrbitYaw, roll));
}

void MouseLook::update() {
    const platform::Clock& clock = world().clock();
    if (clock.timeScale() <= 0.0f) {
        mWasPaused = true;
        // Update returns early while paused, so a turn rate left from the last running frame would
        // otherwise persist.
        horizontalTurnRate = 0.0f;
        return;
    }
    if (mWasPaused) {
        // Back from a pause: the settings may have changed in the menu.
        mWasPaused = false;
        ReloadSettings();
    }
    const float dt = clock.unscaledDeltaTime();
    float dx = 0.0f;
    float dy = 0.0f;
    if (InputMapper* in = mInput.get()) {
        // Makes sure the flags belong to this frame even if the mapper's own update has not run
        // yet.
        in->refresh();
        const float scale = sensitivity * mSettingSensitivity * sensitivityMultiplier;
        // lookX is already a turn for this frame, but the stick is a rate and needs dt: full
        // deflection at 160 degrees per second over 1/60 s adds about 2.7 degrees before scaling.
        // dt is unscaled, so slow motion does not slow the stick.
        dx = (in->lookX + in->lookStickX * stickYawSpeed * dt) * scale;
        dy = (in->lookY + in->lookStickY * stickPitchSpeed * dt) * scale;
        // The two flags cancel out: looking is inverted when exactly one is set. Recoil is added
        // later, so inversion does not affect it.
        if (invertY != mSettingInvert) {
            dy = -dy;
        }
    }
    // Recoil climbs the view over a few frames; what is applied leaves the accumulators.
    const float part = 1.0f - std::exp(-recoilApplyRate * clock.deltaTime());
    // The exponential share makes the climb independent of frame rate. At a rate of 12 and a 1/60
    // s frame it is about 0.18, so a recoil of 5 degrees climbs 0.9 now and leaves 4.1.
    const float climbY = recoilY * part;
    const float climbX = recoilX * part;
    recoilY -= climbY;
    recoilX -= climbX;
    dy += climbY;
    dx += climbX;

    rotationY = std::clamp(rotationY + dy, minimumY, maximumY);

    const float previousYaw = mBodyYaw;
    const PlayerCameraRig* rig = mRig.get();
    const PlayerMotor* motor = mMotor.get();
    const bool thirdPerson = rig != nullptr && rig->thirdPerson;
    const bool still =
        motor == nullptr || (!motor->moving && std::abs(motor->inputX) < 0.1f && std::abs(motor->inputY) < 0.1f);
    if (thirdPerson && still) {
        // Standing still in third person the camera orbits; the body turns once the player moves.
        mOrbitYaw = platform::deltaAngle(0.0f, mOrbitYaw + dx);
    } else {
        mBodyYaw = platform::wrapAngle(mBodyYaw + dx);
        if (mOrbitYaw != 0.0f) {
            // Moves orbit into the body at equal amounts, so the view keeps its direction while
            // the body catches up. In a 1/60 s frame an orbit of 90 gives 12 degrees to the body
            // and keeps 78. The cap of 1 stops frames longer than 1/8 s from overshooting.
            const float back = mOrbitYaw * std::min(1.0f, kOrbitReturnRate * clock.deltaTime());
            mOrbitYaw -= back;
            mBodyYaw = platform::wrapAngle(mBodyYaw + back);
            if (std::abs(mOrbitYaw) < 0.01f) {
                mOrbitYaw = 0.0f;
            }
        }
    }
    idleRotation = thirdPerson && mOrbitYaw != 0.0f;
    rotationX = platform::wrapAngle(mBodyYaw + mOrbitYaw);
    const float turned = platform::deltaAngle(previousYaw, mBodyYaw);
    // Measures the body's yaw, not the orbit: 3 degrees in 1/60 s is 180 degrees per second, a
    // rate of 2.
    horizontalTurnRate = clock.deltaTime() > 0.0f ? turned / (90.0f * clock.deltaTime()) : 0.0f;
    apply();
}

void MouseLook::reflect(platform::TypeBuilder<MouseLook>& t) {
    t.field("sensitivity", &MouseLook::sensitivity)
        .field("invertY", &MouseLook::invertY)
        .field("stickYawSpeed", &MouseLook::stickYawSpeed)
        .field("stickPitchSpeed", &MouseLook::stickPitchSpeed)
        .field("minimumY", &MouseLook::minimumY)
        .field("maximumY", &MouseLook::maximumY)
        .field("recoilApplyRate", &MouseLook::recoilApplyRate)
        .field("leanRoll", &MouseLook::leanRoll)
        .field("playerBody", &MouseLook::playerBody)
        .field("dzAiming", &MouseLook::dzAiming)
        .field("rotationY", &MouseLook::rotationY)
        .field("rotationX", &MouseLook::rotationX);
    t.message("OnTeleport", &MouseLook::OnTeleport);
    t.operation("ReloadSettings", &MouseLook::ReloadSettings);
}

} // namespace kit
