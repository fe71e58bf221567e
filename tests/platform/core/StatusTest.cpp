/*
 * Checks how success and failure travel through Status and Result. A small helper returns either a
 * number or an error from the same function, and the tests read both outcomes through the bool
 * conversion, the message, the nested status and the fallback value.
 */
#include "platform/core/Status.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Result;
using platform::Status;

Result<int> half(int v) {
    if (v % 2 != 0) {
        // Both returns convert implicitly to Result<int>, so 3 yields a failure and 8 yields the
        // value 4.
        return Status::error("expected an even number, got " + std::to_string(v));
    }
    return v / 2;
}

TEST(Status, okAndErrorCarryTheirReason) {
    EXPECT_TRUE(Status::ok());
    EXPECT_TRUE(Status{}.message().empty());
    const Status failed = Status::error("no object named \"Mine\"");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), "no object named \"Mine\"");
    EXPECT_FALSE(Status::error("")) << "an empty reason still fails";
}

TEST(Result, holdsTheValueOrTheFailure) {
    const Result<int> good = half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 4);
    EXPECT_TRUE(good.status());
    const Result<int> bad = half(3);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.message(), "expected an even number, got 3");
    EXPECT_FALSE(bad.status());
    EXPECT_EQ(bad.valueOr(-1), -1);
    EXPECT_EQ(good.valueOr(-1), 4);
}

} // namespace
