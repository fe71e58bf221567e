/*
 * Plays audio clips through OpenAL, with one source for each voice slot and a clock that scheduled
 * starts are measured against. play fills a slot; begin queues silence and the clip on its source
 * once the start is near; update moves the clock, begins waiting voices, follows playback and
 * retires finished voices. apply carries a voice's parameters to its source and relies on the
 * listener pose kept by setListener. Clips are uploaded once and their buffers shared by the
 * voices. When OpenAL gives no device, context or source, the factory falls back on the null
 * device.
 */
#include "platform/backend/desktop/OpenALAudioDevice.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

/// Scheduled voices are queued once their start is this close (the lead-in must fit in the
/// silence buffers: up to 2^17 - 1 samples, just under 3 s at 44100 Hz).
constexpr double kLeadWindow = 1.0;
// The buffers hold 2^0 to 2^16 samples, so any length up to 2^17 - 1 is a sum in which each is
// used at most once.
constexpr int kSilenceBuffers = 17;
/// OpenAL refuses a pitch of 0; a voice at pitch 0 is paused instead.
constexpr float kMinPitch = 0.01f;

/// Our world is left-handed with +Z forward; OpenAL is right-handed with -Z forward.
std::array<ALfloat, 3> toAl(Vec3 v) {
    return {v.x, v.y, -v.z};
}

