/*
 * Computes in 64 bits and clamps the result to the 32-bit range, so a sum, difference or product
 * that is too large stops at the nearest limit.
 */
#pragma once
// Arithmetic on stored integers (progress keys, prices) that clamps instead of overflowing.

#include <cstdint>
#include <limits>

namespace platform {

constexpr std::int32_t saturate32(std::int64_t v) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < kLowest ? kLowest : (v > kHighest ? kHighest : v));
}
constexpr std::int32_t addSaturating(std::int32_t a, std::int32_t b) {
    return saturate32(static_cast<std::int64_t>(a) + b);
}
constexpr std::int32_t subSaturating(std::int32_t a, std::int32_t b) {
    return saturate32(static_cast<std::int64_t>(a) - b);
}
constexpr std::int32_t mulSaturating(std::int32_t a, std::int32_t b) {
    // Even -2^31 times itself is 2^62 and fits. 100000 * 100000 gives 2147483647.
    return saturate32(static_cast<std::int64_t>(a) * b);
}

} // namespace platform
