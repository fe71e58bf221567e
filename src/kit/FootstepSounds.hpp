#pragma once
// The player's footsteps: one stone-step clip per stride while the PlayerMotor walks on the
// ground, a little varied in pitch and volume. NPCs borrow the clip list for their own steps.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class AudioSource;
} // namespace platform

namespace kit {

class PlayerMotor;

class FootstepSounds : public platform::Behaviour {
public:
    /// The clips a step picks from at random.
    std::vector<platform::AssetRef> stoneSteps;
    /// Plays the steps (the first audio source of this object when not set).
    platform::Handle<platform::AudioSource> source;
    /// Metres between two steps walking; crouched and prone steps are shorter.
    float strideLength = 2.1f;
    float crouchStrideFactor = 0.6f;
    float volume = 0.55f;
    /// Each step's pitch is 1 ± this.
    float pitchVariation = 0.08f;

    /// Steps played since the start (for tests and the automation's `field`).
    int stepsPlayed = 0;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<FootstepSounds>& t);

private:
    void playStep();

    platform::Handle<PlayerMotor> mMotor;
    platform::Vec3 mLastPosition{0.0f};
    float mDistance = 0.0f;
    float mLastLandTime = 0.0f;
};

} // namespace kit
