#pragma once
// The weapon's life in the hand: it lags behind the look (sway), breathes while idle and bobs
// with the player's steps, by the weapon's own sway and bob settings. Lives on the weapon-rig
// object and places it each frame after the AimZoom has chosen the weapon's place.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
} // namespace platform

namespace kit {

class AimZoom;
class InputMapper;
class PlayerMotor;
class WeaponInventory;

class WeaponSway : public platform::Behaviour {
public:
    /// The camera's parent that carries the MouseLook (found above the rig when not set).
    platform::Handle<platform::GameObject> cameraObj;
    /// The player object (its AimZoom, InputMapper and PlayerMotor); found from the rig's player.
    platform::Handle<platform::GameObject> playerObj;
    /// Degrees of sway per degree of look, the most it may reach, and how fast it follows.
    float swayPerDegree = 0.15F;
    float maxSway = 4.0F;
    float swaySpeed = 6.0F;
    /// Idle breathing: degrees at an idle sway setting of 1, cycles per second.
    float idleSwayDegrees = 0.6F;
    float idleSwaySpeed = 0.35F;
    /// Step bob: metres at a bob setting of 1, steps per second walking and sprinting.
    float bobMetres = 0.012F;
    float walkBobSpeed = 1.8F;
    float sprintBobSpeed = 2.6F;
    /// Share of the bob left while zoomed.
    float zoomBobShare = 0.2F;

    void start() override;
    void lateUpdate() override;

    static void reflect(platform::TypeBuilder<WeaponSway>& t);
    std::string validate() const;

private:
    platform::Handle<WeaponInventory> mInventory;
    platform::Handle<AimZoom> mAimZoom;
    platform::Handle<InputMapper> mInput;
    platform::Handle<PlayerMotor> mMotor;
    platform::Vec3 mRestPosition{0.0F};
    platform::Quat mRestRotation{1.0F, 0.0F, 0.0F, 0.0F};
    platform::Vec2 mSway{0.0F};
    float mBobPhase = 0.0F;
    float mBobWeight = 0.0F;
    float mIdlePhase = 0.0F;
};

} // namespace kit
