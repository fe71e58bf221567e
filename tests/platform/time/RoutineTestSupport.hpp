#pragma once
// A routine scheduler driven frame by frame, on a hand-set clock or on a real Clock.

#include "platform/time/Clock.hpp"
#include "platform/time/Routine.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace routine_test {

constexpr float kDt = 1.0f / 60.0f;

/// Time that moves only when a test says so.
struct FakeTime final : platform::RoutineScheduler::TimeSource {
    double seconds = 0.0;
    std::int64_t frames = 0;
    double now() const override { return seconds; }
    std::int64_t frame() const override { return frames; }
};

/// The world's view of a Clock: scaled time and the frame count.
struct ClockTime final : platform::RoutineScheduler::TimeSource {
    platform::Clock clock;
    double now() const override { return clock.time(); }
    std::int64_t frame() const override { return clock.frameCount(); }
};

/// Owners are opaque keys; any distinct addresses will do.
struct Owner {
    int id = 0;
};

/// What the routines under test did, in order.
using Trace = std::vector<std::string>;

} // namespace routine_test
