#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/System.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class AudioListener;
class AudioSource;
class TypeRegistry;

struct AudioSystemConfig {
    /// Adds the game's synthesised clips (ClipSynth) to the library at construction.
    bool synthesiseClips = true;
};

/// The world's sound: owns the device and the clip library, drives the world's audio clock and
/// feeds the sources' and the listener's values to the device once a frame, after lateUpdate.
///
/// Clock: from the first moment the system sees the world it drives Clock::dspTime from the
/// device's clock (kept continuous with the time the world had counted until then). Each frame,
/// after lateUpdate, the voices get their sources' values, the device advances (the null device
/// by the frame's unscaled length) and the world's dspTime takes the device's new time; game code
/// reads that value during the next frame. Scheduled times are on the world's clock.
class AudioSystem final : public System {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = makeNullAudioDevice(), AudioSystemConfig config = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void sceneCreated(World& world, const std::vector<GameObject*>& roots) override;
    void fixedStep(World& world, float dt) override;
    void afterUpdate(World& world) override;
    void afterLateUpdate(World& world) override;

    AudioDevice& device() { return *mDevice; }
    const AudioDevice& device() const { return *mDevice; }
    const AudioClipLibrary& library() const { return mLibrary; }
    /// Adds a clip to the library and the device; a name already there keeps the first clip.
    const AudioClip& addClip(AudioClip clip);
    /// By name, or by "clip:name" reference (another kind finds nothing); null when missing.
    const AudioClip* clip(std::string_view name) const { return mLibrary.find(name); }
    const AudioClip* clip(const AssetRef& ref) const;

    /// Master volume, 0 to 1 (settings).
    void setVolume(float volume);
    float volume() const { return mListener.volume; }

    /// Plays `clip` from a new object at `position` that removes itself at the end of the frame
    /// in which the sound ends. Null, and nothing is made, when the clip is missing.
    AudioSource* playAt(World& world, const AudioClip* clip, Vec3 position, float volume = 1.0f,
                        float spatialBlend = 1.0f, float pitch = 1.0f, float minDistance = 1.0f,
                        float maxDistance = 500.0f);
    AudioSource* playAt(World& world, const AssetRef& clip, Vec3 position, float volume = 1.0f,
                        float spatialBlend = 1.0f, float pitch = 1.0f, float minDistance = 1.0f,
                        float maxDistance = 500.0f);

    /// The world's audio-clock time for a device time, and back.
    double toWorldTime(double deviceTime) const { return deviceTime + mOffset; }
    double toDeviceTime(double worldTime) const { return worldTime - mOffset; }
    /// The listener that hears now, or null.
    AudioListener* activeListener() const { return mListeners.empty() ? nullptr : mListeners.back(); }
    int sourceCount() const { return static_cast<int>(mSources.size()); }

    /// Takes over the world's audio clock (every hook and every source does this first).
    void attach(World& world);

private:
    friend class AudioSource;
    friend class AudioListener;

    void join(AudioSource& source);
    void leave(AudioSource& source);
    void join(AudioListener& listener);
    void leave(AudioListener& listener);

    std::unique_ptr<AudioDevice> mDevice;
    AudioClipLibrary mLibrary;
    ListenerPose mListener;
    Vec3 mLastListenerPosition{0.0f};
    std::vector<AudioSource*> mSources;
    std::vector<AudioListener*> mListeners;
    World* mWorld = nullptr;
    double mOffset = 0.0;
    std::int64_t mAttachFrame = -1;
};

/// Registers "AudioSource" and "AudioListener".
void registerAudioTypes(TypeRegistry& registry);

} // namespace platform
