/*
 * Works out how loud a voice is heard, and provides an audio device that moves voices along a
 * clock without producing sound. play claims a slot in a fixed table, update advances the clock
 * and the position of the voices that have started, and a voice ends when it runs past its clip,
 * is stopped or is displaced by a new one. A VoiceId pairs a slot with its generation, so an id
 * kept after the slot is reused finds nothing.
 */
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioDevice.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

float voiceGain(const VoiceParams& params, const ListenerPose& listener) {
    // Written as a negated test so that a NaN pitch is silent too, like zero and negative ones.
    if (!(params.pitch > 0.0f)) {
        return 0.0f;
    }
    float attenuation = 1.0f;
    const float blend = std::clamp(params.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        const float d = glm::length(params.position - listener.position);
        const float lo = std::max(0.0f, params.minDistance);
        const float hi = std::max(lo, params.maxDistance);
        if (d >= hi) {
            // Reached with d equal to lo only when both distances are the same: with both at 5 m,
            // a voice at 5 m is full and one at 5.1 m is silent.
            attenuation = d > lo ? 0.0f : 1.0f;
        } else if (d > lo) {
            attenuation = 1.0f - (d - lo) / (hi - lo);
        }
    }
    // With distances 2 and 10, a voice 4 m away has attenuation 1 - 2/8 = 0.75; at blend 0.5 and
    // volume 0.8 the gain is 0.8 * (0.5 + 0.375) = 0.7.
    const float gain = std::max(0.0f, params.volume) * ((1.0f - blend) + blend * attenuation);
    return gain * std::clamp(listener.volume, 0.0f, 1.0f);
}

namespace {

class NullAudioDevice final : public VoiceTableDevice<NullAudioDevice> {
public:
    std::string_view name() const override { return "null"; }
    bool isNull() const override { return true; }
    double dspTime() const override { return mTime; }

    void update(double unscaledDt) override {
        if (!(unscaledDt > 0.0)) {
            return;
        }
        const double end = mTime + unscaledDt;
        for (Voice& v : mVoices) {
            if (!v.active || v.start >= end) {
                continue;
            }
            // A voice that starts inside this step runs for the rest of it: from time 1.0 to 1.5
            // with a start at 1.2 it runs 0.3 s, which at pitch 2 moves it 0.6 s.
            const double run = end - std::max(mTime, v.start);
            v.position += run * static_cast<double>(std::max(0.0f, v.params.pitch));
            const double length = v.clip->lengthSeconds();
            if (v.params.loop && length > 0.0) {
                // Keeps the overshoot, so 2.7 s into a 1 s loop becomes 0.7. A looping clip of no
                // length falls through and is retired.
                v.position = std::fmod(v.position, length);
            } else if (v.position >= length) {
                retire(v);
            }
        }
        mTime = end;
    }

    void addClip(const AudioClip&) override {}

    VoiceId play(const AudioClip& clip, const VoiceParams& params, double startDspTime) override {
        Voice* slot = nullptr;
        for (Voice& v : mVoices) {
            if (!v.active) {
                slot = &v;
                break;
            }
        }
        if (slot == nullptr) {
            // The oldest voice that does not loop makes room.
            for (Voice& v : mVoices) {
                if (!v.params.loop && (slot == nullptr || v.serial < slot->serial)) {
                    slot = &v;
                }
            }
            if (slot == nullptr) {
                return {};
            }
            retire(*slot);
        }
        slot->active = true;
        // The table keeps the clip's address, so the clip must outlive the voice.
        slot->clip = &clip;
        slot->params = params;
        slot->start = std::max(startDspTime, mTime);
        slot->position = 0.0;
        slot->serial = ++mSerial;
        // Makes ids handed out for the slot's earlier voices fail in find.
        ++slot->generation;
        return VoiceId{static_cast<std::uint32_t>(slot - mVoices.data()), slot->generation};
    }

    void setParams(VoiceId id, const VoiceParams& params) override {
        if (Voice* v = find(id)) {
            v->params = params;
        }
    }

    void stop(VoiceId id) override {
        if (Voice* v = find(id)) {
            retire(*v);
        }
    }

    const VoiceState* findVoice(VoiceId id) const { return find(id); }
    const ListenerPose& listener() const { return mListener; }
    void setListener(const ListenerPose& listener) override { mListener = listener; }
    int activeVoiceCount() const override {
        return static_cast<int>(std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.active; }));
    }

private:
    using Voice = VoiceState;

    Voice* find(VoiceId id) {
        if (id.index < mVoices.size() && mVoices[id.index].active && mVoices[id.index].generation == id.generation) {
            return &mVoices[id.index];
        }
        return nullptr;
    }
    const Voice* find(VoiceId id) const { return const_cast<NullAudioDevice*>(this)->find(id); }
    static void retire(Voice& v) {
        v.active = false;
        v.clip = nullptr;
    }

    std::array<Voice, kMaxVoices> mVoices{};
    ListenerPose mListener;
    double mTime = 0.0;
    std::uint64_t mSerial = 0;
};

} // namespace

std::unique_ptr<AudioDevice> makeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

} // namespace platform
