#pragma once

#include <cstdint>

namespace platform {

/// The world's one source of randomness (PCG32). The same seed gives the same draws on every
/// machine: the range mappings below are our own, not the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint32_t nextU32();

    /// Integer in [a, b], both ends included. Gives a when b < a.
    int rangeInclusive(int a, int b);
    /// Float in [a, b], both ends included (order of a and b does not matter).
    float rangeClosed(float a, float b);
    /// Float in [0, 1].
    float value01();
    /// Index in [0, n); 0 when n <= 0 (callers test for empty lists first).
    int index(int n);
    /// Angle in degrees in [0, 360).
    float angle360();

private:
    std::uint64_t mState = 0;
    std::uint64_t mIncrement = 0;
};

} // namespace platform
