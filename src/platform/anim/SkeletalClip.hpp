#pragma once
// A model's animation: per-bone tracks of translation, rotation and scale keys, as glTF stores
// them. Bones are named by their path below the object that plays the clip ("Armature/Hips/Spine"),
// so one clip serves every model that shares the skeleton's names. Immutable once built: clips are
// shared between every instance of a model.

#include "platform/core/Math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Keys of one channel in time order. Step channels hold each key's value until the next one.
template <typename V>
struct KeyTrack {
    std::vector<float> times;
    std::vector<V> values;
    bool step = false;

    bool empty() const { return times.empty(); }
};

struct BoneTrack {
    /// Index into the clip's bone paths.
    int bone = 0;
    KeyTrack<Vec3> translation;
    KeyTrack<Quat> rotation;
    KeyTrack<Vec3> scale;
};

struct SkeletalClip {
    std::string name;
    /// Seconds; the first key of the clip is at 0.
    float length = 0.0f;
    /// Bone paths below the playing object; shared by every clip of one model.
    std::shared_ptr<const std::vector<std::string>> bones;
    std::vector<BoneTrack> tracks;
};

/// A channel's value at `time`: straight lines (rotations: the shorter arc) between keys, held
/// before the first and after the last. `hint` is the key index found last time (kept by the
/// caller), so a clip playing forward finds its keys without a search.
Vec3 sampleKeys(const KeyTrack<Vec3>& track, float time, std::uint16_t& hint);
Quat sampleKeys(const KeyTrack<Quat>& track, float time, std::uint16_t& hint);

} // namespace platform
