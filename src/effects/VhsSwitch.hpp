#pragma once
// The player's "tape look" setting: switches the PostRenderer on its own object (the level's main
// camera) on or off, when the scene starts and whenever the settings page sends "ReloadSettings".

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string_view>

namespace game {

class VhsSwitch final : public platform::Behaviour {
public:
    /// The setting, in the player's settings file.
    static constexpr std::string_view kSetting = "/video/vhs";

    void start() override;
    /// Reads the setting again and applies it.
    void ReloadSettings();

    static void reflect(platform::TypeBuilder<VhsSwitch>& t);
};

} // namespace game
