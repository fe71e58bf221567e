#pragma once
// The view's rotation, on the camera's parent: yaw turns the player object, pitch turns this
// object, clamped to ±89°. Mouse and touch drags turn by degrees, a look stick turns at a rate.
// Sensitivity and inverted looking come from the settings; weapons feed the recoil accumulators,
// which climb the view and then decay.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
template <typename T>
class TypeBuilder;
class Transform;
} // namespace platform

namespace kit {

class InputMapper;
class PlayerMotor;
class PlayerCameraRig;

class MouseLook : public platform::Behaviour {
public:
    /// Degrees per unit of look input; the setting "/controls/mouseSensitivity" multiplies it.
    float sensitivity = 1.0f;
    /// Set by the zoom while aiming down the sights (scales the turning).
    float sensitivityMultiplier = 1.0f;
    /// The setting "/controls/invertY".
    bool invertY = false;
    /// Degrees per second at full look-stick deflection.
    float stickYawSpeed = 160.0f;
    float stickPitchSpeed = 110.0f;
    float minimumY = -89.0f;
    float maximumY = 89.0f;

    /// The reticle follows the weapon (dead-zone aiming).
    bool dzAiming = false;
    /// View climb still to apply, degrees (vertical up, horizontal right). Weapons add to them;
    /// each frame part of it turns the view and the rest decays.
    float recoilY = 0.0f;
    float recoilX = 0.0f;
    /// How quickly the recoil is applied (per second).
    float recoilApplyRate = 12.0f;
    /// Degrees the view rolls at a full lean.
    float leanRoll = 10.0f;

    /// Vertical look in degrees (up positive, below -70 is looking steeply down).
    float rotationY = 0.0f;
    /// Yaw of the view in degrees.
    float rotationX = 0.0f;
    /// How fast the view turns, in units of 90° a second (right positive).
    float horizontalTurnRate = 0.0f;
    /// In third-person view with the player standing still the view orbits the player without
    /// turning the body.
    bool idleRotation = false;

    /// The player object whose yaw turns (the parent when not set).
    platform::Handle<platform::Transform> playerBody;

    /// Takes the yaw and pitch from the transforms again (after a teleport).
    void OnTeleport();
    /// Reads sensitivity and inverted looking from the settings again.
    void ReloadSettings();
    /// Sets the view at once (yaw in degrees about up, pitch up positive).
    void setView(float yaw, float pitch);

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<MouseLook>& t);

private:
    void apply();

    platform::Handle<InputMapper> mInput;
    platform::Handle<PlayerMotor> mMotor;
    platform::Handle<PlayerCameraRig> mRig;
    /// The sensitivity setting.
    float mSettingSensitivity = 1.0f;
    bool mSettingInvert = false;
    float mBodyYaw = 0.0f;
    /// Yaw of the view relative to the body (idle orbit in third person).
    float mOrbitYaw = 0.0f;
    bool mWasPaused = false;
};

} // namespace kit
