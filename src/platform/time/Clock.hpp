#pragma once

#include <cstdint>

namespace platform {

/// The world's clocks. Scaled time stops at time scale 0; unscaled time and the frame loop go on.
/// The frame driver calls beginFrame once per frame and consumeFixedStep for each fixed step.
class Clock {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    /// A frame longer than this counts as this long for scaled time (a debugger stop or a slow
    /// load must not make the physics catch up for seconds).
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float time() const { return static_cast<float>(mTime); }
    float deltaTime() const { return mDeltaTime; }
    float smoothDeltaTime() const { return mSmoothDeltaTime; }
    float unscaledTime() const { return static_cast<float>(mUnscaledTime); }
    float unscaledDeltaTime() const { return mUnscaledDeltaTime; }
    float timeScale() const { return mTimeScale; }
    /// Clamped to at least 0; a NaN is ignored.
    void setTimeScale(float scale);
    float fixedDeltaTime() const { return mFixedDeltaTime; }
    /// Clamped to at least 0.0001 s; a NaN is ignored.
    void setFixedDeltaTime(float dt);
    float fixedTime() const { return static_cast<float>(mFixedTime); }
    std::int64_t frameCount() const { return mFrameCount; }
    /// Scaled seconds since the active scene loaded.
    float timeSinceLoad() const { return static_cast<float>(mTime - mSceneLoadTime); }
    /// Seconds of audio played. Advanced by the audio device, or by unscaled time when there is none.
    double dspTime() const { return mDspTime; }
    void setDspTime(double t) { mDspTime = t; }
    /// True while the audio device drives dspTime; otherwise beginFrame advances it.
    void setDspDrivenByDevice(bool driven) { mDspDriven = driven; }

    /// Starts a frame that lasted `unscaledDt` seconds of real (or simulated) time.
    void beginFrame(float unscaledDt);
    /// True, and advances the fixed clock, while a fixed step is due this frame.
    bool consumeFixedStep();
    /// Called at each scene load: restarts timeSinceLoad and restores the default fixed step.
    void markSceneLoad();

private:
    double mTime = 0.0;
    double mUnscaledTime = 0.0;
    double mFixedTime = 0.0;
    double mFixedAccumulator = 0.0;
    double mSceneLoadTime = 0.0;
    double mDspTime = 0.0;
    float mDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    float mSmoothDeltaTime = 0.0f;
    float mTimeScale = 1.0f;
    float mFixedDeltaTime = kDefaultFixedDeltaTime;
    std::int64_t mFrameCount = 0;
    int mFixedStepsThisFrame = 0;
    bool mDspDriven = false;
};

} // namespace platform
