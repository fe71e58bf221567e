// The world's clocks: scaled and unscaled time, the fixed step and time since a scene load.

#include "platform/time/Clock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::Clock;
using ::testing::FloatNear;

// Drives the clock with made-up frame lengths, so no test depends on real time. Each test builds
// its own clock, passes seconds to beginFrame and then reads the totals that call advanced; fixed
// steps are drawn separately, by asking until none is due. Exact comparisons are used where a
// value must be untouched or zero, and tolerances where many small floats are summed.
constexpr float kDt = 1.0f / 60.0f;

// Drains the steps due since the last frame and returns how many there were, so a second call
// without a new frame should find none.
int fixedStepsIn(Clock& clock) {
    int n = 0;
    while (clock.consumeFixedStep()) {
        ++n;
    }
    return n;
}

TEST(Clock, timeScaleZeroStopsScaledTimeButNotUnscaledTimeOrFrames) {
    Clock clock;
    clock.setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) {
        clock.beginFrame(kDt);
        ASSERT_EQ(fixedStepsIn(clock), 0);
    }

    EXPECT_EQ(clock.time(), 0.0f);
    EXPECT_EQ(clock.deltaTime(), 0.0f);
    EXPECT_EQ(clock.smoothDeltaTime(), 0.0f);
    // 60 frames of 1/60 s add up to one second, give or take float rounding.
    EXPECT_THAT(clock.unscaledTime(), FloatNear(1.0f, 1e-5f));
    EXPECT_EQ(clock.frameCount(), 60);
}

TEST(Clock, smoothDeltaTimeFallsToZeroWhilePaused) {
    Clock clock;
    // A second of even frames lets the smoothed value settle at kDt, so the later zero is a real
    // fall.
    for (int i = 0; i < 60; ++i) {
        clock.beginFrame(kDt);
    }
    ASSERT_THAT(clock.smoothDeltaTime(), FloatNear(kDt, 1e-5f));

    clock.setTimeScale(0.0f);
    for (int i = 0; i < 120; ++i) {
        clock.beginFrame(kDt);
    }
    // Exact, so a smoothed value that merely decays close to zero fails.
    EXPECT_EQ(clock.smoothDeltaTime(), 0.0f);
}

TEST(Clock, theTimeScaleIsClampedAtZeroAndNaNIsIgnored) {
    Clock clock;
    // Set first so that ignoring NaN, which keeps 0.5, can be told from falling back to another
    // value.
    clock.setTimeScale(0.5f);
    clock.setTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(clock.timeScale(), 0.5f);
    clock.setTimeScale(-2.0f);
    EXPECT_EQ(clock.timeScale(), 0.0f);
}

TEST(Clock, theFixedStepHasAFloorAndNaNIsIgnored) {
    Clock clock;
    clock.setFixedDeltaTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(clock.fixedDeltaTime(), Clock::kDefaultFixedDeltaTime);
    clock.setFixedDeltaTime(0.0f);
    EXPECT_GT(clock.fixedDeltaTime(), 0.0f);
}

TEST(Clock, aLongFrameCountsAsAtMostAThirdOfASecondOfScaledTime) {
    Clock clock;
    clock.beginFrame(5.0f);

    EXPECT_THAT(clock.deltaTime(), FloatNear(Clock::kMaximumDeltaTime, 1e-6f));
    EXPECT_THAT(clock.unscaledDeltaTime(), FloatNear(5.0f, 1e-6f));
}

TEST(Clock, badFrameTimesCountAsZero) {
    Clock clock;
    clock.beginFrame(-1.0f);
    // Infinity must count as zero as well, not as the capped length a long finite frame gets;
    // otherwise time() would be above zero below.
    clock.beginFrame(std::numeric_limits<float>::infinity());
    clock.beginFrame(std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ(clock.time(), 0.0f);
    EXPECT_EQ(clock.unscaledTime(), 0.0f);
    EXPECT_EQ(clock.frameCount(), 3);
}

TEST(Clock, aBacklogOfFixedStepsIsCappedAndDropped) {
    Clock clock;
    clock.setFixedDeltaTime(0.001f);
    clock.beginFrame(1.0f); // a third of a second scaled: 333 steps due
    const int burst = fixedStepsIn(clock);
    // Checks only that a cap exists, not its size.
    EXPECT_LT(burst, 333);

    // The dropped backlog does not come back next frame.
    clock.beginFrame(kDt);
    // 1/60 s at 0.001 s a step is 16.67 steps, so 16 or 17 depending on the remainder carried in;
    // a kept backlog would add to that.
    EXPECT_THAT(fixedStepsIn(clock), ::testing::AllOf(::testing::Ge(16), ::testing::Le(17)));
}

TEST(Clock, aSceneLoadRestartsTimeSinceLoadAndRestoresTheDefaultFixedStep) {
    Clock clock;
    for (int i = 0; i < 60; ++i) {
        clock.beginFrame(kDt);
    }
    // Any value other than the default would do; it makes the reset visible.
    clock.setFixedDeltaTime(0.007f);

    clock.markSceneLoad();
    EXPECT_EQ(clock.timeSinceLoad(), 0.0f);
    EXPECT_EQ(clock.fixedDeltaTime(), Clock::kDefaultFixedDeltaTime);

    for (int i = 0; i < 30; ++i) {
        clock.beginFrame(kDt);
    }
    EXPECT_THAT(clock.timeSinceLoad(), FloatNear(0.5f, 1e-4f));
    // 60 frames before the load and 30 after make 1.5 s, so the load restarts timeSinceLoad() but
    // not time().
    EXPECT_THAT(clock.time(), FloatNear(1.5f, 1e-4f));
}

TEST(Clock, dspTimeFollowsUnscaledTimeUnlessTheAudioDeviceDrivesIt) {
    Clock clock;
    clock.setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) {
        clock.beginFrame(kDt);
    }
    EXPECT_NEAR(clock.dspTime(), 1.0, 1e-5);

    clock.setDspDrivenByDevice(true);
    clock.setDspTime(10.0);
    clock.beginFrame(kDt);
    // With the device driving, the frame adds nothing; otherwise this would read about 10.017.
    EXPECT_EQ(clock.dspTime(), 10.0);
}

} // namespace
