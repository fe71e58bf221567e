/*
 * Samples key tracks at a given time, holding the end values outside the track's span.
 * sampleKeys() answers for empty tracks, sample() deals with the ends and step tracks, and
 * findKey() finds the interval, trying the caller's hint and the one after it before a binary
 * search.
 */
#include "platform/anim/SkeletalClip.hpp"

#include <algorithm>

namespace platform {

namespace {

// The key `i` with times[i] <= time < times[i + 1], for time inside the track's span.
std::size_t findKey(const std::vector<float>& times, float time, std::uint16_t& hint) {
    // Needs at least two keys, or the subtraction would wrap around; sample() returns earlier for
    // a single key. The limit also makes a hint from a longer track usable.
    std::size_t i = std::min<std::size_t>(hint, times.size() - 2);
    if (times[i] <= time && time < times[i + 1]) {
        return i;
    }
    if (i + 2 < times.size() && times[i + 1] <= time && time < times[i + 2]) {
        hint = static_cast<std::uint16_t>(i + 1);
        return i + 1;
    }
    // Finds the first key later than the time and steps back one: for keys at 0, 0.5 and 1 and a
    // time of 0.7 that is key 2, so the result is 1.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - times.begin()) - 1));
    i = std::min(i, times.size() - 2);
    hint = static_cast<std::uint16_t>(std::min<std::size_t>(i, 0xffff));
    return i;
}

template <typename V, typename Mix>
V sample(const KeyTrack<V>& track, float time, std::uint16_t& hint, Mix mix) {
    const std::size_t n = track.times.size();
    if (n == 1 || time <= track.times.front()) {
        return track.values.front();
    }
    if (time >= track.times.back()) {
        return track.values.back();
    }
    const std::size_t i = findKey(track.times, time, hint);
    if (track.step) {
        return track.values[i];
    }
    const float span = track.times[i + 1] - track.times[i];
    // For keys at 0.5 and 1 and a time of 0.7 this is 0.2 / 0.5 = 0.4.
    const float f = span > 0.0f ? (time - track.times[i]) / span : 1.0f;
    return mix(track.values[i], track.values[i + 1], f);
}

} // namespace

Vec3 sampleKeys(const KeyTrack<Vec3>& track, float time, std::uint16_t& hint) {
    if (track.empty()) {
        // Zero is neutral for a translation but not for a scale.
        return Vec3{0.0f};
    }
    return sample(track, time, hint, [](Vec3 a, Vec3 b, float f) { return a + (b - a) * f; });
}

Quat sampleKeys(const KeyTrack<Quat>& track, float time, std::uint16_t& hint) {
    if (track.empty()) {
        return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    }
    // Normalised lerp along the shorter arc: keys of baked clips are close, so it matches slerp.
    return sample(track, time, hint, [](Quat a, Quat b, float f) {
        // A quaternion and its negative are the same rotation; a negative dot product means the
        // blend would take the long way round.
        if (glm::dot(a, b) < 0.0f) {
            b = -b;
        }
        return glm::normalize(a * (1.0f - f) + b * f);
    });
}

} // namespace platform
