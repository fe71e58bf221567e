/*
 * Steps a 64-bit state to draw 32-bit numbers and maps them to integers, floats and angles. The
 * mappings all draw through nextU32(), so the order of calls decides what each one gets.
 */
#include "platform/core/Random.hpp"

#include <algorithm>

namespace platform {

void Random::reseed(std::uint64_t seed) {
    mState = 0;
    // The increment has to be odd for the generator to reach its full period.
    mIncrement = (seed << 1u) | 1u;
    nextU32();
    mState += 0x853c49e6748fea9bULL ^ seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = mState;
    mState = old * 6364136223846793005ULL + mIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::rangeInclusive(int a, int b) {
    if (b <= a) {
        return a;
    }
    // Widened first, as b - a can overflow an int. The full int range gives a span of 2^32, so
    // limit is 2^32 too and no draw is rejected.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
        draw = nextU32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

float Random::value01() {
    return static_cast<float>(static_cast<double>(nextU32()) / 4294967295.0);
}

float Random::rangeClosed(float a, float b) {
    // a + (b - a) * t can round just past b when t is 1 (or nearly): keep the promise of [a, b].
    return std::clamp(a + (b - a) * value01(), std::min(a, b), std::max(a, b));
}

int Random::index(int n) {
    return n <= 0 ? 0 : rangeInclusive(0, n - 1);
}

float Random::angle360() {
    const float a = static_cast<float>(static_cast<double>(nextU32()) / 4294967296.0 * 360.0);
    // The largest draw is just below 360 as a double but rounds to 360.0f.
    return a >= 360.0f ? 0.0f : a;
}

} // namespace platform
