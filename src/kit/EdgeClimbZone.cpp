/*
 * Lifts a player by overwriting the body's vertical velocity on each update while forward input
 * lasts. The trigger callbacks set and clear the capsule and motor handles together, and update
 * relies on the motor handle alone to know that someone is inside.
 */
#include "kit/EdgeClimbZone.hpp"

#include "kit/PlayerMotor.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"

#include <fmt/format.h>

namespace kit {

void EdgeClimbZone::onTriggerEnter(platform::Collider& other) {
    // Only the capsule climbs: the player's other colliders (lean point, body) come along.
    PlayerMotor* motor = other.gameObject().get<PlayerMotor>();
    if (motor == nullptr || motor->capsule() != &other) {
        return;
    }
    mCapsule = &other;
    mMotor = motor;
}

void EdgeClimbZone::onTriggerExit(platform::Collider& other) {
    if (mCapsule == platform::Handle<platform::Collider>(&other)) {
        stopClimbing();
        mCapsule = nullptr;
        mMotor = nullptr;
    }
}

void EdgeClimbZone::onDisable() {
    // Has to run before the handles are cleared, because it reaches the motor through mMotor to
    // raise the gun again.
    stopClimbing();
    mCapsule = nullptr;
    mMotor = nullptr;
}

void EdgeClimbZone::stopClimbing() {
    // The flag is lowered only if this zone was climbing, so an idle zone doesn't cancel a climb
    // that another zone drives.
    if (mClimbing) {
        mClimbing = false;
        if (PlayerMotor* motor = mMotor.get()) {
            motor->lowerGunForClimb = false;
        }
    }
}

void EdgeClimbZone::update() {
    PlayerMotor* motor = mMotor.get();
    platform::Rigidbody* body = motor != nullptr ? motor->rigidbody() : nullptr;
    // The limit itself does not climb: with the default 0.1, an input of 0.1 stops and 0.2 climbs.
    if (body == nullptr || motor->inputY <= minForwardInput) {
        stopClimbing();
        return;
    }
    mClimbing = true;
    motor->lowerGunForClimb = true;
    // Only the vertical part is replaced, so the forward motion is kept.
    platform::Vec3 v = body->velocity();
    v.y = climbSpeed;
    body->setVelocity(v);
}

void EdgeClimbZone::reflect(platform::TypeBuilder<EdgeClimbZone>& t) {
    t.field("climbSpeed", &EdgeClimbZone::climbSpeed).field("minForwardInput", &EdgeClimbZone::minForwardInput);
}

std::string EdgeClimbZone::validate() const {
    if (!(climbSpeed > 0.0F)) {
        return fmt::format("climbSpeed: expected above 0 m/s, got {}", climbSpeed);
    }
    return {};
}

} // namespace kit
