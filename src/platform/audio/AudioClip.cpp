/*
 * Stores sound clips by name for lookup: the first clip added under a name is kept, and later adds
 * with that name get it back unchanged.
 */
#include "platform/audio/AudioClip.hpp"

#include <algorithm>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : mName(std::move(name)), mSamples(std::move(samples)),
      mSampleRate(sampleRate == 48000 ? 48000 : kDefaultSampleRate) {}

const AudioClip& AudioClipLibrary::add(AudioClip clip) {
    auto it = mClips.find(clip.name());
    if (it != mClips.end()) {
        return *it->second;
    }
    // The name is copied before the clip is moved from: arguments may be evaluated in either
    // order, so reading it inside emplace could find it empty.
    std::string name = clip.name();
    auto [inserted, ok] = mClips.emplace(std::move(name), std::make_unique<AudioClip>(std::move(clip)));
    return *inserted->second;
}

const AudioClip* AudioClipLibrary::find(std::string_view name) const {
    auto it = mClips.find(name);
    return it == mClips.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(mClips.size());
    for (const auto& [name, clip] : mClips) {
        out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace platform
