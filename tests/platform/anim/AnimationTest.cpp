/*
 * Checks the playback rules of the Animation component: weights during fades, layers, time scale,
 * wrap modes, reverse play, and what stopping or disabling does to a clip's time. The tests share
 * one path: player() builds an object with clips that don't start by themselves, play() or
 * crossFade() starts one, and run() steps the world so that the AnimationSystem advances the
 * states. The AnimationState objects are then read directly. Expected values follow from 0.1 s
 * frames, and several clip lengths fall between two frames so that rounding can't decide whether
 * an end was reached.
 */
#include "AnimTestSupport.hpp"

#include <gmock/gmock.h>

namespace platform::test {
namespace {

using ::testing::FloatNear;

TEST_F(AnimTest, a_cross_fade_moves_both_weights_linearly_over_its_length) {
    Animation& anim = player({clip("walk", 1.0f, WrapMode::loop), clip("run", 1.0f, WrapMode::loop)});
    anim.play("walk");
    ASSERT_TRUE(anim.crossFade("run", 0.4f));

    // One frame is 0.1 / 0.4 = a quarter of the fade. Here the two weights add up to 1 at each
    // check, so one rises by 0.25 per frame as the other falls.
    run(1);
    EXPECT_THAT(anim.state("run")->weight, FloatNear(0.25f, kTolerance));
    EXPECT_THAT(anim.state("walk")->weight, FloatNear(0.75f, kTolerance));
    run(1);
    EXPECT_THAT(anim.state("run")->weight, FloatNear(0.5f, kTolerance));
    EXPECT_THAT(anim.state("walk")->weight, FloatNear(0.5f, kTolerance));
    EXPECT_TRUE(anim.isPlaying("walk")) << "the faded-out clip plays until its weight reaches 0";

    // Four frames complete the 0.4 s fade. The old clip stops at weight 0 without a stop() from
    // the caller.
    run(2);
    EXPECT_THAT(anim.state("run")->weight, FloatNear(1.0f, kTolerance));
    EXPECT_FALSE(anim.isPlaying("walk"));
    EXPECT_THAT(anim.state("walk")->weight, FloatNear(0.0f, kTolerance));
    EXPECT_TRUE(anim.isPlaying("run"));
}

TEST_F(AnimTest, a_cross_fade_leaves_other_layers_alone_unless_asked_to_stop_all) {
    Animation& anim = player(
        {clip("idle", 1.0f, WrapMode::loop), clip("aim", 1.0f, WrapMode::loop), clip("fire", 1.0f, WrapMode::loop)});
    // Set before anything plays: on the shared layer 0, playing "aim" would stop "idle" and leave
    // the fade nothing to fade out.
    anim.state("aim")->layer = 1;
    anim.play("idle");
    anim.play("aim");
    anim.crossFade("fire", 0.2f);
    run(2);
    EXPECT_TRUE(anim.isPlaying("aim"));
    EXPECT_FALSE(anim.isPlaying("idle"));

    // With stopAll the fade reaches across layers, so "aim" on layer 1 ends along with "fire" on
    // layer 0.
    anim.crossFade("idle", 0.2f, PlayMode::stopAll);
    run(2);
    EXPECT_FALSE(anim.isPlaying("aim"));
    EXPECT_FALSE(anim.isPlaying("fire"));
    EXPECT_TRUE(anim.isPlaying("idle"));
}

TEST_F(AnimTest, play_starts_at_full_weight_and_stops_the_other_clips_of_its_layer) {
    Animation& anim =
        player({clip("a", 1.0f, WrapMode::loop), clip("b", 1.0f, WrapMode::loop), clip("c", 1.0f, WrapMode::loop)});
    anim.state("c")->layer = 2;
    anim.play("a");
    anim.play("c");
    // Stops "a", which shares layer 0 with it, but not "c" on layer 2. No frame is run in this
    // test, so the changes must take effect within play() itself.
    anim.play("b");
    EXPECT_FALSE(anim.isPlaying("a"));
    EXPECT_TRUE(anim.isPlaying("c"));
    EXPECT_FLOAT_EQ(anim.state("b")->weight, 1.0f);

    anim.play("a", PlayMode::stopAll);
    EXPECT_FALSE(anim.isPlaying("b"));
    EXPECT_FALSE(anim.isPlaying("c"));
}

// One row of the time scale table; the name becomes part of the test's name. The expected value is
// 10 frames * 0.1 s * timeScale / 4 s, for example 1.0 * 0.5 / 4 = 0.125.
struct TimeScaleCase {
    const char* name;
    float timeScale;
    float expectedNormalizedTime;
};

class NormalizedTimeUnderTimeScale : public AnimTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(NormalizedTimeUnderTimeScale, advances_with_the_scaled_frame_time) {
    // At 4 s the clip is far from its end after one second, so its wrap mode plays no part and it
    // is still playing in each case, also when frozen.
    Animation& anim = player({clip("open", 4.0f)});
    anim.play("open");
    world->clock().setTimeScale(GetParam().timeScale);

