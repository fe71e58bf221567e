#pragma once
// The player's night-vision input (docs/controls.md, "night-vision"): each press enables the
// `nightvision` component it names, which swaps the flashlight for the green night look (or back)
// and disables itself again. Sits on the player's camera; the player's InputMapper is found above it.

#include "platform/core/Math.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace kit {
class InputMapper;
}

namespace game {

class nightvision;

class NightVisionSwitch final : public platform::Behaviour {
public:
    /// What each press switches.
    platform::Handle<nightvision> nightVision;
    /// Night vision is on (the last press turned it on).
    bool on = false;

    void start() override;
    void update() override;
    /// One press: night vision on, or off again.
    void Toggle();

    static void reflect(platform::TypeBuilder<NightVisionSwitch>& t);

private:
    platform::Handle<kit::InputMapper> mInput;
    /// The scene's ambient light before night vision came on.
    platform::Color mSceneAmbient{0.0F, 0.0F, 0.0F, 1.0F};
};

} // namespace game
