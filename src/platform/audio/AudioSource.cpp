/*
 * Turns a source's fields into voices on the audio device, reached through the system it joins
 * while enabled. Starting a sound resolves the clip, builds its parameters and keeps the returned
 * voice id: one slot for the source's own voice, and an array, oldest first, for one-shots. After
 * that the system refreshes the parameters each frame and calls prune to drop ids that have ended.
 * Before joining and after leaving, mSystem is null and the playback calls do nothing.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

void FieldTraits<AudioRolloff>::read(AudioRolloff& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string() || j.get_ref<const std::string&>() != "linear") {
        ctx.fail("expected " + expected() + ", got " + j.dump());
        return;
    }
    v = AudioRolloff::linear;
}

AudioSource::~AudioSource() {
    if (mSystem != nullptr) {
        stop();
        mSystem->leave(*this);
    }
}

void AudioSource::onEnable() {
    if (AudioSystem* system = world().system<AudioSystem>()) {
        system->attach(world());
        system->join(*this);
    }
    // Drops the old position, so a move made while disabled does not count as velocity in the
    // first frame back.
    mHasLastPosition = false;
    if (playOnEnable) {
        play();
    }
}

void AudioSource::onDisable() {
    // Voices are stopped before leaving, since leave clears mSystem and stop does nothing without
    // it.
    stop();
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

void AudioSource::onDestroy() {
    onDisable();
}

VoiceParams AudioSource::voiceParams() const {
    VoiceParams p;
    p.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    p.pitch = std::isfinite(pitch) ? std::max(0.0f, pitch) : 0.0f;
    p.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
    p.panStereo = std::clamp(panStereo, -1.0f, 1.0f);
    p.minDistance = std::max(0.0f, minDistance);
    // Keeps the range in order: minDistance 10 with maxDistance 5 gives 10 for both.
    p.maxDistance = std::max(p.minDistance, maxDistance);
    p.dopplerLevel = std::max(0.0f, dopplerLevel);
    p.loop = loop;
    p.position = transform().position();
    p.velocity = mVelocity;
    return p;
}

// An unknown clip returns before the stop, so what the voice is already playing goes on.
void AudioSource::startVoice(double worldDspTime) {
    const AudioClip* c = mSystem != nullptr ? mSystem->clip(clip) : nullptr;
    if (c == nullptr) {
        return;
    }
    AudioDevice& device = mSystem->device();
    device.stop(mVoice);
    mVoice = device.play(*c, voiceParams(), mSystem->toDeviceTime(worldDspTime));
}

void AudioSource::play() {
    // Minus infinity is never in the future, so the device starts the voice at once.
    startVoice(-std::numeric_limits<double>::infinity());
}

void AudioSource::playScheduled(double dspTime) {
    if (std::isnan(dspTime)) {
        return;
    }
    startVoice(dspTime);
}

VoiceId AudioSource::playOneShot(const AssetRef& ref, float volumeScale) {
    return playOneShot(mSystem != nullptr ? mSystem->clip(ref) : nullptr, volumeScale);
}

VoiceId AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (c == nullptr || mSystem == nullptr) {
        return {};
    }
    AudioDevice& device = mSystem->device();
    prune();
    // When full, the oldest at index 0 is cut and the rest move down one, so 16 become 15 and the
    // new voice goes in at index 15.
    if (mOneShotCount == kMaxOneShots) {
        device.stop(mOneShots[0].voice);
        std::move(mOneShots.begin() + 1, mOneShots.end(), mOneShots.begin());
        --mOneShotCount;
    }
    // A negative or non-finite scale becomes 0. The scale is stored with the voice because the
    // system multiplies it in again each frame: volume 0.5 with scale 0.5 plays at 0.25.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    VoiceParams p = voiceParams();
    p.volume *= scale;
    p.loop = false;
    const VoiceId id = device.play(*c, p, -std::numeric_limits<double>::infinity());
    if (id.valid()) {
        mOneShots[static_cast<std::size_t>(mOneShotCount++)] = OneShot{id, scale};
    }
    return id;
}

void AudioSource::stop() {
    if (mSystem == nullptr) {
        return;
    }
    AudioDevice& device = mSystem->device();
    device.stop(mVoice);
    mVoice = {};
    for (int i = 0; i < mOneShotCount; ++i) {
        device.stop(mOneShots[static_cast<std::size_t>(i)].voice);
    }
    mOneShotCount = 0;
}

bool AudioSource::isPlaying() const {
    if (mSystem == nullptr) {
        return false;
    }
    const AudioDevice& device = mSystem->device();
    if (device.isPlaying(mVoice)) {
        return true;
    }
    for (int i = 0; i < mOneShotCount; ++i) {
        if (device.isPlaying(mOneShots[static_cast<std::size_t>(i)].voice)) {
            return true;
        }
    }
    return false;
}

float AudioSource::time() const {
    return mSystem != nullptr ? static_cast<float>(mSystem->device().voiceTime(mVoice)) : 0.0f;
}

double AudioSource::startDspTime() const {
    // A voice that is not playing reports start 0 on the device clock, which the conversion would
    // turn into a misleading world time.
    if (mSystem == nullptr || !mSystem->device().isPlaying(mVoice)) {
        return 0.0;
    }
    return mSystem->toWorldTime(mSystem->device().voiceStartTime(mVoice));
}

bool AudioSource::prune() {
    if (mSystem == nullptr) {
        return false;
    }
    const AudioDevice& device = mSystem->device();
    if (!device.isPlaying(mVoice)) {
        mVoice = {};
    }
    // Compacts in place and keeps the order: with four one-shots of which the first and third
    // ended, the second and fourth move to indexes 0 and 1 and the count becomes 2.
    int kept = 0;
    for (int i = 0; i < mOneShotCount; ++i) {
        if (device.isPlaying(mOneShots[static_cast<std::size_t>(i)].voice)) {
            mOneShots[static_cast<std::size_t>(kept++)] = mOneShots[static_cast<std::size_t>(i)];
        }
    }
    mOneShotCount = kept;
    return mVoice.valid() || mOneShotCount > 0;
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("panStereo", &AudioSource::panStereo)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloff", &AudioSource::rolloff)
        .field("loop", &AudioSource::loop)
        .field("playOnEnable", &AudioSource::playOnEnable)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("bypassEffects", &AudioSource::bypassEffects)
        .field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
        .field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .field("mute", &AudioSource::mute);
    t.operation("Play", &AudioSource::play).operation("Stop", &AudioSource::stop);
}

} // namespace platform
