// Euler angles, look rotations and the interpolation helpers game code leans on every frame.

#include "platform/core/Math.hpp"

#include "MathTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using math_test::SameRotation;
using math_test::Vec3Near;
using platform::Quat;
using platform::Vec3;
using ::testing::AllOf;
using ::testing::FloatNear;
using ::testing::Ge;
using ::testing::Le;
using ::testing::Lt;

// One frame at 60 Hz. A factor such as 80 * kDt comes to 1.33, so a single frame can ask for more
// than the whole way.
constexpr float kDt = 1.0f / 60.0f;

// ---- Euler angles ----------------------------------------------------------------------------

struct AxesCase {
    const char* name;
    // Pitch, yaw and roll in degrees, as x, y and z. The vectors below are where the world's axes
    // must end up.
    Vec3 angles;
    Vec3 forward;
    Vec3 up;
    Vec3 right;
    friend void PrintTo(const AxesCase& c, std::ostream* os) { *os << c.name; }
};

class EulerAxes : public ::testing::TestWithParam<AxesCase> {};

// Z first, then X, then Y: pitch 90 looks down, yaw 90 looks right, roll 90 turns right into up.
TEST_P(EulerAxes, fromEulerTurnsTheAxesInZThenXThenYOrder) {
    const AxesCase& c = GetParam();
    const Quat q = platform::fromEuler(c.angles);

    // The three axes together pin the rotation down; forward alone would miss a wrong roll.
    EXPECT_THAT(q * platform::kWorldForward, Vec3Near(c.forward, 1e-5f));
    EXPECT_THAT(q * platform::kWorldUp, Vec3Near(c.up, 1e-5f));
    EXPECT_THAT(q * platform::kWorldRight, Vec3Near(c.right, 1e-5f));
}

const float kHalfRoot3 = std::sqrt(3.0f) / 2.0f;

