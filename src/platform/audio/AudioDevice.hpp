#pragma once
// The seam between the audio components and a sound output. The OpenAL device
// (backend/desktop) plays voices; the null device (headless, or when no output opens) keeps the
// same voice state and clock, so game logic behaves the same with and without sound.

#include "platform/core/Math.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

class AudioClip;

/// A playing (or scheduled) sound on a device. Checkable: once the voice ends or is stopped or
/// stolen, every query about the id answers "not playing" and setters do nothing.
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

/// Everything a voice needs each frame, already combined by the caller (a one-shot's volume
/// scale and a source's mute are folded into `volume`). World space, metres.
struct VoiceParams {
    float volume = 1.0f;
    /// A speed factor, at least 0. At 0 the voice makes no progress and is silent.
    float pitch = 1.0f;
    /// 0 flat (2D, panned by panStereo), 1 fully positional.
    float spatialBlend = 0.0f;
    float panStereo = 0.0f;
    /// Linear roll-off: full volume up to minDistance, silent from maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;
    bool loop = false;
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
};

struct ListenerPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 velocity{0.0f};
    /// Master volume, 0 to 1.
    float volume = 1.0f;
};

/// The gain a voice is heard at: volume, then the linear roll-off blended in by spatialBlend;
/// 0 at pitch 0. Both devices use it, so their levels agree.
float voiceGain(const VoiceParams& params, const ListenerPose& listener);

class AudioDevice {
public:
    /// Voices the devices keep at most; a new voice beyond it replaces the oldest one that does
    /// not loop (or is refused when every voice loops).
    static constexpr int kMaxVoices = 64;

    virtual ~AudioDevice() = default;

    /// For the log ("null", "OpenAL: <device name>").
    virtual std::string_view name() const = 0;
    virtual bool isNull() const = 0;
    /// Seconds of audio played since the device opened: monotonic, independent of the time scale.
    virtual double dspTime() const = 0;
    /// Called once a frame with the frame's unscaled length: the null device advances its clock
    /// and voices by it; a real device reads its own clock, starts scheduled voices and retires
    /// the ones that ended.
    virtual void update(double unscaledDt) = 0;

    /// Makes a clip playable (uploads it); the clip must outlive the device. Idempotent.
    virtual void addClip(const AudioClip& clip) = 0;
    /// Starts `clip` at `startDspTime` on the device's clock (at once when that is not in the
    /// future). An invalid id when no voice is free.
    virtual VoiceId play(const AudioClip& clip, const VoiceParams& params, double startDspTime) = 0;
    virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual void stop(VoiceId voice) = 0;
    /// Scheduled or sounding (a voice at pitch 0 is still playing).
    virtual bool isPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip (0 before a scheduled start).
    virtual double voiceTime(VoiceId voice) const = 0;
    /// The device time the voice starts (or started) at.
    virtual double voiceStartTime(VoiceId voice) const = 0;
    /// The gain the voice is heard at now (voiceGain of its parameters); 0 when not playing.
    virtual float voiceGainNow(VoiceId voice) const = 0;
    virtual void setListener(const ListenerPose& listener) = 0;
    virtual int activeVoiceCount() const = 0;
};

/// What every device keeps about a voice.
struct VoiceState {
    const AudioClip* clip = nullptr;
    VoiceParams params;
    /// Device time the voice starts (or started) at.
    double start = 0.0;
    /// Seconds into the clip.
    double position = 0.0;
    /// Order of creation, to find the oldest voice.
    std::uint64_t serial = 0;
    /// Starts at 1 on first use, so a default VoiceId never matches.
    std::uint32_t generation = 0;
    bool active = false;
};

/// The voice queries every device answers the same way from its voice table. `Device` provides
/// `const VoiceState* findVoice(VoiceId) const` (null for a stale id) and
/// `const ListenerPose& listener() const`.
template <typename Device>
class VoiceTableDevice : public AudioDevice {
public:
    bool isPlaying(VoiceId id) const override { return self().findVoice(id) != nullptr; }
    double voiceTime(VoiceId id) const override {
        const VoiceState* v = self().findVoice(id);
        return v != nullptr ? v->position : 0.0;
    }
    double voiceStartTime(VoiceId id) const override {
        const VoiceState* v = self().findVoice(id);
        return v != nullptr ? v->start : 0.0;
    }
    float voiceGainNow(VoiceId id) const override {
        const VoiceState* v = self().findVoice(id);
        return v != nullptr ? voiceGain(v->params, self().listener()) : 0.0f;
    }

private:
    const Device& self() const { return static_cast<const Device&>(*this); }
};

/// Plays nothing; keeps the clock (advanced by update) and every voice's state and position.
std::unique_ptr<AudioDevice> makeNullAudioDevice();

} // namespace platform
