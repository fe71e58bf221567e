#pragma once
// Switches a glitch image effect and its sound on and off together with its own object.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class Glitch final : public platform::Behaviour {
public:
    /// Carries the glitch image effect (the camera the effect is drawn on).
    platform::Handle<platform::GameObject> glitchobject;
    /// Carries the glitch's audio source.
    platform::Handle<platform::GameObject> glitchsound;

    void onEnable() override;
    void onDisable() override;

    static void reflect(platform::TypeBuilder<Glitch>& t);

private:
    void apply(bool on);
};

} // namespace game
