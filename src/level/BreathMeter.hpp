#pragma once
// The breath meter of the level's overlay: shown while the player holds breath under water, its
// first child's fill running from full down to empty over the breath the player has; hidden again
// at the surface. It sits on the overlay's panel object and shows or hides its child 0 (the bar).

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace kit {
class PlayerMotor;
}

namespace game {

class BreathMeter final : public platform::Behaviour {
public:
    /// The bar: shown while breath is held; its first child's image fill shows the breath left.
    platform::Handle<platform::GameObject> bar;
    /// Breath left, 0 to 1.
    float breath = 1.0F;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<BreathMeter>& t);

private:
    platform::Handle<kit::PlayerMotor> mMotor;
    float mHeld = 0.0F;
};

} // namespace game
