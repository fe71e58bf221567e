// Stored integers (gold, progress) clamp at the int32 limits instead of wrapping.

#include "platform/core/Saturate.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The helpers are constexpr: the limits hold at compile time too.
static_assert(platform::addSaturating(kMax, 1) == kMax);
static_assert(platform::subSaturating(kMin, 1) == kMin);

// One row of the table below. The operation is a plain function pointer, so a single test body
// serves addition, subtraction and multiplication.
struct SaturateCase {
    const char* name;
    std::int32_t (*op)(std::int32_t, std::int32_t);
    std::int32_t a;
    std::int32_t b;
    std::int32_t expected;
    // gtest finds this friend through the argument's type and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const SaturateCase& c, std::ostream* os) { *os << c.name; }
};

class Saturating : public ::testing::TestWithParam<SaturateCase> {};

TEST_P(Saturating, clampsToTheInt32RangeInsteadOfWrapping) {
    const SaturateCase& c = GetParam();
    EXPECT_EQ(c.op(c.a, c.b), c.expected);
}

constexpr auto add = platform::addSaturating;
constexpr auto sub = platform::subSaturating;
constexpr auto mul = platform::mulSaturating;

// Some rows sit exactly at an edge: kMax + kMin is -1 and needs no clamp, while 0 - kMin is
// 2147483648, one more than kMax. 65536 * 65536 is 2^32, whose low 32 bits are all zero, so
// wrapping would give 0. Row names become test names and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Saturate, Saturating,
    ::testing::Values(
        SaturateCase{"AddInRange", add, 40, 2, 42}, SaturateCase{"AddPastMax", add, kMax, 1, kMax},
        SaturateCase{"AddPastMin", add, kMin, -1, kMin}, SaturateCase{"AddOppositeSignsAtLimits", add, kMax, kMin, -1},
        SaturateCase{"SubInRange", sub, 10, 25, -15}, SaturateCase{"SubPastMin", sub, kMin, 1, kMin},
        SaturateCase{"SubMinFromZero", sub, 0, kMin, kMax}, SaturateCase{"SubPastMax", sub, kMax, -1, kMax},
        SaturateCase{"MulInRange", mul, -6, 7, -42}, SaturateCase{"MulPastMax", mul, 65536, 65536, kMax},
        SaturateCase{"MulPastMin", mul, kMin, 2, kMin}, SaturateCase{"MulMinByMinusOne", mul, kMin, -1, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Saturate, saturate32ClampsWideValues) {
    // The low 32 bits of 2^40 are zero, so a plain narrowing cast would give 0 here instead of the
    // limit.
    EXPECT_EQ(platform::saturate32(std::int64_t{1} << 40), kMax);
    EXPECT_EQ(platform::saturate32(-(std::int64_t{1} << 40)), kMin);
    EXPECT_EQ(platform::saturate32(-7), -7);
}

} // namespace
