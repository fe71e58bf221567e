/*
 * Lets the audio tests run sound on stepped frames, with no hardware and no waiting. A test makes
 * a source, starts it, steps the world with run, and reads the clock or the device. The clip
 * lengths, 0.5 s for beep and 0.3 s for shot, are what the tests' expected end times rest on.
 */
#pragma once
// A world with an AudioSystem on the null device and two small test clips.

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace platform::test {

// In seconds; it absorbs the rounding of float frame lengths such as 0.1f when they are added up.
inline constexpr double kClockTolerance = 1e-6;

/// A sine tone of `seconds` at 44100 Hz.
inline AudioClip tone(std::string name, double seconds, float hz = 440.0f) {
    // Rounded, so that a product just under a whole number does not lose a sample: 0.3 s gives
    // 13230.
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * AudioClip::kDefaultSampleRate)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / AudioClip::kDefaultSampleRate);
    }
    return AudioClip(std::move(name), std::move(s));
}

class AudioTest : public ::testing::Test {
protected:
    // The world is given a pointer to types, so types is filled first. It is also declared before
    // world and therefore outlives it.
    AudioTest() {
        registerAudioTypes(types);
        world = std::make_unique<World>(WorldConfig{1, &types, nullptr});
        audio = &world->addSystem(std::make_unique<AudioSystem>(makeNullAudioDevice(), AudioSystemConfig{false}));
        audio->addClip(tone("beep", 0.5));
        audio->addClip(tone("shot", 0.3, 220.0f));
    }

    /// A source on a new object, with `clip` and playOnEnable off.
    AudioSource& source(const std::string& clip = "shot", const std::string& name = "Speaker") {
        GameObject& go = world->createObject(name);
        auto& s = go.add<AudioSource>();
        s.playOnEnable = false;
        s.clip = AssetRef{"clip", clip};
        return s;
    }

    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            world->step(dt);
        }
    }

    double dsp() const { return world->clock().dspTime(); }

    TypeRegistry types;
    std::unique_ptr<World> world;
    // Owned by the world and valid only as long as the world is.
    AudioSystem* audio = nullptr;
};

} // namespace platform::test
