#pragma once
// A sound played once at a point: a temporary source made for it removes itself once the clip
// has played. An empty or unknown clip, or a world without sound, plays nothing.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"

#include <vector>

namespace platform {
class AudioSource;
class World;
} // namespace platform

namespace kit {

class OneShotAudio {
public:
    /// The temporary source, or null when nothing plays.
    static platform::AudioSource* play(platform::World& world, const platform::AssetRef& clip, platform::Vec3 position,
                                       float volume = 1.0F, float spatialBlend = 1.0F, float pitch = 1.0F,
                                       float minDistance = 1.0F, float maxDistance = 500.0F);
    /// One clip of `clips` chosen with the world's generator, or null when the list is empty.
    static const platform::AssetRef* pick(platform::World& world, const std::vector<platform::AssetRef>& clips);
};

} // namespace kit
