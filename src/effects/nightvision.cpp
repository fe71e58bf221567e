/*
 * Toggles between two looks with no flag of its own: the flashlight's active state tells which one
 * is on. NightVisionSwitch reads that same state straight after enabling this component.
 */
#include "effects/nightvision.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"

namespace game {

void nightvision::onEnable() {
    if (platform::GameObject* light = flashlight.get()) {
        // A lit flashlight means night vision is off, so this press turns it on: light off, noise
        // and click object on, ambient green.
        const bool turnOn = light->activeSelf();
        light->setActive(!turnOn);
        if (platform::GameObject* n = noise.get()) {
            if (auto* effect = n->get<platform::ImageEffect>()) {
                effect->setEnabled(turnOn);
            }
        }
        if (platform::GameObject* click = noiseclick.get()) {
            click->setActive(turnOn);
        }
        if (auto* render = world().system<platform::RenderSystem>()) {
            // Leaving sets black, not the earlier ambient; NightVisionSwitch puts the scene's own
            // colour back afterwards.
            render->setAmbient(turnOn ? platform::Color{0.0f, 1.0f, 0.0f, 1.0f}
                                      : platform::Color{0.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    // Disabled again at once, so that the next enabling toggles.
    setEnabled(false);
}

void nightvision::reflect(platform::TypeBuilder<nightvision>& t) {
    t.field("flashlight", &nightvision::flashlight)
        .field("noise", &nightvision::noise)
        .field("noiseclick", &nightvision::noiseclick);
}

} // namespace game
