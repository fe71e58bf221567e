/*
 * Turns the player's movement into step sounds by adding up the ground distance covered and
 * playing a clip at each full stride. A new landing time on the motor also plays a step if the
 * fall was high enough, and restarts the stride.
 */
#include "kit/FootstepSounds.hpp"

#include "kit/PlayerMotor.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <cmath>

namespace kit {

namespace {

// A landing from higher than this plays a step.
constexpr float kLandingStep = 0.4f;

} // namespace

void FootstepSounds::start() {
    mMotor = gameObject().getInParent<PlayerMotor>();
    if (!source) {
        source = gameObject().get<platform::AudioSource>();
    }
    mLastPosition = transform().position();
    // Takes over the current landing time, so a landing from before the start is not heard as new.
    if (const PlayerMotor* motor = mMotor.get()) {
        mLastLandTime = motor->landTime;
    }
}

void FootstepSounds::update() {
    const PlayerMotor* motor = mMotor.get();
    if (motor == nullptr || world().clock().timeScale() <= 0.0f) {
        return;
    }
    const platform::Vec3 position = transform().position();
    const platform::Vec3 moved = position - mLastPosition;
    // Updated before the early return below, so distance covered in the air or while swimming is
    // not added to the next stride.
    mLastPosition = position;
    if (motor->landTime != mLastLandTime) {
        mLastLandTime = motor->landTime;
        if (motor->fallingDistance > kLandingStep) {
            playStep();
            mDistance = 0.0f;
        }
    }
    if (!motor->grounded || motor->swimming || !motor->moving) {
        return;
    }
    // Height is left out: only horizontal movement counts.
    mDistance += std::sqrt(moved.x * moved.x + moved.z * moved.z);
    const float stride = strideLength * (motor->crouched || motor->prone ? crouchStrideFactor : 1.0f);
    if (stride > 0.0f && mDistance >= stride) {
        // Keeps the remainder for an even rhythm: at stride 2.1, a distance of 2.2 leaves 0.1. A
        // jump to 6.5 still plays one step and leaves 0.2.
        mDistance = std::fmod(mDistance, stride);
        playStep();
    }
}

void FootstepSounds::playStep() {
    platform::AudioSource* s = source.get();
    if (s == nullptr || stoneSteps.empty()) {
        return;
    }
    platform::Random& random = world().random();
    const platform::AssetRef& clip =
        stoneSteps[static_cast<std::size_t>(random.index(static_cast<int>(stoneSteps.size())))];
    s->pitch = 1.0f + random.rangeClosed(-pitchVariation, pitchVariation);
    s->playOneShot(clip, volume);
    ++stepsPlayed;
}

void FootstepSounds::reflect(platform::TypeBuilder<FootstepSounds>& t) {
    t.field("stoneSteps", &FootstepSounds::stoneSteps)
        .field("source", &FootstepSounds::source)
        .field("strideLength", &FootstepSounds::strideLength)
        .field("crouchStrideFactor", &FootstepSounds::crouchStrideFactor)
        .field("volume", &FootstepSounds::volume)
        .field("pitchVariation", &FootstepSounds::pitchVariation)
        .field("stepsPlayed", &FootstepSounds::stepsPlayed);
}

} // namespace kit
