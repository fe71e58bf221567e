// The world's random source: repeatable per seed, with inclusive integer and closed float ranges.

#include "platform/core/Random.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

using platform::Random;
using ::testing::AllOf;
using ::testing::Ge;
using ::testing::Le;
using ::testing::Lt;

constexpr std::uint64_t kSeed = 12345;

// The generator is taken by reference, so the draws advance the caller's object and a second call
// carries on where the first stopped. Comparing two results therefore compares the sequences from
// the state each generator was in.
std::vector<std::uint32_t> draws(Random& random, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(random.nextU32());
    }
    return out;
}

TEST(Random, theSameSeedGivesTheSameSequence) {
    Random a(kSeed);
    Random b(kSeed);
    EXPECT_EQ(draws(a, 1000), draws(b, 1000));
}

TEST(Random, differentSeedsGiveDifferentSequences) {
    Random a(kSeed);
    Random b(kSeed + 1);
    EXPECT_NE(draws(a, 16), draws(b, 16));
}

TEST(Random, reseedingStartsTheSequenceAgain) {
    Random random(kSeed);
    const auto first = draws(random, 50);
    // The 50 draws above have moved the generator on, so the next 50 can match them only if
    // reseeding puts back the whole starting state.
    random.reseed(kSeed);
    EXPECT_EQ(draws(random, 50), first);
}

TEST(Random, rangeInclusiveCoversBothEndsAndNothingOutside) {
    Random random(kSeed);
    // The set drops repeats, so it ends up holding exactly the distinct values seen. With 2000
    // draws over six values, each face is expected over 300 times, and the fixed seed makes the
    // outcome the same on every run.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.rangeInclusive(1, 6);
        ASSERT_THAT(v, AllOf(Ge(1), Le(6)));
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Random, rangeInclusiveGivesTheLowerArgumentWhenTheRangeIsEmptyOrReversed) {
    Random random(kSeed);
    // Reversed bounds are not swapped here, unlike in rangeClosed: (5, 2) gives 5, the first
    // argument, and never 2 to 5.
    EXPECT_EQ(random.rangeInclusive(5, 2), 5);
    EXPECT_EQ(random.rangeInclusive(3, 3), 3);
    EXPECT_EQ(random.rangeInclusive(-1, -7), -1);
}

TEST(Random, rangeInclusiveHandlesTheWholeIntRange) {
    Random random(kSeed);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The distance between these bounds is 4294967295, which does not fit in an int, and the
        // number of possible values, 2^32, does not fit in 32 bits either.
        const int v = random.rangeInclusive(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, rangeClosedStaysWithinItsBoundsInEitherOrder) {
    Random random(kSeed);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_THAT(random.rangeClosed(-2.5f, 7.25f), AllOf(Ge(-2.5f), Le(7.25f)));
        ASSERT_THAT(random.rangeClosed(90.0f, -90.0f), AllOf(Ge(-90.0f), Le(90.0f)));
    }
}

TEST(Random, rangeClosedAtTheVeryTopOfTheUnitRangeStillStaysWithinBounds) {
    // This seed's first draw is within 2^-25 of 1, so value01 rounds to exactly 1. With these
    // bounds a + (b - a) * 1 rounds past b in float arithmetic.
    constexpr std::uint64_t kTopSeed = 49734131;
    // This generator only proves the precondition. Reading value01 uses up the first draw, so each
    // range check below starts its own generator from the same seed to meet that draw again.
    Random top(kTopSeed);
    ASSERT_EQ(top.value01(), 1.0f);

    const float a = -13.7f;
    const float b = -5.6163f;
    Random random(kTopSeed);
    EXPECT_THAT(random.rangeClosed(a, b), AllOf(Ge(a), Le(b)));
    Random reversed(kTopSeed);
    EXPECT_THAT(reversed.rangeClosed(b, a), AllOf(Ge(a), Le(b)));
}

TEST(Random, value01AndAngle360StayInTheirRanges) {
    Random random(kSeed);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_THAT(random.value01(), AllOf(Ge(0.0f), Le(1.0f)));
        // The upper bound is strict, because 360 would be the same direction as 0.
        ASSERT_THAT(random.angle360(), AllOf(Ge(0.0f), Lt(360.0f)));
    }
}

TEST(Random, indexCoversEveryPositionAndGivesZeroForAnEmptyList) {
    Random random(kSeed);
    EXPECT_EQ(random.index(0), 0);
    EXPECT_EQ(random.index(-3), 0);
    EXPECT_EQ(random.index(1), 0);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int v = random.index(5);
        ASSERT_THAT(v, AllOf(Ge(0), Lt(5)));
        seen.insert(v);
    }
    // Each value was checked to lie in 0 to 4, so five distinct values mean that every position
    // came up.
    EXPECT_EQ(seen.size(), 5u);
}

} // namespace
