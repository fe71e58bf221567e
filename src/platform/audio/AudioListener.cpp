/*
 * Joins the listener to the world's audio system on enable and leaves it on disable, destroy or
 * destruction; repeated leaves are harmless because the system clears mSystem.
 */
#include "platform/audio/AudioListener.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/World.hpp"

namespace platform {

AudioListener::~AudioListener() {
    leave();
}

void AudioListener::onEnable() {
    if (AudioSystem* system = world().system<AudioSystem>()) {
        system->attach(world());
        system->join(*this);
    }
}

void AudioListener::onDisable() {
    leave();
}

void AudioListener::onDestroy() {
    leave();
}

void AudioListener::leave() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

} // namespace platform
