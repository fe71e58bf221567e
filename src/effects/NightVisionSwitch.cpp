#include "effects/NightVisionSwitch.hpp"

#include "effects/nightvision.hpp"
#include "kit/InputMapper.hpp"
#include "platform/scene/GameObject.hpp"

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
    // Enabling it swaps the look once; it switches itself off at once, ready for the next press.
    effect->setEnabled(false);
    effect->setEnabled(true);
    on = !effect->flashlight->activeSelf();
}

void NightVisionSwitch::reflect(platform::TypeBuilder<NightVisionSwitch>& t) {
    t.field("nightVision", &NightVisionSwitch::nightVision).field("on", &NightVisionSwitch::on);
    t.operation("Toggle", &NightVisionSwitch::Toggle);
}

} // namespace game
