#include "effects/Glitch.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"

namespace game {

namespace {

/// The glitch pass among the object's image effects; the first one when none names the shader.
platform::ImageEffect* glitchEffect(const platform::GameObject& object) {
    platform::ImageEffect* first = nullptr;
    for (platform::ImageEffect* effect : object.getAll<platform::ImageEffect>()) {
        if (effect->material.shader() == "Custom/Glitch") {
            return effect;
        }
        if (first == nullptr) {
            first = effect;
        }
    }
    return first;
}

} // namespace

void Glitch::apply(bool on) {
    // Both ends skip quietly what the scene does not have: the effect's object may be gone when the
    // scene is being torn down.
    platform::GameObject* effectObject = glitchobject.get();
    if (effectObject == nullptr) {
        return;
    }
    if (platform::ImageEffect* effect = glitchEffect(*effectObject)) {
        effect->setEnabled(on);
    }
    if (platform::GameObject* sound = glitchsound.get()) {
        if (auto* source = sound->get<platform::AudioSource>()) {
            source->volume = on ? 0.5f : 0.0f;
        }
    }
}

void Glitch::onEnable() {
    apply(true);
}

void Glitch::onDisable() {
    apply(false);
}

void Glitch::reflect(platform::TypeBuilder<Glitch>& t) {
    t.field("glitchobject", &Glitch::glitchobject).field("glitchsound", &Glitch::glitchsound);
}

} // namespace game
