/*
 * Checks the factory for the desktop audio device on machines with sound and on those without. A
 * device name that cannot be opened must give the null device, and so must the default device
 * where there is no output; a world then runs its audio on that null device. Two of the tests
 * depend on the machine: each asks isNull() and skips itself when it finds the other kind, so one
 * machine exercises just one of them.
 */
#include "AudioTestSupport.hpp"

#include "platform/backend/desktop/OpenALAudioDevice.hpp"
#include "platform/core/Log.hpp"

#include <gmock/gmock.h>

namespace platform::test {
namespace {

using ::testing::HasSubstr;

struct CapturedLog {
    std::vector<std::pair<log::Level, std::string>> lines;
    // The callback keeps this, so a CapturedLog must stay where it was made. Declared after lines,
    // so the vector exists before the first message and outlives the subscription.
    log::Subscription subscription{
        [this](log::Level level, std::string_view text) { lines.emplace_back(level, std::string(text)); }};
};

TEST(OpenALAudioDevice, a_device_that_does_not_open_falls_back_to_the_null_device_with_one_info_line) {
    CapturedLog captured;
    auto device = makeOpenALAudioDevice("escapade: no such output device");
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->isNull());
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_EQ(captured.lines[0].first, log::Level::info);
    EXPECT_THAT(captured.lines[0].second, HasSubstr("without sound"));
}

TEST(OpenALAudioDevice, without_any_output_the_default_device_is_the_null_device_and_the_game_goes_on) {
    CapturedLog captured;
    auto device = makeOpenALAudioDevice();
    if (!device->isNull()) {
        GTEST_SKIP() << "this machine has an audio output: " << device->name();
    }
    EXPECT_EQ(captured.lines.size(), 1u);

    TypeRegistry types;
    registerAudioTypes(types);
    World world(WorldConfig{1, &types, nullptr});
    auto& audio = world.addSystem(std::make_unique<AudioSystem>(std::move(device), AudioSystemConfig{false}));
    audio.addClip(tone("beep", 0.5));
    auto& s = world.createObject("Speaker").add<AudioSource>();
    s.clip = AssetRef{"clip", "beep"};
    s.play();
    world.step(0.1f);
    // Playback time must advance without any output: one step of 0.1 s into a clip of 0.5 s leaves
    // the source playing at 0.1.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1f, 1e-5f);
}

TEST(OpenALAudioDevice, a_real_device_plays_and_retires_voices_when_one_exists) {
    auto device = makeOpenALAudioDevice();
    if (device->isNull()) {
        GTEST_SKIP() << "no audio output on this machine";
    }
    const AudioClip clip = tone("beep", 0.2);
    device->addClip(clip);
    VoiceParams params;
    params.volume = 0.0f; // silent: a test must not make noise
    const VoiceId v = device->play(clip, params, device->dspTime() + 0.05);
    EXPECT_TRUE(device->isPlaying(v));
    EXPECT_NEAR(device->voiceStartTime(v) - device->dspTime(), 0.05, 1e-9);
    device->stop(v);
    EXPECT_FALSE(device->isPlaying(v));
}

} // namespace
} // namespace platform::test
