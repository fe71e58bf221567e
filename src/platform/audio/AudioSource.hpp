#pragma once

#include "platform/audio/AudioDevice.hpp"
#include "platform/data/FieldTraits.hpp"
#include "platform/scene/Behaviour.hpp"

#include <array>

namespace platform {

class AudioClip;
class AudioSystem;
template <typename T>
class TypeBuilder;

/// How a positional sound fades with distance. Linear is the one the game uses.
enum class AudioRolloff { linear };

template <>
struct FieldTraits<AudioRolloff> : ValueCopy<AudioRolloff> {
    static std::string expected() { return "a roll-off \"linear\""; }
    static void read(AudioRolloff& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(AudioRolloff) { return "linear"; }
};

/// A sound emitter on an object (registered as "AudioSource"). Needs an AudioSystem in the world;
/// without one every call is a no-op and isPlaying() reads false.
///
/// `play` and `playScheduled` use the source's own voice, each replacing what that voice played;
/// `playOneShot` adds overlapping voices that follow the source's current volume (times their
/// scale), pitch and position. The source's values reach its voices once a frame, after
/// lateUpdate. Sources are not paused by the time scale; at pitch 0 a voice makes no progress and
/// is silent. Disabling the source stops all its sounds; enabling a source whose playOnEnable is
/// set plays its clip. A clip name the library does not know plays nothing.
///
/// Fields (scene data): clip ("clip:name"), volume, pitch, spatialBlend, panStereo, minDistance,
/// maxDistance, rolloff ("linear"), loop, playOnEnable, dopplerLevel, bypassEffects,
/// bypassListenerEffects, bypassReverbZones, mute.
class AudioSource final : public Behaviour {
public:
    /// One-shots a source keeps at once; another one cuts its oldest.
    static constexpr int kMaxOneShots = 16;

    AssetRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float spatialBlend = 0.0f;
    float panStereo = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::linear;
    bool loop = false;
    /// Plays the clip each time the source is enabled, the first time included.
    bool playOnEnable = true;
    float dopplerLevel = 1.0f;
    // Kept for the game's data; there are no effects, listener effects or reverb zones to bypass.
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool mute = false;

    AudioSource() = default;
    ~AudioSource() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Plays `clip` from its start on the source's voice.
    void play();
    /// An extra voice with `clip` at volume × volumeScale; `clip` stays as it is. The invalid id
    /// when the clip is missing or no voice is free.
    VoiceId playOneShot(const AssetRef& clip, float volumeScale = 1.0f);
    VoiceId playOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    /// Plays `clip` at exactly that time of the world's audio clock (at once when it has passed),
    /// cutting what the source's voice played or had scheduled.
    void playScheduled(double dspTime);
    /// Stops the voice and every one-shot of this source.
    void stop();
    /// The voice (scheduled or sounding) or a one-shot is playing.
    bool isPlaying() const;
    /// Seconds into the clip of the source's own voice (0 when it is not playing).
    float time() const;
    /// The world audio-clock time the voice starts or started at (0 when it is not playing).
    double startDspTime() const;
    /// The source's own voice (invalid when it is not playing).
    VoiceId voice() const { return mVoice; }

    /// The values a voice of this source gets now, before any one-shot scale.
    VoiceParams voiceParams() const;

    static void reflect(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;

    void startVoice(double worldDspTime);
    /// Forgets voices that ended; true while any voice is left.
    bool prune();

    VoiceId mVoice;
    struct OneShot {
        VoiceId voice;
        float scale = 1.0f;
    };
    std::array<OneShot, kMaxOneShots> mOneShots{};
    int mOneShotCount = 0;
    Vec3 mLastPosition{0.0f};
    Vec3 mVelocity{0.0f};
    bool mHasLastPosition = false;
    /// A play-at-a-point source: its object goes once the sound ends.
    bool mTemporary = false;
    /// Set by the AudioSystem while the source is in its list (active and enabled).
    AudioSystem* mSystem = nullptr;
};

} // namespace platform
