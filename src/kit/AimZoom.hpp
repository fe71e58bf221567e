#pragma once
// Aiming down the sights: the zoom mode the hub's zoom state follows, the shared reload flag, and
// the weapon's place in front of the camera (its unzoomed, zoomed and sprint positions, lowered
// for climbing, pulled back while a pull is held) and the field of view while zoomed. Lives on
// the player object.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class Camera;
class GameObject;
class Transform;
} // namespace platform

namespace kit {

class InputMapper;
class MouseLook;
class PlayerCameraRig;
class PlayerLink;
class PlayerMotor;
class WeaponInventory;
class WeaponLink;

/// The tap-versus-hold threshold of the zoom button for a zoom mode: 0 holds to zoom (0 s), 1
/// toggles on each tap (999 s), 2 toggles on a tap and zooms only while held once held longer
/// than 0.4 s. Other modes keep `current`.
float zoomDelayForMode(int zoomMode, float current);

/// The zoom button's state: a press toggles the zoom when it comes within `zoomDelay` of the last
/// release, a release ends it when the press lasted longer than `zoomDelay`. The hub keeps one and
/// steps it each frame.
struct ZoomLatch {
    bool zoomed = false;
    float zoomStart = -2.0F;
    float zoomEnd = 0.0F;
    bool startState = false;
    bool endState = false;

    /// `held`: the button is down and zooming is allowed this frame. Times in seconds.
    void step(bool held, float now, float zoomDelay, float timeScale);
};

class AimZoom : public platform::Behaviour {
public:
    /// 0 hold to zoom, 1 tap toggles, 2 tap toggles and a long hold zooms only while held.
    int zoomMode = 0;
    /// A reload is in progress (the weapons' shared flag).
    bool reloading = false;
    /// Lowers the weapon while the motor hides it for climbing (weapons write −0.4 or −1.4).
    float climbOffset = 0.0F;
    /// Smoothed sideways movement scaled by the weapon's strafe setting (the weapon rolls by it).
    float sideSway = 0.0F;
    /// The damped horizontal bob of the weapon (the weapon rolls by it); written by the WeaponSway.
    float horizontalBobDamped = 0.0F;
    /// The camera whose field of view zooms and the rig object moved in front of it; found from
    /// the WeaponInventory when not set.
    platform::Handle<platform::GameObject> cameraObj;
    platform::Handle<platform::Transform> weaponRig;
    /// Field of view when not zoomed, without a PlayerCameraRig on the camera (whose field of view
    /// is used otherwise); the "/video/fieldOfView" setting when there is one.
    float defaultFov = 65.0F;
    /// How fast the weapon moves to its place and the view to its field of view (per second).
    float positionSpeed = 10.0F;
    float fovSpeed = 8.0F;
    /// Metres of drop per unit of climb offset.
    float climbDrop = 0.25F;
    float strafeSmoothSpeed = 6.0F;

    void start() override;
    void update() override;

    /// The rig's offset from its rest place this frame.
    platform::Vec3 weaponOffset() const { return mOffset; }
    bool zoomed() const;

    static void reflect(platform::TypeBuilder<AimZoom>& t);
    std::string validate() const;

private:
    void findLinks();
    platform::Vec3 targetOffset(const WeaponLink& w, bool zoomed, bool sprinting) const;

    platform::Handle<platform::Camera> mCamera;
    platform::Handle<PlayerCameraRig> mCameraRig;
    platform::Handle<MouseLook> mMouseLook;
    platform::Handle<WeaponInventory> mInventory;
    platform::Handle<InputMapper> mInput;
    platform::Handle<PlayerMotor> mMotor;
    platform::Handle<PlayerLink> mPlayer;
    platform::Vec3 mRest{0.0F};
    platform::Vec3 mOffset{0.0F};
    float mStrafe = 0.0F;
    bool mRigPlacedBySway = false;
};

} // namespace kit
