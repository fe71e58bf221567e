/*
 * Checks that sounds start and advance by the audio clock and not by frame boundaries. Each test
 * steps a world with frame lengths it chooses, reads the clock through dsp, and compares it with a
 * source's start time and playback position. No real time passes, so the expected positions can be
 * worked out by hand from the frames and the pitch.
 */
#include "AudioTestSupport.hpp"

#include <gmock/gmock.h>

namespace platform::test {
namespace {

using ::testing::DoubleNear;
using ::testing::FloatNear;

// Both starts, 0.05 and 0.147 s after t0, fall inside one 0.25 s frame. Afterwards the first has
// played 0.2 s and the second 0.103 s; starts rounded to the frame would leave no gap between
// them.
TEST_F(AudioTest, two_shots_scheduled_0_097_s_apart_start_0_097_s_apart_even_with_slow_frames) {
    AudioSource& first = source();
    AudioSource& second = source("shot", "Alt");
    run(2, 0.25f);
    const double t0 = dsp();

    first.playScheduled(t0 + 0.05);
    second.playScheduled(t0 + 0.05 + 0.097);
    run(1, 0.25f);

    ASSERT_TRUE(first.isPlaying());
    ASSERT_TRUE(second.isPlaying());
    EXPECT_THAT(first.startDspTime(), DoubleNear(t0 + 0.05, kClockTolerance));
    EXPECT_THAT(second.startDspTime() - first.startDspTime(), DoubleNear(0.097, kClockTolerance));
    // Both have played exactly what the clock gave them since their own start.
    EXPECT_THAT(first.time(), FloatNear(0.25f - 0.05f, 1e-5f));
    EXPECT_THAT(first.time() - second.time(), FloatNear(0.097f, 1e-5f));
}

// Three frames reach 0.3 s, short of the 0.35 s asked for, so the position stays 0. The fourth
// reaches 0.4 s, which is 0.05 s into the sound.
TEST_F(AudioTest, a_scheduled_shot_waits_on_the_clock_across_frames) {
    AudioSource& s = source();
    run(1, 0.1f);
    const double t0 = dsp();
    s.playScheduled(t0 + 0.35);
    run(3, 0.1f);
    EXPECT_TRUE(s.isPlaying()) << "a scheduled sound counts as playing";
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    run(1, 0.1f);
    EXPECT_THAT(s.time(), FloatNear(0.05f, 1e-5f));
}

// The start is moved up to the current time and the clip plays from its beginning, so one frame
// later the position is 0.1 and not 1.1 s.
TEST_F(AudioTest, a_scheduled_time_in_the_past_starts_at_once) {
    AudioSource& s = source();
    run(4, 0.1f);
    const double now = dsp();
    s.playScheduled(now - 1.0);
    EXPECT_THAT(s.startDspTime(), DoubleNear(now, kClockTolerance));
    run(1, 0.1f);
    EXPECT_THAT(s.time(), FloatNear(0.1f, 1e-5f));
}

// The remaining voice is the waiting one, which holds its place in the device before it is heard.
TEST_F(AudioTest, a_new_schedule_cuts_the_sound_the_source_was_playing) {
    AudioSource& s = source("beep");
    s.play();
    run(2, 0.1f);
    ASSERT_THAT(s.time(), FloatNear(0.2f, 1e-5f));

    s.playScheduled(dsp() + 0.5);
    run(1, 0.1f);
    EXPECT_FLOAT_EQ(s.time(), 0.0f) << "the old sound stopped; the new one has not started";
    EXPECT_EQ(audio->device().activeVoiceCount(), 1);
}

// Time scale 0 stops scaled time only: three frames of 0.1 s still move clock and sound by 0.3 s.
TEST_F(AudioTest, the_audio_clock_and_sounds_go_on_at_time_scale_0) {
    AudioSource& s = source("beep");
    run(1, 0.1f);
    const double t0 = dsp();
    world->clock().setTimeScale(0.0f);
    s.play();
    run(3, 0.1f);
    EXPECT_THAT(dsp() - t0, DoubleNear(0.3, kClockTolerance));
    EXPECT_THAT(s.time(), FloatNear(0.3f, 1e-5f));
}

// This world first runs its clock without an audio system. The third frame must bring it to 0.3 s;
// if both the world and the new system added it, the clock would read 0.4.
TEST_F(AudioTest, the_audio_clock_never_counts_a_frame_twice_when_the_system_takes_it_over) {
    World w(WorldConfig{1, &types, nullptr});
    w.step(0.1f);
    w.step(0.1f);
    auto& system = w.addSystem(std::make_unique<AudioSystem>(makeNullAudioDevice(), AudioSystemConfig{false}));
    w.step(0.1f);
    EXPECT_THAT(w.clock().dspTime(), DoubleNear(0.3, kClockTolerance));
    w.step(0.25f);
    EXPECT_THAT(w.clock().dspTime(), DoubleNear(0.55, kClockTolerance));
    EXPECT_TRUE(system.device().isNull());
}

// A full second passes, twice the length of the clip, and the sound has neither moved nor ended.
// The later pitch takes effect without a restart, and 0.1 s at pitch 2 gives 0.2 s.
TEST_F(AudioTest, pitch_0_makes_no_progress_and_is_silent) {
    AudioSource& s = source("beep");
    s.pitch = 0.0f;
    s.play();
    run(10, 0.1f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_FLOAT_EQ(audio->device().voiceGainNow(s.voice()), 0.0f);

    s.pitch = 2.0f;
    run(1, 0.1f);
    EXPECT_THAT(s.time(), FloatNear(0.2f, 1e-5f));
}

// The clip lasts 0.3 s, so the third frame ends the single play. After ten frames the loop has
// gone round three times and is 0.1 s into the fourth; the wider tolerance allows for rounding
// over those rounds.
TEST_F(AudioTest, a_once_clip_stops_at_its_end_and_a_loop_goes_on) {
    AudioSource& once = source("shot");
    AudioSource& looped = source("shot", "Music");
    looped.loop = true;
    once.play();
    looped.play();
    run(2, 0.1f);
    EXPECT_TRUE(once.isPlaying());
    run(1, 0.1f);
    EXPECT_FALSE(once.isPlaying());
    run(7, 0.1f);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_THAT(looped.time(), FloatNear(0.1f, 1e-4f));
}

} // namespace
} // namespace platform::test
