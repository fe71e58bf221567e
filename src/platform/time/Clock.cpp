#include "platform/time/Clock.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Enough fixed steps to cover a maximum-length frame at the smallest step we expect in play
// (bullet time scales the step down to about a third).
constexpr int kMaxFixedStepsPerFrame = 64;
} // namespace

void Clock::setTimeScale(float scale) {
    if (!std::isnan(scale)) {
        mTimeScale = std::max(0.0f, scale);
    }
}

void Clock::setFixedDeltaTime(float dt) {
    if (!std::isnan(dt)) {
        mFixedDeltaTime = std::max(0.0001f, dt);
    }
}

void Clock::beginFrame(float unscaledDt) {
    unscaledDt = std::isfinite(unscaledDt) ? std::max(0.0f, unscaledDt) : 0.0f;
    ++mFrameCount;
    mUnscaledDeltaTime = unscaledDt;
    mUnscaledTime += unscaledDt;
    if (!mDspDriven) {
        mDspTime += unscaledDt;
    }
    mDeltaTime = std::min(unscaledDt, kMaximumDeltaTime) * mTimeScale;
    mTime += mDeltaTime;
    // Smoothed over roughly the last ten frames; falls to 0 while paused.
    mSmoothDeltaTime += (mDeltaTime - mSmoothDeltaTime) * 0.2f;
    if (mSmoothDeltaTime < 1e-7f) {
        mSmoothDeltaTime = mDeltaTime;
    }
    mFixedAccumulator += mDeltaTime;
    mFixedStepsThisFrame = 0;
}

bool Clock::consumeFixedStep() {
    if (mTimeScale <= 0.0f || mFixedAccumulator + 1e-9 < mFixedDeltaTime) {
        return false;
    }
    if (mFixedStepsThisFrame >= kMaxFixedStepsPerFrame) {
        mFixedAccumulator = 0.0;
        return false;
    }
    ++mFixedStepsThisFrame;
    mFixedAccumulator -= mFixedDeltaTime;
    mFixedTime += mFixedDeltaTime;
    return true;
}

void Clock::markSceneLoad() {
    mSceneLoadTime = mTime;
    mFixedDeltaTime = kDefaultFixedDeltaTime;
}

} // namespace platform
