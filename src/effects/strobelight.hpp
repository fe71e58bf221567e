#pragma once
// A light that blinks: on for `flick` seconds, off for `flick` seconds, for as long as its object
// is active.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/time/Routine.hpp"

namespace game {

class strobelight final : public platform::Behaviour {
public:
    /// Seconds each phase lasts.
    float flick = 0.1f;

    void start() override;

    static void reflect(platform::TypeBuilder<strobelight>& t);

private:
    platform::Routine Flicker();
};

} // namespace game