// RollIsAppliedBeforePitch, traced: the roll of 90 leaves forward alone, moves up to (-1, 0, 0)
// and right to (0, 1, 0). The pitch of 30 about x then lowers forward to (0, -0.5, 0.866), leaves
// up where it is and tips right to (0, 0.866, 0.5). With the two swapped, forward would end at
// (0.5, 0, 0.866).
INSTANTIATE_TEST_SUITE_P(
    Math, EulerAxes,
    ::testing::Values(
        AxesCase{"Pitch90LooksDown", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        AxesCase{"Yaw90LooksRight", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        AxesCase{"Roll90TurnsRightIntoUp", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        // A page lying face down, turned to face the left: pitch before yaw.
        AxesCase{"PageRotation90_270_0", {90, 270, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // Roll happens before pitch, so the pitch acts on the rolled frame's up.
        AxesCase{"RollIsAppliedBeforePitch", {30, 0, 90}, {0, -0.5f, kHalfRoot3}, {-1, 0, 0}, {0, kHalfRoot3, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The angles read back are listed apart from the input because several sets of angles describe one
// rotation and eulerAngles returns just one of them.
struct EulerCase {
    const char* name;
    Vec3 angles;
    Vec3 readBack;
    friend void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.name; }
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, readsBackTheExpectedAnglesInZeroTo360) {
    const EulerCase& c = GetParam();
    const Vec3 read = platform::eulerAngles(platform::fromEuler(c.angles));

    // Compared number by number, unlike the rotation test below, so this fixes which of the
    // equivalent sets is returned.
    EXPECT_THAT(read, Vec3Near(c.readBack, 2e-3f));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_THAT(read[axis], AllOf(Ge(0.0f), Lt(360.0f))) << "axis " << axis;
    }
}

TEST_P(EulerRoundTrip, anglesReadBackRebuildTheSameRotation) {
    const Quat q = platform::fromEuler(GetParam().angles);

    EXPECT_THAT(platform::fromEuler(platform::eulerAngles(q)), SameRotation(q, 0.01f));
}

// Pitch 120 is the same rotation as pitch 60 with yaw and roll both turned by 180, and the second
// form is the one returned. At the poles the roll reads 0 and goes into the yaw: looking down 30 -
// 20 = 10, looking up 30 + 20 = 50. At 89.8 and 270.1 the three angles are still told apart, so
// the folding must not begin that early.
INSTANTIATE_TEST_SUITE_P(
    Math, EulerRoundTrip,
    ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 0}},
                      EulerCase{"PageRotation90_270_0", {90, 270, 0}, {90, 270, 0}},
                      EulerCase{"AllThreeAxes", {30, 45, 60}, {30, 45, 60}},
                      EulerCase{"NegativeAnglesWrapInto0To360", {-30, -45, -60}, {330, 315, 300}},
                      EulerCase{"FullTurnOfYawReadsZero", {0, 360, 0}, {0, 0, 0}},
                      EulerCase{"PitchPastVerticalReadsAsFlippedYawAndRoll", {120, 0, 0}, {60, 180, 180}},
                      EulerCase{"LookingStraightUp", {270, 10, 0}, {270, 10, 0}},
                      // Straight down, roll and yaw turn about the same axis: the roll is read as yaw.
                      EulerCase{"StraightDownFoldsRollIntoYaw", {90, 30, 20}, {90, 10, 0}},
                      EulerCase{"StraightUpFoldsRollIntoYaw", {270, 30, 20}, {270, 50, 0}},
                      // Just short of straight down (a camera clamped below the vertical).
                      EulerCase{"NearlyStraightDown", {89.8f, 30, 20}, {89.8f, 30, 20}},
                      EulerCase{"NearlyStraightUp", {-89.9f, 30, -70}, {270.1f, 30, 290}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers 8 * 4 * 3 = 96 rotations. Near the poles the angles read back may differ from x, y and z,
// so the rebuilt rotation is compared and not the angles.
TEST(Math, eulerAnglesOfAnyRotationStayInZeroTo360AndRebuildIt) {
    // A grid that crosses every quadrant, the poles and tiny negative angles.
    for (float x : {-1e-4f, 0.0f, 44.0f, 89.99f, 90.0f, 135.0f, 269.9f, 300.0f}) {
        for (float y : {-1e-4f, 0.0f, 170.0f, 359.0f}) {
            for (float z : {-1e-4f, 10.0f, 200.0f}) {
                const Quat q = platform::fromEuler(x, y, z);
                const Vec3 read = platform::eulerAngles(q);
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_THAT(read[axis], AllOf(Ge(0.0f), Lt(360.0f))) << x << ", " << y << ", " << z;
                }
                ASSERT_THAT(platform::fromEuler(read), SameRotation(q, 0.01f)) << x << ", " << y << ", " << z;
            }
        }
    }
}

// The range includes 0 but not 360, so 360 reads 0, and 720.5 reads 0.5 after two whole turns.
TEST(Math, wrapAngleMapsIntoZeroTo360) {
    EXPECT_FLOAT_EQ(platform::wrapAngle(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(platform::wrapAngle(360.0f), 0.0f);
    EXPECT_FLOAT_EQ(platform::wrapAngle(720.5f), 0.5f);
    // -1e-6 + 360 rounds to 360 in float: it must still read 0, not 360.
    EXPECT_THAT(platform::wrapAngle(-1e-6f), AllOf(Ge(0.0f), Lt(360.0f)));
}

// ---- look rotation ---------------------------------------------------------------------------

struct LookCase {
    const char* name;
    Vec3 forward;
    Vec3 up;
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class LookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotation, forwardPointsAlongTheDirectionAndUpStaysAsCloseAsPossible) {
    const LookCase& c = GetParam();
    const Quat q = platform::lookRotation(c.forward, c.up);
    const Vec3 f = glm::normalize(c.forward);
    // The part of c.up at right angles to forward. For forward (1, 1, 0) and up (0, 1, 0): f is
    // (0.707, 0.707, 0), the dot product 0.707, the remainder (-0.5, 0.5, 0), normalised (-0.707,
    // 0.707, 0). Parallel vectors would leave nothing to normalise, so they must stay out of these
    // cases; the next test covers them.
    const Vec3 expectedUp = glm::normalize(c.up - f * glm::dot(c.up, f));

    EXPECT_THAT(q * platform::kWorldForward, Vec3Near(f, 1e-5f));
    EXPECT_THAT(q * platform::kWorldUp, Vec3Near(expectedUp, 1e-5f));
    // Left-handed: right = up x forward.
    EXPECT_THAT(q * platform::kWorldRight, Vec3Near(glm::cross(expectedUp, f), 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(Math, LookRotation,
                         ::testing::Values(LookCase{"AlongWorldForwardIsIdentity", {0, 0, 1}, {0, 1, 0}},
                                           LookCase{"Right", {1, 0, 0}, {0, 1, 0}},
                                           LookCase{"BackwardsUnnormalised", {0, 0, -5}, {0, 1, 0}},
                                           LookCase{"UpAndRight", {1, 1, 0}, {0, 1, 0}},
                                           LookCase{"DownAndAhead", {0, -3, 1}, {0, 1, 0}},
                                           LookCase{"CustomUp", {1, 0, 1}, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With up parallel to forward their cross product is zero, and normalising that would give NaN.
// Either check would fail on a NaN. The roll is left open, since no direction for up is checked.
TEST(Math, lookRotationAlongUpStillPointsForwardThere) {
    for (const Vec3 forward : {Vec3{0, 1, 0}, Vec3{0, -3, 0}}) {
        const Quat q = platform::lookRotation(forward, platform::kWorldUp);

        EXPECT_THAT(q * platform::kWorldForward, Vec3Near(glm::normalize(forward), 1e-5f));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
}

// A zero vector has no direction, so the answer is no turn. Quat takes w first, which makes 1, 0,
// 0, 0 the identity.
TEST(Math, lookRotationOfZeroForwardIsIdentity) {
    EXPECT_THAT(platform::lookRotation(Vec3{0.0f}), SameRotation(Quat{1, 0, 0, 0}, 1e-4f));
}

TEST(Math, angleAxisAboutAZeroAxisIsNoTurnRatherThanAScaling) {
    const Quat q = platform::angleAxis(90.0f, Vec3{0.0f});

    // The usual half-angle formula with a zero axis leaves just w = cos 45 = 0.707, which is no
    // unit quaternion. The length is checked apart because turning a vector by it may still return
    // the vector unchanged.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    const Vec3 v{1, 2, 3};
    EXPECT_THAT(q * v, Vec3Near(v, 1e-6f));
}

// ---- slerp and lerp --------------------------------------------------------------------------

TEST(Math, slerpClampsItsFactor) {
    const Quat a = platform::fromEuler(0, 0, 0);
    const Quat b = platform::fromEuler(0, 90, 0);

    EXPECT_THAT(platform::slerp(a, b, -1.0f), SameRotation(a, 1e-3f));
    // 80 / 60 = 1.33 is past the end and must stop at b instead of turning on to 120 degrees.
    EXPECT_THAT(platform::slerp(a, b, 80.0f * kDt), SameRotation(b, 1e-3f));
    EXPECT_THAT(platform::slerp(a, b, 0.5f), SameRotation(platform::fromEuler(0, 45, 0), 1e-3f));
}

TEST(Math, slerpTakesTheShortestArc) {
    const Quat a = platform::fromEuler(0, 0, 0);
    const Quat b = platform::fromEuler(0, 270, 0);

    // 270 to the right is 90 to the left: half way is 45 to the left, not 135 to the right.
    EXPECT_THAT(platform::slerp(a, b, 0.5f), SameRotation(platform::fromEuler(0, 315, 0), 1e-3f));
    // -b is the same rotation as b, so the way round must not depend on which of the two signs is
    // passed.
    EXPECT_THAT(platform::slerp(a, -b, 0.5f), SameRotation(platform::fromEuler(0, 315, 0), 1e-3f));
}

// lerp holds its factor between 0 and 1, while lerpUnclamped goes on: 2 + (4 - 2) * 2 = 6. The
// vector check has a tolerance of 0, so a factor above 1 has to give the target itself.
TEST(Math, lerpClampsItsFactorSoLargeFrameFactorsSnapToTheTarget) {
    EXPECT_FLOAT_EQ(platform::lerp(2.0f, 4.0f, 80.0f * kDt), 4.0f);
    EXPECT_FLOAT_EQ(platform::lerp(2.0f, 4.0f, -3.0f), 2.0f);
    EXPECT_FLOAT_EQ(platform::lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_THAT(platform::lerp(Vec3{0.0f}, Vec3{1, 2, 3}, 1.5f), Vec3Near(Vec3{1, 2, 3}, 0.0f));
}

// ---- moveTowards -----------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    float current;
    float target;
    float maxDelta;
    float expected;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class MoveTowards : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTowards, stepsByAtMostMaxDeltaAndLandsExactlyOnTheTarget) {
    const MoveCase& c = GetParam();
    EXPECT_FLOAT_EQ(platform::moveTowards(c.current, c.target, c.maxDelta), c.expected);
}

// From 0 towards 10 by 3 gives 3, and from 9 by 3 stops at 10, not 12. The large step works out at
// about 220. A step of 0 is allowed and changes nothing.
INSTANTIATE_TEST_SUITE_P(Math, MoveTowards,
                         ::testing::Values(MoveCase{"StepsUp", 0, 10, 3, 3}, MoveCase{"StepsDown", 10, 0, 3, 7},
                                           MoveCase{"LastStepLandsOnTarget", 9, 10, 3, 10},
                                           MoveCase{"LargeStepLandsOnTarget", 0, 1, 220 * kDt * 60, 1},
                                           MoveCase{"AtTargetStays", -5, -5, 1, -5},
                                           MoveCase{"ZeroStepStays", 2, 5, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scalar step is 0.3 / 7, about 0.043, so 1 is reached on the 24th step; the point has 13
// units to go at 0.37 a step and arrives on the 36th. The remaining frames show that both then
// stay put.
TEST(Math, moveTowardsNeverPassesTheTargetOverManyFrames) {
    float value = 0.0f;
    Vec3 point{0.0f};
    const Vec3 goal{3, -4, 12};
    for (int frame = 0; frame < 200; ++frame) {
        value = platform::moveTowards(value, 1.0f, 0.3f * 1.0f / 7.0f);
        point = platform::moveTowards(point, goal, 0.37f);
        ASSERT_LE(value, 1.0f);
        ASSERT_LE(platform::distance(point, Vec3{0.0f}), platform::magnitude(goal) + 1e-5f);
    }
    // Exact equality needs the last step to return the target itself; summed steps could end a
    // rounding error away.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(point, goal);
}

TEST(Math, moveTowardsForVectorsStepsAlongTheLine) {
    // The distance is 5, so a step of 2 covers 2 / 5 of each component. In the next check the
    // distance is 0, and dividing by it would give NaN.
    EXPECT_THAT(platform::moveTowards(Vec3{0.0f}, Vec3{3, 4, 0}, 2.0f), Vec3Near(Vec3{1.2f, 1.6f, 0}, 1e-6f));
    EXPECT_EQ(platform::moveTowards(Vec3{1, 1, 1}, Vec3{1, 1, 1}, 0.0f), (Vec3{1, 1, 1}));
}

// ---- deltaAngle ------------------------------------------------------------------------------

struct DeltaCase {
    const char* name;
    float a;
    float b;
    float expected;
    friend void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.name; }
};

class DeltaAngle : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaAngle, isTheSignedShortestDifference) {
    const DeltaCase& c = GetParam();
    EXPECT_THAT(platform::deltaAngle(c.a, c.b), FloatNear(c.expected, 1e-4f));
}

// The expected value is b - a brought into the range above -180 and up to 180. From 350 to 10 that
// is -340 + 360 = 20, and from 720 to -540 it is -1260 + 4 * 360 = 180. Half a turn has two
// equally short ways and reads +180 in both directions.
INSTANTIATE_TEST_SUITE_P(
    Math, DeltaAngle,
    ::testing::Values(DeltaCase{"QuarterRight", 0, 90, 90}, DeltaCase{"QuarterLeft", 0, 270, -90},
                      DeltaCase{"AcrossZeroUp", 350, 10, 20}, DeltaCase{"AcrossZeroDown", 10, 350, -20},
                      DeltaCase{"HalfTurnIsPlus180", 0, 180, 180}, DeltaCase{"HalfTurnBackIsAlsoPlus180", 180, 0, 180},
                      DeltaCase{"MinusHalfTurnIsPlus180", 0, -180, 180}, DeltaCase{"FullTurnsCancel", 10, 370, 0},
                      DeltaCase{"LargeInputs", 720, -540, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Math, deltaAngleStaysAboveMinus180AndAtMost180) {
    // The uneven steps give whole and fractional differences across nearly four turns either way.
    for (float a = -720.0f; a <= 720.0f; a += 37.25f) {
        for (float b = -720.0f; b <= 720.0f; b += 11.5f) {
            const float d = platform::deltaAngle(a, b);
            ASSERT_GT(d, -180.0f) << a << " to " << b;
            ASSERT_LE(d, 180.0f) << a << " to " << b;
        }
    }
}

// ---- smoothDamp ------------------------------------------------------------------------------

TEST(Math, smoothDampConvergesWithoutOvershoot) {
    float value = 0.0f;
    // smoothDamp reads and updates the velocity, so one variable has to be kept for the whole
    // motion and not reset between frames.
    float velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 300; ++frame) {
        value = platform::smoothDamp(value, 10.0f, velocity, 0.3f, platform::kInfinity, kDt);
        ASSERT_GE(value, previous) << "frame " << frame;
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(Math, smoothDampOfVectorsConvergesWithoutOvershoot) {
    const Vec3 target{3, -4, 12};
    Vec3 value{0.0f};
    Vec3 velocity{0.0f};
    float previousDistance = platform::distance(value, target);
    for (int frame = 0; frame < 300; ++frame) {
        value = platform::smoothDamp(value, target, velocity, 0.3f, platform::kInfinity, kDt);
        const float d = platform::distance(value, target);
        ASSERT_LE(d, previousDistance) << "frame " << frame;
        // The motion starts at the origin, so target is also its direction; a negative dot product
        // means that the remaining way points back.
        ASSERT_GE(glm::dot(target - value, target), 0.0f) << "passed the target at frame " << frame;
        previousDistance = d;
    }
    EXPECT_THAT(value, Vec3Near(target, 1e-3f));
}

// At 1000 units a second one frame covers about 16.7, far beyond a target 1 away. The value is
// held at the target and the velocity cleared; if kept, it would carry over into the next frame.
TEST(Math, smoothDampStopsAtTheTargetWhenItsVelocityWouldCarryItPast) {
    float velocity = 1000.0f;
    EXPECT_FLOAT_EQ(platform::smoothDamp(0.0f, 1.0f, velocity, 0.3f, platform::kInfinity, kDt), 1.0f);
    EXPECT_FLOAT_EQ(velocity, 0.0f);

    Vec3 v{0, 0, 1000.0f};
    EXPECT_EQ(platform::smoothDamp(Vec3{0.0f}, Vec3{0, 0, 1}, v, 0.3f, platform::kInfinity, kDt), (Vec3{0, 0, 1}));
    EXPECT_EQ(v, Vec3{0.0f});
}

// A frame of no length must change nothing, hence the exact comparisons. A velocity worked out as
// distance over time would become 0 / 0 here.
TEST(Math, smoothDampWithZeroTimeStepLeavesValueAndVelocity) {
    float velocity = 2.5f;
    EXPECT_EQ(platform::smoothDamp(4.0f, 10.0f, velocity, 0.3f, platform::kInfinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 2.5f);

    Vec3 v{1, 2, 3};
    EXPECT_EQ(platform::smoothDamp(Vec3{4, 4, 4}, Vec3{0.0f}, v, 0.3f, platform::kInfinity, 0.0f), (Vec3{4, 4, 4}));
    EXPECT_EQ(v, (Vec3{1, 2, 3}));
}

// Dividing by a smoothing time of 0 would give infinity or NaN. The test asks for a finite value
// between start and target, not for arrival within the frame.
TEST(Math, smoothDampWithZeroSmoothTimeStillMovesWithoutBlowingUp) {
    float velocity = 0.0f;
    const float value = platform::smoothDamp(0.0f, 1.0f, velocity, 0.0f, platform::kInfinity, kDt);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_THAT(value, AllOf(Ge(0.0f), Le(1.0f)));
}

TEST(Math, smoothDampAngleTurnsTheShortWayAcrossZero) {
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        // The angle is not wrapped on the way: it climbs from 350 through 360 towards 370, so each
        // value can be compared with the one before. Below, wrapAngle brings 370 back to 10.
        const float next = platform::smoothDampAngle(angle, 10.0f, velocity, 0.14f, platform::kInfinity, kDt);
        ASSERT_GE(next, angle) << "turned the long way at frame " << frame;
        angle = next;
    }
    EXPECT_NEAR(platform::wrapAngle(angle), 10.0f, 1e-3f);
}

// ---- rounding --------------------------------------------------------------------------------

struct RoundCase {
    const char* name;
    float x;
    int expected;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }
};

class RoundHalfEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEven, roundsToNearestAndHalvesToEven) {
    EXPECT_EQ(platform::roundHalfEven(GetParam().x), GetParam().expected);
}

// Halves go to the even neighbour: 24.5 gives 24 but 25.5 gives 26, and -0.5 gives 0. Converting
// NaN or a float outside int's range is undefined behaviour in C++, so those inputs need results
// of their own: 0 for NaN, the nearer int limit for the rest.
INSTANTIATE_TEST_SUITE_P(
    Math, RoundHalfEven,
    ::testing::Values(RoundCase{"HealthReadout24Point5", 24.5f, 24}, RoundCase{"HealthReadout25Point5", 25.5f, 26},
                      RoundCase{"ZeroPoint5", 0.5f, 0}, RoundCase{"OnePoint5", 1.5f, 2},
                      RoundCase{"BelowHalf", 2.4f, 2}, RoundCase{"AboveHalf", 2.6f, 3},
                      RoundCase{"MinusZeroPoint5", -0.5f, 0}, RoundCase{"MinusOnePoint5", -1.5f, -2},
                      RoundCase{"Minus24Point5", -24.5f, -24}, RoundCase{"Minus25Point5", -25.5f, -26},
                      RoundCase{"MinusAboveHalf", -2.6f, -3},
                      RoundCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0},
                      RoundCase{"HugeSaturates", 1e10f, std::numeric_limits<int>::max()},
                      RoundCase{"HugeNegativeSaturates", -1e10f, std::numeric_limits<int>::min()},
                      RoundCase{"InfinitySaturates", platform::kInfinity, std::numeric_limits<int>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- angles between ----------------------------------------------------------------------------

TEST(Math, angleBetweenDirectionsIsUnsignedAndZeroForZeroVectors) {
    // Lengths do not matter, as the 5 here and the -2 below show.
    EXPECT_NEAR(platform::angle(Vec3{1, 0, 0}, Vec3{0, 0, 5}), 90.0f, 1e-4f);
    EXPECT_NEAR(platform::angle(Vec3{1, 0, 0}, Vec3{-2, 0, 0}), 180.0f, 1e-4f);
    EXPECT_NEAR(platform::angle(Vec3{0, 0, 1}, Vec3{0, 0, 1}), 0.0f, 1e-3f);
    // Dividing by the length of a zero vector would give NaN, so this case has a fixed answer.
    EXPECT_EQ(platform::angle(Vec3{0.0f}, Vec3{1, 0, 0}), 0.0f);
}

// q and -q are one rotation. Keeping the sign of the dot product would give 2 * acos(-0.707) = 270
// in the second check instead of 90.
TEST(Math, angleBetweenRotationsIgnoresTheSignOfTheQuaternion) {
    const Quat a = platform::fromEuler(0, 0, 0);
    const Quat b = platform::fromEuler(0, 90, 0);
    EXPECT_NEAR(platform::angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(platform::angle(a, -b), 90.0f, 1e-3f);
}

} // namespace
