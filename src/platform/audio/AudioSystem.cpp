/*
 * Links a world's audio sources and listeners to one device and keeps the two clocks in step.
 * Sources and listeners join and leave by themselves; attach must have run before times are
 * converted, so each frame hook calls it. The main work comes after lateUpdate: the listener pose
 * goes to the device, then the sources' current values, then the device advances, the world's
 * audio clock follows it, and ended voices are forgotten. Objects made by playAt are destroyed
 * once their sound has ended.
 */
#include "platform/audio/AudioSystem.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/ClipSynth.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, AudioSystemConfig config)
    : mDevice(device ? std::move(device) : makeNullAudioDevice()) {
    mSources.reserve(64);
    if (config.synthesiseClips) {
        for (AudioClip& c : synthesiseGameClips()) {
            addClip(std::move(c));
        }
    }
}

AudioSystem::~AudioSystem() {
    // Joined components may outlive the system, so their back pointers are cleared and their later
    // calls do nothing.
    for (AudioSource* s : mSources) {
        s->mSystem = nullptr;
    }
    for (AudioListener* l : mListeners) {
        l->mSystem = nullptr;
    }
}

const AudioClip& AudioSystem::addClip(AudioClip clip) {
    const AudioClip& kept = mLibrary.add(std::move(clip));
    // The device gets the stored clip, not the argument, which has been moved from; for a
    // duplicate name that is the earlier clip.
    mDevice->addClip(kept);
    return kept;
}

const AudioClip* AudioSystem::clip(const AssetRef& ref) const {
    if (ref.empty() || ref.kind != "clip") {
        return nullptr;
    }
    return mLibrary.find(ref.name);
}

void AudioSystem::setVolume(float volume) {
    if (std::isfinite(volume)) {
        mListener.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void AudioSystem::attach(World& world) {
    if (mWorld == &world) {
        return;
    }
    mWorld = &world;
    // Set when the world changes, as repeat calls return above. With the world clock at 12 and the
    // device at 2, the offset is 10.
    mOffset = world.clock().dspTime() - mDevice->dspTime();
    // Inside a frame the clock has already counted this frame's time; the device must not count
    // it again at this frame's end.
    mAttachFrame = world.clock().frameCount();
    world.clock().setDspDrivenByDevice(true);
}

void AudioSystem::join(AudioSource& source) {
    if (source.mSystem == nullptr) {
        source.mSystem = this;
        mSources.push_back(&source);
    }
}

void AudioSystem::leave(AudioSource& source) {
    std::erase(mSources, &source);
    source.mSystem = nullptr;
}

void AudioSystem::join(AudioListener& listener) {
    if (listener.mSystem == nullptr) {
        listener.mSystem = this;
        mListeners.push_back(&listener);
    }
}

void AudioSystem::leave(AudioListener& listener) {
    std::erase(mListeners, &listener);
    listener.mSystem = nullptr;
}

void AudioSystem::sceneCreated(World& world, const std::vector<GameObject*>&) {
    attach(world);
}

void AudioSystem::fixedStep(World& world, float) {
    attach(world);
}

void AudioSystem::afterUpdate(World& world) {
    attach(world);
}

void AudioSystem::afterLateUpdate(World& world) {
    attach(world);
    const float dt = world.clock().unscaledDeltaTime();

    if (AudioListener* listener = activeListener()) {
        const Transform& t = listener->transform();
        const Vec3 p = t.position();
        mListener.velocity = dt > 0.0f ? (p - mLastListenerPosition) / dt : Vec3{0.0f};
        mListener.position = p;
        mListener.rotation = t.rotation();
        mLastListenerPosition = p;
    } else {
        mListener.position = Vec3{0.0f};
        mListener.rotation = Quat{1.0f, 0.0f, 0.0f, 0.0f};
        mListener.velocity = Vec3{0.0f};
    }
    mDevice->setListener(mListener);

    // This frame's values govern this frame's advance.
    for (AudioSource* s : mSources) {
        const Vec3 p = s->transform().position();
        // Velocity is measured from movement: 0.5 m in 0.02 s gives 25 m/s. The first frame after
        // enabling has nothing to compare with and gives 0.
        s->mVelocity = s->mHasLastPosition && dt > 0.0f ? (p - s->mLastPosition) / dt : Vec3{0.0f};
        s->mLastPosition = p;
        s->mHasLastPosition = true;
        if (!s->mVoice.valid() && s->mOneShotCount == 0) {
            continue;
        }
        VoiceParams params = s->voiceParams();
        mDevice->setParams(s->mVoice, params);
        // The unscaled volume is kept aside because params is reused: at volume 0.5, two one-shots
        // of scale 0.5 each get 0.25, not 0.25 and then 0.125.
        const float volume = params.volume;
        params.loop = false;
        for (int i = 0; i < s->mOneShotCount; ++i) {
            const auto& shot = s->mOneShots[static_cast<std::size_t>(i)];
            params.volume = volume * shot.scale;
            mDevice->setParams(shot.voice, params);
        }
    }

    mDevice->update(world.clock().frameCount() == mAttachFrame ? 0.0 : static_cast<double>(dt));
    // The larger value wins, so the world's audio clock does not run backwards here.
    world.clock().setDspTime(std::max(world.clock().dspTime(), toWorldTime(mDevice->dspTime())));

    for (AudioSource* s : mSources) {
        // prune must run for ordinary sources too, so it stands before the mTemporary test.
        if (!s->prune() && s->mTemporary) {
            s->mTemporary = false;
            world.destroy(s->gameObject());
        }
    }
}

AudioSource* AudioSystem::playAt(World& world, const AudioClip* c, Vec3 position, float volume, float spatialBlend,
                                 float pitch, float minDistance, float maxDistance) {
    if (c == nullptr) {
        return nullptr;
    }
    attach(world);
    GameObject& go = world.createObject(position, Quat{1.0f, 0.0f, 0.0f, 0.0f}, "One shot audio");
    auto& source = go.add<AudioSource>();
    if (source.mSystem != this) {
        // This system belongs to another world: nothing can play here.
        world.destroy(go);
        return nullptr;
    }
    source.playOnEnable = false;
    // These must be set before the voice starts, because voiceParams reads them.
    source.volume = volume;
    source.spatialBlend = spatialBlend;
    source.pitch = pitch;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.clip = AssetRef{"clip", c->name()};
    source.mTemporary = true;
    // Plays the given clip directly, without looking its name up. If no voice is free, the id is
    // invalid and the object is destroyed after the next lateUpdate.
    source.mVoice = mDevice->play(*c, source.voiceParams(), -std::numeric_limits<double>::infinity());
    return &source;
}

AudioSource* AudioSystem::playAt(World& world, const AssetRef& ref, Vec3 position, float volume, float spatialBlend,
                                 float pitch, float minDistance, float maxDistance) {
    return playAt(world, clip(ref), position, volume, spatialBlend, pitch, minDistance, maxDistance);
}

void registerAudioTypes(TypeRegistry& registry) {
    registerType<AudioSource>(registry, "AudioSource");
    registerType<AudioListener>(registry, "AudioListener");
}

} // namespace platform
