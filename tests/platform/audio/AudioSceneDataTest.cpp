/*
 * Loads sources from scene JSON and checks that their fields and their start on enable come
 * through, then checks how the active listener and the master volume shape a voice's gain. Loaded
 * objects are looked up by name in the fixture's world, and stepping that world carries changed
 * values to the device.
 */
#include "AudioTestSupport.hpp"
#include "SceneData.hpp"

#include "platform/data/Content.hpp"

#include <gmock/gmock.h>

#include <filesystem>

namespace platform::test {
namespace {

using ::testing::FloatNear;
using ::testing::HasSubstr;

class AudioSceneData : public AudioTest {
protected:
    // Loads into the fixture's own world with its type registry, which is why the JSON can name
    // audio components. Pass error to get the reason for a refusal.
    bool load(const std::string& json, std::string* error = nullptr) {
        return ::platform::test::loadSceneText(*world, types, json, error);
    }
};

// The JSON leaves out playOnEnable, so the sound starts by that field's default. One 0.1 s frame
// at pitch 1.5 moves it 0.15 s.
TEST_F(AudioSceneData, a_source_declared_in_a_scene_plays_on_enable_with_its_values) {
    ASSERT_TRUE(load(R"({"objects": [{"id": "box", "name": "MysteryBox", "components": [
        {"type": "AudioSource", "clip": "clip:beep", "volume": 0.5, "pitch": 1.5, "spatialBlend": 1,
         "minDistance": 1, "maxDistance": 50, "rolloff": "linear", "loop": true, "dopplerLevel": 0,
         "bypassEffects": true, "bypassListenerEffects": true, "bypassReverbZones": true}]}]})"));
    auto* s = world->find("MysteryBox")->get<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_TRUE(s->bypassReverbZones);
    EXPECT_FLOAT_EQ(s->maxDistance, 50.0f);
    run(1, 0.1f);
    EXPECT_THAT(s->time(), FloatNear(0.15f, 1e-5f)) << "pitch 1.5";
}

TEST_F(AudioSceneData, a_source_that_does_not_play_on_enable_stays_quiet) {
    ASSERT_TRUE(load(R"({"objects": [{"id": "npc", "name": "Npc", "components": [
        {"type": "AudioSource", "clip": "clip:beep", "playOnEnable": false}]}]})"));
    EXPECT_FALSE(world->find("Npc")->get<AudioSource>()->isPlaying());
}

// A wrong word fails the load instead of falling back to a default curve, and the error names the
// field.
TEST_F(AudioSceneData, an_unknown_roll_off_is_refused) {
    std::string error;
    EXPECT_FALSE(load(R"({"objects": [{"id": "npc", "name": "Npc", "components": [
        {"type": "AudioSource", "rolloff": "logarithmic"}]}]})",
                      &error));
    EXPECT_THAT(error, HasSubstr("rolloff"));
}

// The source stays at the origin. From 10 m away the linear fade gives (11 - 10) / (11 - 1) = 0.1.
TEST_F(AudioTest, the_listener_enabled_last_is_the_one_that_hears) {
    GameObject& first = world->createObject("Camera");
    auto& a = first.add<AudioListener>();
    GameObject& second = world->createObject("Camera1");
    second.transform().setPosition({0.0f, 0.0f, 10.0f});
    auto& b = second.add<AudioListener>();
    EXPECT_EQ(audio->activeListener(), &b);

    AudioSource& s = source("beep");
    s.spatialBlend = 1.0f;
    s.minDistance = 1.0f;
    s.maxDistance = 11.0f;
    s.loop = true;
    s.play();
    run(1, 0.1f);
    EXPECT_THAT(audio->device().voiceGainNow(s.voice()), FloatNear(0.1f, 1e-5f)) << "heard from 10 m away";

    // With the later listener off, the earlier one takes over again. It stands at the source,
    // inside the minimum distance, so the gain is 1.
    b.setEnabled(false);
    EXPECT_EQ(audio->activeListener(), &a);
    run(1, 0.1f);
    EXPECT_THAT(audio->device().voiceGainNow(s.voice()), FloatNear(1.0f, 1e-5f));
}

TEST_F(AudioTest, the_master_volume_scales_every_voice) {
    AudioSource& s = source("beep");
    s.volume = 0.5f;
    s.play();
    audio->setVolume(0.5f);
    run(1, 0.1f);
    EXPECT_THAT(audio->device().voiceGainNow(s.voice()), FloatNear(0.25f, 1e-6f));
}

} // namespace
} // namespace platform::test
