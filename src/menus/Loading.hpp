#pragma once
// The loading screen: waits, then opens the map scene of the stored map, or the map-choice
// screen when the player is leaving a level.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class Loading final : public platform::Behaviour {
public:
    /// Scaled seconds the screen shows before the next scene is opened.
    static constexpr float kWait = 2.0f;

    void start() override;
    /// "Menu" when "ExitMenu" is 1, else the map scene of "Map"; a map outside 0 to 5 loads
    /// nothing and the screen stays.
    void Begin();

    static void reflect(platform::TypeBuilder<Loading>& t);

private:
    platform::Routine delay();
};

} // namespace game