    run(10);

    EXPECT_THAT(anim.state("open")->normalizedTime(), FloatNear(GetParam().expectedNormalizedTime, kTolerance));
    EXPECT_TRUE(anim.isPlaying("open"));
}

INSTANTIATE_TEST_SUITE_P(Anim, NormalizedTimeUnderTimeScale,
                         ::testing::Values(TimeScaleCase{"full_speed", 1.0f, 0.25f},
                                           TimeScaleCase{"half_speed", 0.5f, 0.125f},
                                           TimeScaleCase{"frozen_when_paused", 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, a_once_clip_stops_at_its_end_and_rewinds) {
    // The end lies between frame 3 (0.3 s) and frame 4 (0.4 s), so the clip is clearly running
    // after three frames and clearly over after four.
    Animation& anim = player({clip("shoot", 0.35f, WrapMode::once)});
    anim.play("shoot");
    run(3);
    EXPECT_TRUE(anim.isPlaying("shoot"));
    EXPECT_THAT(anim.state("shoot")->time, FloatNear(0.3f, kTolerance));

    run(1);
    EXPECT_FALSE(anim.isPlaying("shoot"));
    EXPECT_FALSE(anim.isPlaying());
    // The time goes back to 0 rather than staying at the end, which sets once apart from
    // clampForever.
    EXPECT_FLOAT_EQ(anim.state("shoot")->time, 0.0f);
}

TEST_F(AnimTest, a_looping_clip_wraps_round_and_keeps_playing) {
    Animation& anim = player({clip("walk", 0.35f, WrapMode::loop)});
    anim.play("walk");
    // 0.4 s of play in a 0.35 s clip leaves 0.05 s. The overshoot is carried into the next round;
    // resetting to 0 would make a loop lose time on each round.
    run(4);
    EXPECT_TRUE(anim.isPlaying("walk"));
    EXPECT_THAT(anim.state("walk")->time, FloatNear(0.05f, kTolerance));
    EXPECT_THAT(anim.state("walk")->normalizedTime(), FloatNear(0.05f / 0.35f, kTolerance));
}

TEST_F(AnimTest, a_clamp_forever_clip_plays_past_its_end_with_normalized_time_above_one) {
    Animation& anim = player({clip("pose", 0.2f, WrapMode::clampForever)});
    anim.play("pose");
    // The state's time runs on to 0.4 s, so the normalized time is 0.4 / 0.2 = 2, while the time
    // used for sampling stays at the last moment of the clip, 0.2 s.
    run(4);
    EXPECT_TRUE(anim.isPlaying("pose"));
    EXPECT_THAT(anim.state("pose")->normalizedTime(), FloatNear(2.0f, kTolerance));
    EXPECT_THAT(anim.state("pose")->sampleTime(), FloatNear(0.2f, kTolerance));

    // Sets the time itself, 1.0 * 0.2 s, and so brings a state that ran past its end back to
    // exactly the end.
    anim.state("pose")->setNormalizedTime(1.0f);
    EXPECT_THAT(anim.state("pose")->time, FloatNear(0.2f, kTolerance));
}

TEST_F(AnimTest, a_negative_speed_plays_backwards_from_the_current_time) {
    Animation& anim = player({clip("sprint", 1.0f, WrapMode::clampForever)});
    AnimationState& s = *anim.state("sprint");
    anim.play("sprint");
    s.setNormalizedTime(1.0f);
    s.speed = -1.5f;

    // Each frame moves the time by 0.1 * -1.5 = -0.15 s, so two frames lead from 1.0 to 0.7.
    run(2);
    EXPECT_THAT(s.time, FloatNear(0.7f, kTolerance));
    // Six more frames take off another 0.9 s: 0.7 - 0.9 = -0.2. The time may go below zero, but
    // the sampled time is held at 0.
    run(6);
    EXPECT_LT(s.normalizedTime(), 0.0f) << "clampForever runs past the start too";
    EXPECT_FLOAT_EQ(s.sampleTime(), 0.0f);
}

TEST_F(AnimTest, a_once_clip_played_backwards_stops_when_it_reaches_the_start) {
    Animation& anim = player({clip("reload", 0.5f, WrapMode::once)});
    AnimationState& s = *anim.state("reload");
    anim.play("reload");
    // Goes to 0.05 after two frames and would be -0.05 after the third, so the start is crossed in
    // the third frame and never hit exactly.
    s.time = 0.25f;
    s.speed = -1.0f;
    run(2);
    EXPECT_TRUE(anim.isPlaying("reload"));
    run(1);
    EXPECT_FALSE(anim.isPlaying("reload"));
}

TEST_F(AnimTest, a_missing_clip_is_a_no_op_everywhere) {
    Animation& anim = player({clip("idle", 1.0f, WrapMode::loop)});
    anim.play("idle");

    EXPECT_FALSE(anim.play("Melee"));
    // The hard case is stopAll: the clip has to be looked up before the others are stopped, or a
    // misspelt name would silence "idle".
    EXPECT_FALSE(anim.crossFade("Melee", 0.2f, PlayMode::stopAll));
    anim.rewind("Melee");
    anim.stop("Melee");
    EXPECT_EQ(anim.state("Melee"), nullptr);
    EXPECT_FALSE(anim.hasState("Melee"));
    EXPECT_FALSE(anim.isPlaying("Melee"));
    run(1);
    EXPECT_TRUE(anim.isPlaying("idle")) << "the failed calls left the playing clip alone";
    EXPECT_FLOAT_EQ(anim.state("idle")->weight, 1.0f);
}

TEST_F(AnimTest, rewind_and_stop_reset_the_time) {
    Animation& anim = player({clip("a", 1.0f, WrapMode::loop), clip("b", 1.0f, WrapMode::loop)});
    // A layer of its own lets both clips play at once, so the test can show that rewind() touches
    // only the clip it names.
    anim.state("b")->layer = 1;
    anim.play("a");
    anim.play("b");
    run(3);
    anim.rewind("a");
    EXPECT_FLOAT_EQ(anim.state("a")->time, 0.0f);
    EXPECT_TRUE(anim.isPlaying("a"));
    EXPECT_GT(anim.state("b")->time, 0.0f);

    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(anim.state("b")->time, 0.0f);
}

TEST_F(AnimTest, a_disabled_player_is_frozen) {
    Animation& anim = player({clip("a", 1.0f, WrapMode::loop)});
    anim.play("a");
    run(2);
    anim.setEnabled(false);
    run(3);
    // The time is kept, not reset, and the disabled frames are not made up for: after enabling,
    // one frame leads from 0.2 to 0.3 and not to 0.6.
    EXPECT_THAT(anim.state("a")->time, FloatNear(0.2f, kTolerance));
    anim.setEnabled(true);
    run(1);
    EXPECT_THAT(anim.state("a")->time, FloatNear(0.3f, kTolerance));
}

TEST_F(AnimTest, the_default_clip_plays_on_enable_only_when_playing_automatically) {
    GameObject& go = world->createObject("Rig");
    // Inactive while it is set up, so that activating the object is the first enable and finds the
    // clip and the flag already in place.
    go.setActive(false);
    auto& anim = go.add<Animation>();
    anim.addClip(clip("incamera", 2.0f));
    anim.clip = "incamera";
    anim.setPlayAutomatically(false);
    go.setActive(true);
    EXPECT_FALSE(anim.isPlaying("incamera"));

    // The flag is read when the component becomes enabled, so the test turns it off and on again
    // to get a second enable with the flag set.
    anim.setEnabled(false);
    anim.setPlayAutomatically(true);
    anim.setEnabled(true);
    EXPECT_TRUE(anim.isPlaying("incamera"));
}

TEST_F(AnimTest, the_component_wrap_mode_applies_to_clips_without_their_own) {
    Animation& anim = player({clip("idle", 1.0f, WrapMode::useDefault), clip("shoot", 1.0f, WrapMode::once)});
    // With no wrap mode set on the component either, useDefault resolves to once.
    EXPECT_EQ(anim.state("idle")->wrapMode, WrapMode::once);
    anim.setWrapMode(WrapMode::loop);
    EXPECT_EQ(anim.state("idle")->wrapMode, WrapMode::loop);
    EXPECT_EQ(anim.state("shoot")->wrapMode, WrapMode::loop) << "setting it sets every state";
}

TEST_F(AnimTest, nothing_advances_without_an_animation_system) {
    // A second world with the same types but no system. play() marks the clip as playing by
    // itself; moving its time is the work of the AnimationSystem, so the step leaves it at 0.
    World bare(WorldConfig{1, &types, nullptr});
    GameObject& go = bare.createObject("Model");
    auto& anim = go.add<Animation>();
    anim.addClip(clip("a", 1.0f));
    anim.play("a");
    bare.step(kAnimDt);
    EXPECT_TRUE(anim.isPlaying("a"));
    EXPECT_FLOAT_EQ(anim.state("a")->time, 0.0f);
}

} // namespace
} // namespace platform::test
