#pragma once
// The main camera's rig: names the player object, the weapon-rig object and the player's hub,
// switches between first- and third-person view, keeps the third-person camera out of walls and
// sets the field of view from the settings.
//
// In third-person view the camera sits behind and above the eyes at zoomDistance + currentDistance
// metres: zoomDistance is the distance the view asks for and currentDistance the smoothed
// correction (0 when the way is clear, down to -zoomDistance when a wall pulls the camera in, and
// easing a view switch). In first-person view both are 0.
//
// The rig writes the camera's local position and rotation every frame, so the camera's own clips
// (an Animation beside the rig: the dips and rolls of a weapon switch, a reload or a melee swing)
// do not move the camera themselves (their Animation has posesObject off): the rig adds the clip's
// position to its placement and turns the camera by the clip's rotation. Keys of 0 are the rest
// pose, so the camera sits where the rig puts it whenever no clip plays.
//
// A view kick (a shot's recoil, a blow the player takes) turns the camera at once on top of that
// placement and eases back to nothing on its own, so a burst of fire shakes the view and the view
// settles where the player aims.

#include "platform/core/Math.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <vector>

namespace platform {
class Animation;
template <typename T>
class TypeBuilder;
class Camera;
class GameObject;
class Transform;
} // namespace platform

namespace kit {

class PlayerLink;

class PlayerCameraRig : public platform::Behaviour {
public:
    /// The player object and the weapon-rig object (found by tag "Player" and below the camera
    /// when not set).
    platform::Handle<platform::GameObject> playerObj;
    platform::Handle<platform::GameObject> weaponObj;

    bool thirdPerson = false;
    /// Distance asked for in third person (m).
    float thirdPersonDistance = 2.6f;
    /// Height above the eyes and sideways shoulder offset of the third-person camera (m).
    float thirdPersonHeight = 0.35f;
    float shoulderOffset = 0.45f;
    /// Radius the camera keeps from walls (m).
    float cameraRadius = 0.2f;
    /// What pulls the camera in.
    platform::LayerMask obstacleMask{~((1u << 11) | (1u << 18) | (1u << 20))};
    float zoomDistance = 0.0f;
    float currentDistance = 0.0f;
    /// Seconds the camera takes to move out again once a wall is gone (pulling in is at once).
    float distanceSmoothTime = 0.25f;
    /// True while the camera moves between the two views.
    bool rotating = false;
    /// Smoothing time of things that follow the player's body (the body model).
    float followSmoothTime = 0.05f;
    /// Time of the last switch between the views.
    float camModeSwitchedTime = -10.0f;
    /// Shows the renderers of the motor's visible body in third person and leaves only their
    /// shadow in first person (for a plain body model; a body component that manages its own
    /// models leaves this off).
    bool manageBodyRenderers = false;
    /// Vertical field of view (the setting "/video/fieldOfView").
    float fieldOfView = 65.0f;
    /// How fast a view kick eases out: the share of it left after a second is e^-kickRecovery
    /// (12: a tenth is left after 0.2 s).
    float kickRecovery = 12.0f;

    /// The player's hub, or null.
    PlayerLink* playerLink() const;
    platform::Camera* camera() const;

    /// Switches to the other view.
    void ToggleView();
    void setThirdPerson(bool on);
    /// Reads the field of view from the settings again.
    void ReloadSettings();
    /// Jolts the camera by up to `strength` metres, dying away over `seconds` (a nearby blast).
    /// A weaker shake while a stronger one runs leaves the stronger.
    void shake(float strength, float seconds);
    /// The jolt left now, metres.
    float shaking() const;
    /// Turns the view by `turn` (in the camera's own axes) at once, on top of any kick still
    /// easing out. The camera takes it in this very frame.
    void kickView(const platform::Quat& turn);
    /// The kick the view carries now: the turn from where the rig places the camera.
    platform::Quat viewKick() const { return mKick; }
    /// Degrees the kick carries now.
    float kickDegrees() const;

    void start() override;
    void lateUpdate() override;

    static void reflect(platform::TypeBuilder<PlayerCameraRig>& t);

private:
    void findReferences();
    void place(float dt);
    float clockSince(float time) const;
    void showBody();

    platform::Handle<PlayerLink> mPlayerLink;
    platform::Handle<platform::Camera> mCamera;
    platform::Handle<platform::Animation> mClips;
    float mDistanceVelocity = 0.0f;
    float mShakeStrength = 0.0f;
    float mShakeTime = 0.0f;
    float mShakeLeft = 0.0f;
    platform::Quat mKick{1.0f, 0.0f, 0.0f, 0.0f};
    /// The rotation the rig gave the camera last, before the kick.
    platform::Quat mPlaced{1.0f, 0.0f, 0.0f, 0.0f};
    bool mWasPaused = false;
    bool mFound = false;
    mutable std::vector<platform::RaycastHit> mHits;
};

/// Turns the main camera from its local rotation toward `target` by the share `t` (a spherical
/// blend): through `rig` as a view kick that eases out again, or, without a rig, for good.
void kickViewToward(platform::Transform& camera, PlayerCameraRig* rig, const platform::Quat& target, float t);

} // namespace kit
