/*
 * Finds the object's own audio source once, then copies the time scale to its pitch: scale 0.5
 * plays at pitch 0.5.
 */
#include "level/Screamslow.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

namespace game {

void Screamslow::start() {
    otherfx = platform::Handle<platform::AudioSource>(gameObject().get<platform::AudioSource>());
    world().destroy(gameObject(), 10.0F);
}

void Screamslow::update() {
    // Without a source the handle is empty and the frame does nothing.
    if (platform::AudioSource* source = otherfx.get()) {
        source->pitch = world().clock().timeScale();
    }
}

void Screamslow::reflect(platform::TypeBuilder<Screamslow>& t) {
    t.field("otherfx", &Screamslow::otherfx);
}

} // namespace game
