/*
 * Guards the audio system's one-shot playback against an empty clip or a world without sound, and
 * picks random clips for it.
 */
#include "kit/OneShotAudio.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/World.hpp"

namespace kit {

platform::AudioSource* OneShotAudio::play(platform::World& world, const platform::AssetRef& clip,
                                          platform::Vec3 position, float volume, float spatialBlend, float pitch,
                                          float minDistance, float maxDistance) {
    if (clip.empty()) {
        return nullptr;
    }
    platform::AudioSystem* audio = world.system<platform::AudioSystem>();
    if (audio == nullptr) {
        return nullptr;
    }
    return audio->playAt(world, clip, position, volume, spatialBlend, pitch, minDistance, maxDistance);
}

// The result points into `clips`, so it lasts only while that vector is alive and unchanged. The
// empty check comes first because there is no index to draw from zero clips.
const platform::AssetRef* OneShotAudio::pick(platform::World& world, const std::vector<platform::AssetRef>& clips) {
    if (clips.empty()) {
        return nullptr;
    }
    return &clips[static_cast<std::size_t>(world.random().index(static_cast<int>(clips.size())))];
}

} // namespace kit
