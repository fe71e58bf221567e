#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

/// A named sound: mono float PCM (-1 to 1) at 44100 or 48000 samples per second. Immutable once
/// made; the clip library owns clips for the world's life, so devices and sources may keep
/// pointers to them.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip() = default;
    /// A rate other than 44100 or 48000 is taken as 44100.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return mName; }
    int sampleRate() const { return mSampleRate; }
    const std::vector<float>& samples() const { return mSamples; }
    std::size_t frameCount() const { return mSamples.size(); }
    /// Seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(mSamples.size()) / mSampleRate); }
    double lengthSeconds() const { return static_cast<double>(mSamples.size()) / mSampleRate; }

private:
    std::string mName;
    std::vector<float> mSamples;
    int mSampleRate = kDefaultSampleRate;
};

/// Clips by name; a name added again replaces nothing (the first clip stays, so pointers held by
/// playing voices stay valid) and add returns the one kept.
class AudioClipLibrary {
public:
    const AudioClip& add(AudioClip clip);
    /// The clip, or null.
    const AudioClip* find(std::string_view name) const;
    std::size_t size() const { return mClips.size(); }
    std::vector<std::string> names() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<AudioClip>, Hash, std::equal_to<>> mClips;
};

} // namespace platform