class OpenALAudioDevice final : public VoiceTableDevice<OpenALAudioDevice> {
public:
    // Takes over the device and the context, which must already be current since sources are made
    // here. Without the device clock extension mGetInteger64 stays null and time is counted from
    // the frame deltas given to update.
    OpenALAudioDevice(ALCdevice* device, ALCcontext* context, const std::string& name)
        : mDevice(device), mContext(context), mName("OpenAL: " + name) {
        if (alcIsExtensionPresent(mDevice, "ALC_SOFT_device_clock") == ALC_TRUE) {
            mGetInteger64 =
                reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(mDevice, "alcGetInteger64vSOFT"));
        }
        if (mGetInteger64 != nullptr) {
            // Time is counted from here, so dspTime starts at 0 whatever the device clock reads.
            mClockBase = deviceClockNs();
        }
        // The gain set in apply is worked out with the listener pose; OpenAL's own distance
        // falloff would cut it a second time.
        alDistanceModel(AL_NONE);
        for (Voice& v : mVoices) {
            // Clears any older error, so that the check below sees only this call's. Stopping at
            // the first failure leaves the sources in slots 0 to mSourceCount - 1 without a gap,
            // which play and find depend on.
            alGetError();
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) {
                v.source = 0;
                break;
            }
            ++mSourceCount;
        }
        if (mSourceCount > 0) {
            log::info("audio output: {} ({} voices, {} clock)", mName, mSourceCount,
                      mGetInteger64 != nullptr ? "device sample" : "frame");
        }
    }

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so the
    // sources go first. The context must no longer be current when it is destroyed, and the device
    // can close only after its contexts are gone.
    ~OpenALAudioDevice() override {
        for (Voice& v : mVoices) {
            if (v.source != 0) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
        }
        for (const auto& [clip, buffer] : mBuffers) {
            // May be 0 for a clip whose upload failed; OpenAL accepts 0 here and ignores it.
            alDeleteBuffers(1, &buffer);
        }
        for (const SilenceSet& set : mSilence) {
            alDeleteBuffers(kSilenceBuffers, set.buffers.data());
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        alcCloseDevice(mDevice);
    }

    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    /// False when OpenAL gave no source at all to play on.
    bool usable() const { return mSourceCount > 0; }

    std::string_view name() const override { return mName; }
    bool isNull() const override { return false; }
    double dspTime() const override { return mNow; }

    // `before` is the previous reading of the clock, needed to tell how much of this step a voice
    // was sounding.
    void update(double unscaledDt) override {
        const double before = mNow;
        if (mGetInteger64 != nullptr) {
            mNow = liveTime();
        } else if (unscaledDt > 0.0) {
            mNow += unscaledDt;
        }
        for (Voice& v : mVoices) {
            if (!v.active) {
                continue;
            }
            // Scheduled further ahead than kLeadWindow when it was played: its source holds
            // nothing yet, so there is no playback to follow.
            if (!v.queued) {
                if (v.start - mNow <= kLeadWindow) {
                    begin(v);
                }
                continue;
            }
            if (v.start < mNow) {
                // Counts only the time after the start: with before = 1.00, start = 1.01 and now =
                // 1.02, a voice at pitch 1 moves by 0.01 s. A pitch of 0 or less adds nothing.
                v.position += (mNow - std::max(before, v.start)) * static_cast<double>(std::max(0.0f, v.params.pitch));
                const double length = v.clip->lengthSeconds();
                if (v.params.loop && length > 0.0) {
                    v.position = std::fmod(v.position, length);
                }
            }
            // AL_LOOPING repeats the whole queue, silence included, so begin leaves it off while
            // there is a lead-in, and it is turned on here after the silence has been unqueued.
            if (v.leadIn > 0 && v.params.loop) {
                // Once the silence has played, the clip alone loops.
                ALint processed = 0;
                alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
                if (processed >= v.leadIn) {
                    std::array<ALuint, kSilenceBuffers> done{};
                    alSourceUnqueueBuffers(v.source, v.leadIn, done.data());
                    alSourcei(v.source, AL_LOOPING, AL_TRUE);
                    v.leadIn = 0;
                }
            }
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // The paused flag is needed because pausing has no effect on a source that is not
            // playing: a voice begun at pitch 0 may sit on a source still reported as stopped, and
            // it must not be retired.
            if (state == AL_STOPPED && !v.paused) {
                retire(v);
            }
        }
        // The gain depends on the listener, who may have moved since the last setParams, so each
        // queued voice is set again.
        for (Voice& v : mVoices) {
            if (v.active && v.queued) {
                apply(v);
            }
        }
    }

    void addClip(const AudioClip& clip) override { buffer(clip); }

    // Takes the first free slot, else ends the non-looping voice with the lowest serial, the one
    // started longest ago. If all slots hold loops, or the clip has no buffer, the returned id is
    // empty. The voice keeps a bare pointer to the clip, which must stay alive at its address
    // until the voice ends.
    VoiceId play(const AudioClip& clip, const VoiceParams& params, double startDspTime) override {
        if (buffer(clip) == 0) {
            return {};
        }
        Voice* slot = nullptr;
        for (std::size_t i = 0; i < mSourceCount; ++i) {
            if (!mVoices[i].active) {
                slot = &mVoices[i];
                break;
            }
        }
        if (slot == nullptr) {
            for (std::size_t i = 0; i < mSourceCount; ++i) {
                Voice& v = mVoices[i];
                if (!v.params.loop && (slot == nullptr || v.serial < slot->serial)) {
                    slot = &v;
                }
            }
            if (slot == nullptr) {
                return {};
            }
            retire(*slot);
        }
        Voice& v = *slot;
        v.active = true;
        v.clip = &clip;
        v.params = params;
        // A start in the past becomes now, so the position does not count time before the call.
        v.start = std::max(startDspTime, mNow);
        v.position = 0.0;
        v.serial = ++mSerial;
        // Makes ids handed out for the slot's earlier voices fail in find.
        ++v.generation;
        if (v.start - mNow <= kLeadWindow) {
            begin(v);
        }
        return VoiceId{static_cast<std::uint32_t>(&v - mVoices.data()), v.generation};
    }

    void setParams(VoiceId id, const VoiceParams& params) override {
        if (Voice* v = find(id)) {
            v->params = params;
            if (v->queued) {
                apply(*v);
            }
        }
    }

    void stop(VoiceId id) override {
        if (Voice* v = find(id)) {
            retire(*v);
        }
    }

    const VoiceState* findVoice(VoiceId id) const { return find(id); }
    const ListenerPose& listener() const { return mListener; }

    void setListener(const ListenerPose& listener) override {
        mListener = listener;
        const auto p = toAl(listener.position);
        const auto vel = toAl(listener.velocity);
        const auto at = toAl(listener.rotation * kWorldForward);
        const auto up = toAl(listener.rotation * kWorldUp);
        // OpenAL expects the forward vector first and the up vector after it.
        const std::array<ALfloat, 6> orientation{at[0], at[1], at[2], up[0], up[1], up[2]};
        alListenerfv(AL_POSITION, p.data());
        alListenerfv(AL_VELOCITY, vel.data());
        alListenerfv(AL_ORIENTATION, orientation.data());
        alListenerf(AL_GAIN, 1.0f); // the master volume is inside each voice's gain
    }

    // Includes voices that are scheduled but not yet queued.
    int activeVoiceCount() const override {
        return static_cast<int>(std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.active; }));
    }

