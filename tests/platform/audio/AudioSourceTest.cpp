/*
 * Checks what a source does with its voices: the main clip, overlapping one-shots, and temporary
 * objects made by playAt. Most checks read the device directly, by asking for a voice's current
 * gain or the number of active voices. Source fields and positions that change during play reach
 * the device when the world is stepped, so a test that changes one runs a frame before it looks.
 */
#include "AudioTestSupport.hpp"

#include <gmock/gmock.h>

namespace platform::test {
namespace {

using ::testing::FloatNear;

// The gain is right as soon as the shot is played, 0.5 times 0.8, with no frame run. The voice
// keeps its own scale, so raising the source's volume to 1 later gives 0.8.
TEST_F(AudioTest, a_one_shot_plays_at_the_source_volume_times_its_scale) {
    AudioSource& s = source("beep");
    s.volume = 0.5f;
    const VoiceId shot = s.playOneShot(AssetRef{"clip", "shot"}, 0.8f);
    ASSERT_TRUE(shot.valid());
    EXPECT_THAT(audio->device().voiceGainNow(shot), FloatNear(0.4f, 1e-6f));
    EXPECT_EQ(s.clip.name, "beep") << "a one-shot leaves the clip alone";

    s.volume = 1.0f;
    run(1, 0.1f);
    EXPECT_THAT(audio->device().voiceGainNow(shot), FloatNear(0.8f, 1e-6f)) << "it follows the source's volume";
}

// The three voices are the main clip and two shots started a frame apart; the first shot, 0.3 s
// long, is still sounding when the second begins. Stopping the source ends them all.
TEST_F(AudioTest, one_shots_overlap_and_stop_with_the_source) {
    AudioSource& s = source("beep");
    s.play();
    const VoiceId a = s.playOneShot(AssetRef{"clip", "shot"});
    run(1, 0.1f);
    const VoiceId b = s.playOneShot(AssetRef{"clip", "shot"});
    EXPECT_EQ(audio->device().activeVoiceCount(), 3);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(audio->device().isPlaying(a));
    EXPECT_FALSE(audio->device().isPlaying(b));
}

// Each way of playing has to put up with a name that is not there. The shot clip does exist, so
// the tex case shows that the kind of the reference is checked as well as its name.
TEST_F(AudioTest, a_missing_clip_plays_nothing) {
    AudioSource& s = source("no_such_clip");
    s.play();
    s.playScheduled(dsp() + 0.1);
    EXPECT_FALSE(s.playOneShot(AssetRef{"clip", "nope"}).valid());
    EXPECT_FALSE(s.playOneShot(AssetRef{"tex", "shot"}).valid()) << "only clip references name clips";
    EXPECT_FALSE(s.playOneShot(nullptr).valid());
    run(1, 0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->device().activeVoiceCount(), 0);
}

// The source is already enabled when the flag is set, and setting the flag starts nothing by
// itself. Switching it off and on again is what triggers the start.
TEST_F(AudioTest, enabling_a_source_set_to_play_on_enable_starts_it_and_disabling_stops_it) {
    AudioSource& s = source("beep");
    EXPECT_FALSE(s.isPlaying());
    s.playOnEnable = true;
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->device().activeVoiceCount(), 0);
}

TEST_F(AudioTest, a_positional_source_fades_linearly_between_min_and_max_distance) {
    GameObject& ears = world->createObject("Camera");
    ears.add<AudioListener>();
    AudioSource& s = source("beep");
    s.spatialBlend = 1.0f;
    s.minDistance = 1.0f;
    s.maxDistance = 11.0f;
    // Looping keeps the half-second clip alive however many frames the checks take.
    s.loop = true;
    s.play();

    // Halfway along the fade: (11 - 6) / (11 - 1) = 0.5.
    s.transform().setPosition({0.0f, 0.0f, 6.0f});
    run(1, 0.1f);
    EXPECT_THAT(audio->device().voiceGainNow(s.voice()), FloatNear(0.5f, 1e-5f));

    // Moving the listener counts as much as moving the source. The two are now 0.5 m apart, and
    // the fade does not rise above 1.
    ears.transform().setPosition({0.0f, 0.0f, 5.5f});
    run(1, 0.1f);
    EXPECT_THAT(audio->device().voiceGainNow(s.voice()), FloatNear(1.0f, 1e-5f)) << "inside the min distance";

    // 94.5 m is past the maximum distance, where the gain is exactly 0.
    s.transform().setPosition({0.0f, 0.0f, 100.0f});
    run(1, 0.1f);
    EXPECT_FLOAT_EQ(audio->device().voiceGainNow(s.voice()), 0.0f);

    s.spatialBlend = 0.0f;
    run(1, 0.1f);
    EXPECT_FLOAT_EQ(audio->device().voiceGainNow(s.voice()), 1.0f) << "a flat sound ignores distance";
}

// Muting sets the gain to 0 but does not pause: the position still moves on by the frame.
TEST_F(AudioTest, a_muted_source_is_silent_but_keeps_playing) {
    AudioSource& s = source("beep");
    s.mute = true;
    s.play();
    run(1, 0.1f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(audio->device().voiceGainNow(s.voice()), 0.0f);
    EXPECT_THAT(s.time(), FloatNear(0.1f, 1e-5f));
}

// The clip lasts 0.3 s, so the object is there after two frames of 0.1 s and gone after the third.
TEST_F(AudioTest, play_at_a_point_removes_its_object_once_the_clip_ends) {
    AudioSource* s =
        audio->playAt(*world, AssetRef{"clip", "shot"}, {1.0f, 2.0f, 3.0f}, 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
    ASSERT_NE(s, nullptr);
    // A handle can still be asked whether the object is alive once it has been destroyed. The
    // source pointer must not be used after that point.
    const Handle<GameObject> object(&s->gameObject());
    EXPECT_EQ(object->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(s->isPlaying());

    run(2, 0.1f);
    EXPECT_TRUE(object.alive());
    run(1, 0.1f);
    EXPECT_FALSE(object.alive()) << "gone at the end of the frame the clip ended in";
    EXPECT_EQ(world->find("One shot audio"), nullptr);
}

// The object count shows that the clip is checked before an object is left in the world.
TEST_F(AudioTest, play_at_a_point_with_a_missing_clip_makes_nothing) {
    const std::size_t before = world->objectCount();
    EXPECT_EQ(audio->playAt(*world, AssetRef{"clip", "nothing"}, Vec3{0.0f}), nullptr);
    // The cast selects the overload that takes a clip pointer.
    EXPECT_EQ(audio->playAt(*world, static_cast<const AudioClip*>(nullptr), Vec3{0.0f}), nullptr);
    EXPECT_EQ(world->objectCount(), before);
}

// Playing without a system is quietly ignored, so a world with no audio can hold the same objects.
// Its clock still runs, moved by the world itself.
TEST_F(AudioTest, a_source_without_an_audio_system_does_nothing) {
    World bare(WorldConfig{1, &types, nullptr});
    auto& s = bare.createObject("Speaker").add<AudioSource>();
    s.clip = AssetRef{"clip", "beep"};
    s.play();
    bare.step(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_THAT(bare.clock().dspTime(), ::testing::DoubleNear(0.1, kClockTolerance)) << "unscaled time drives it";
}

// The clock never moves here and every voice is given the same start time, so the oldest is the
// one played first. When the pool is full a new sound is not refused; it takes over the first
// voice, while the last one keeps playing.
TEST_F(AudioTest, the_voice_pool_gives_way_to_new_sounds_from_the_oldest) {
    AudioSource& s = source("beep");
    std::vector<VoiceId> voices;
    for (int i = 0; i < AudioDevice::kMaxVoices; ++i) {
        voices.push_back(audio->device().play(*audio->clip("beep"), s.voiceParams(), 0.0));
    }
    EXPECT_EQ(audio->device().activeVoiceCount(), AudioDevice::kMaxVoices);
    const VoiceId extra = audio->device().play(*audio->clip("beep"), s.voiceParams(), 0.0);
    EXPECT_TRUE(extra.valid());
    EXPECT_FALSE(audio->device().isPlaying(voices.front()));
    EXPECT_TRUE(audio->device().isPlaying(voices.back()));
}

// Asks the registry for each field by name; no scene is loaded.
TEST_F(AudioTest, scene_data_sets_every_source_field) {
    // A dormant object can take the component without waking it.
    GameObject& go = world->createDormant("Npc", nullptr);
    auto& s = world->add<AudioSource>(go);
    const TypeInfo* type = types.find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* field :
         {"clip", "volume", "pitch", "spatialBlend", "panStereo", "minDistance", "maxDistance", "rolloff", "loop",
          "playOnEnable", "dopplerLevel", "bypassEffects", "bypassListenerEffects", "bypassReverbZones", "mute"}) {
        EXPECT_NE(type->field(field), nullptr) << field;
    }
    EXPECT_NE(types.find("AudioListener"), nullptr);
    // A clip reference that was never set reads as none.
    EXPECT_EQ(type->field("clip")->text(s), "none");
}

} // namespace
} // namespace platform::test
