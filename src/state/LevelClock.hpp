#pragma once
// What the end-of-level screen reads of the level controller: the seconds since the level
// started. The controller (which needs the player and the weapons, so it sits above the menus)
// derives from this and registers the field under its own name.

#include "platform/scene/Behaviour.hpp"

namespace game {

class LevelClock : public platform::Behaviour {
public:
    /// Seconds since the level started, never reset.
    float Timepositive = 0.0F;

protected:
    LevelClock() = default;
};

} // namespace game
