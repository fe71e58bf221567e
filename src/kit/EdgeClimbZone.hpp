#pragma once
// A climbable edge: a trigger volume in front of a ledge (often off until an arming zone of the
// level switches its collider on). While the player's capsule is inside it and the player walks
// forward, the player climbs: it rises at `climbSpeed` with the weapon lowered until its capsule
// leaves the top of the volume, and its forward walk then carries it onto the ledge.

#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class Collider;
} // namespace platform

namespace kit {

class PlayerMotor;

class EdgeClimbZone final : public platform::Behaviour {
public:
    /// Speed of the climb (m/s).
    float climbSpeed = 2.5F;
    /// Forward input needed to climb.
    float minForwardInput = 0.1F;

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onDisable() override;
    /// The climb is given as the body's vertical speed after the frame's physics, so the motor's
    /// next step sees the body thrown upwards and leaves the ground whatever the order of the two.
    void update() override;

    /// The player climbs this edge now.
    bool climbing() const { return mClimbing; }

    static void reflect(platform::TypeBuilder<EdgeClimbZone>& t);
    std::string validate() const;

private:
    void stopClimbing();

    platform::Handle<platform::Collider> mCapsule;
    platform::Handle<PlayerMotor> mMotor;
    bool mClimbing = false;
};

} // namespace kit
