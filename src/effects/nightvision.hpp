#pragma once
// Night vision: each time the component is enabled it swaps between the flashlight and a green,
// grainy night-vision look, then disables itself so that the next enabling swaps back.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class nightvision final : public platform::Behaviour {
public:
    /// The player's flashlight object.
    platform::Handle<platform::GameObject> flashlight;
    /// Carries the noise image effect.
    platform::Handle<platform::GameObject> noise;
    /// Shown while night vision is on.
    platform::Handle<platform::GameObject> noiseclick;

    void onEnable() override;

    static void reflect(platform::TypeBuilder<nightvision>& t);
};

} // namespace game