private:
    // `source` stays with its slot for the device's life and is 0 only where none could be made.
    // `queued` means the source holds this voice's buffers, `leadIn` counts the silence buffers
    // still in front of the clip, and `paused` is set while the pitch holds the voice still.
    struct Voice : VoiceState {
        ALuint source = 0;
        int leadIn = 0;
        bool queued = false;
        bool paused = false;
    };
    struct SilenceSet {
        int rate = 0;
        std::array<ALuint, kSilenceBuffers> buffers{};
    };

    std::int64_t deviceClockNs() const {
        ALCint64SOFT ns = 0;
        mGetInteger64(mDevice, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
        return static_cast<std::int64_t>(ns);
    }

    // The maximum with mNow keeps time from running backwards.
    double liveTime() const { return std::max(mNow, static_cast<double>(deviceClockNs() - mClockBase) * 1e-9); }

    // Uploads a clip on first use and returns its buffer, or 0 if there is none. A failed upload
    // is stored as 0 as well, so it is neither retried nor logged again, and play refuses the clip
    // from then on.
    ALuint buffer(const AudioClip& clip) {
        auto it = mBuffers.find(&clip);
        if (it != mBuffers.end()) {
            return it->second;
        }
        if (clip.samples().empty()) {
            return 0;
        }
        std::vector<std::int16_t> pcm(clip.samples().size());
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // Clamped first, since a sample beyond 1 would not fit 16 bits; 0.5 becomes 16384 and
            // -1 becomes -32767.
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip.samples()[i], -1.0f, 1.0f) * 32767.0f));
        }
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip.sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            log::warning("audio clip \"{}\" could not be uploaded; it plays silent", clip.name());
            b = 0;
        }
        mBuffers.emplace(&clip, b);
        return b;
    }

    /// Silence buffers of 1, 2, 4 ... 65536 samples at `rate` (all buffers queued on a source
    /// share its clip's format).
    const SilenceSet& silence(int rate) {
        for (const SilenceSet& set : mSilence) {
            if (set.rate == rate) {
                return set;
            }
        }
        SilenceSet set;
        set.rate = rate;
        alGenBuffers(kSilenceBuffers, set.buffers.data());
        // One block as long as the largest buffer serves all sizes; each upload reads just the
        // first 2^k samples of it.
        const std::vector<std::int16_t> zeros(std::size_t{1} << (kSilenceBuffers - 1), 0);
        for (int k = 0; k < kSilenceBuffers; ++k) {
            alBufferData(set.buffers[static_cast<std::size_t>(k)], AL_FORMAT_MONO16, zeros.data(),
                         static_cast<ALsizei>((std::size_t{1} << k) * sizeof(std::int16_t)), rate);
        }
        mSilence.push_back(set);
        // The reference holds only until the next push_back, so it must not be kept.
        return mSilence.back();
    }

    /// Queues the lead-in silence and the clip, and starts the source.
    void begin(Voice& v) {
        // Empties the queue left by an earlier voice; a source's buffer can be changed only while
        // it is not playing.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alSourcei(v.source, AL_LOOPING, AL_FALSE);
        const int rate = v.clip->sampleRate();
        // The live clock, not the frame's reading: time has passed since the last update.
        const double now = mGetInteger64 != nullptr ? liveTime() : mNow;
        const double lead = std::max(0.0, v.start - now);
        auto samples = static_cast<std::uint32_t>(std::llround(lead * rate));
        samples = std::min<std::uint32_t>(samples, (1u << kSilenceBuffers) - 1u);
        v.leadIn = 0;
        if (samples > 0) {
            const SilenceSet& set = silence(rate);
            // The set bits of `samples` choose the buffers: half a second at 44100 Hz is 22050 =
            // 16384 + 4096 + 1024 + 512 + 32 + 2, so six are queued. The clip must follow them
            // all.
            for (int k = kSilenceBuffers - 1; k >= 0; --k) {
                if ((samples & (1u << k)) != 0u) {
                    alSourceQueueBuffers(v.source, 1, &set.buffers[static_cast<std::size_t>(k)]);
                    ++v.leadIn;
                }
            }
        }
        const ALuint clip = buffer(*v.clip);
        alSourceQueueBuffers(v.source, 1, &clip);
        if (v.params.loop && v.leadIn == 0) {
            alSourcei(v.source, AL_LOOPING, AL_TRUE);
        }
        v.queued = true;
        v.paused = false;
        // Runs before the source plays, so that its first samples already have the right gain,
        // pitch and place. It may set `paused`, and then a later apply starts the source once the
        // pitch rises above 0.
        apply(v);
        if (!v.paused) {
            alSourcePlay(v.source);
        }
    }

    void apply(Voice& v) {
        const VoiceParams& p = v.params;
        alSourcef(v.source, AL_GAIN, voiceGain(p, mListener));
        // Written as a negation so that a NaN pitch pauses the voice too.
        if (!(p.pitch > 0.0f)) {
            if (!v.paused) {
                alSourcePause(v.source);
                v.paused = true;
            }
        } else {
            alSourcef(v.source, AL_PITCH, std::max(kMinPitch, p.pitch));
            if (v.paused) {
                alSourcePlay(v.source);
                v.paused = false;
            }
        }
        if (p.spatialBlend <= 0.001f) {
            const float pan = std::clamp(p.panStereo, -1.0f, 1.0f);
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
            // Relative to the listener and at distance 1: a pan of 0.6 gives z = -0.8, ahead and
            // to the right, as OpenAL looks along -Z.
            alSource3f(v.source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
            alSource3f(v.source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        } else {
            const auto pos = toAl(p.position);
            // Scaling the velocity scales the Doppler shift the source's own motion causes; a
            // dopplerLevel of 0 removes it.
            const auto vel = toAl(p.velocity * p.dopplerLevel);
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(v.source, AL_POSITION, pos.data());
            alSourcefv(v.source, AL_VELOCITY, vel.data());
        }
    }

    // Frees the slot but keeps its source for the next voice. Detaching the buffers also lets them
    // be deleted later. The id stops working at once, because find asks for an active voice.
    void retire(Voice& v) {
        if (v.queued) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
        }
        v.active = false;
        v.queued = false;
        v.paused = false;
        v.leadIn = 0;
        v.clip = nullptr;
    }

    // Null for an id out of range, a voice that has ended, or a slot since given to another voice.
    Voice* find(VoiceId id) {
        if (id.index < mSourceCount && mVoices[id.index].active && mVoices[id.index].generation == id.generation) {
            return &mVoices[id.index];
        }
        return nullptr;
    }
    const Voice* find(VoiceId id) const { return const_cast<OpenALAudioDevice*>(this)->find(id); }

    ALCdevice* mDevice;
    ALCcontext* mContext;
    std::string mName;
    LPALCGETINTEGER64VSOFT mGetInteger64 = nullptr;
    std::int64_t mClockBase = 0;
    double mNow = 0.0;
    std::array<Voice, kMaxVoices> mVoices{};
    std::size_t mSourceCount = 0;
    // Keyed by the clip's address, not by its content.
    std::unordered_map<const AudioClip*, ALuint> mBuffers;
    std::vector<SilenceSet> mSilence;
    ListenerPose mListener;
    std::uint64_t mSerial = 0;
};

} // namespace

// A null `deviceName` opens the default output. Until the OpenALAudioDevice exists, each failure
// has to close what was opened by hand; after that its destructor does so, also when it turns out
// to have no source and goes out of scope here.
std::unique_ptr<AudioDevice> makeOpenALAudioDevice(const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (device == nullptr) {
        log::info("no audio output could be opened{}{}; the game runs without sound",
                  deviceName != nullptr ? " for " : "", deviceName != nullptr ? deviceName : "");
        return makeNullAudioDevice();
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        log::info("the audio output could not be set up; the game runs without sound");
        return makeNullAudioDevice();
    }
    auto openal =
        std::make_unique<OpenALAudioDevice>(device, context, deviceName != nullptr ? deviceName : "default output");
    if (!openal->usable()) {
        log::info("the audio output has no voices to play on; the game runs without sound");
        return makeNullAudioDevice();
    }
    return openal;
}

} // namespace platform
