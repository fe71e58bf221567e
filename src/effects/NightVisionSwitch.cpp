#include "effects/NightVisionSwitch.hpp"

#include "effects/nightvision.hpp"
#include "kit/InputMapper.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

namespace game {

void NightVisionSwitch::start() {
    mInput = platform::Handle<kit::InputMapper>(gameObject().getInParent<kit::InputMapper>());
}

void NightVisionSwitch::update() {
    if (const kit::InputMapper* input = mInput.get(); input != nullptr && input->nightVisionPress) {
        Toggle();
    }
}

void NightVisionSwitch::Toggle() {
    nightvision* effect = nightVision.get();
    if (effect == nullptr || effect->flashlight.get() == nullptr) {
        return;
    }
    // The night look leaves a black ambient light behind when it ends, which suits a night scene only:
    // the switch keeps the scene's own ambient light while the look is on and gives it back after.
    platform::RenderSystem* render = world().system<platform::RenderSystem>();
    if (render != nullptr && !on) {
        mSceneAmbient = render->settings().ambient;
    }
    // Enabling it swaps the look once; it switches itself off at once, ready for the next press.
    effect->setEnabled(false);
    effect->setEnabled(true);
    on = !effect->flashlight->activeSelf();
    if (render != nullptr && !on) {
        render->setAmbient(mSceneAmbient);
    }
}

void NightVisionSwitch::reflect(platform::TypeBuilder<NightVisionSwitch>& t) {
    t.field("nightVision", &NightVisionSwitch::nightVision).field("on", &NightVisionSwitch::on);
    t.operation("Toggle", &NightVisionSwitch::Toggle);
}

} // namespace game
