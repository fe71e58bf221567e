/*
 * Drives a NavCrowd over a ground with a wall and checks what its agents do, frame by frame. Most
 * tests add an agent, give it a destination, step the crowd by the fixed kDt and read back
 * position, velocity, path state and remaining distance. Planning happens during an update, so a
 * fresh request for a distant goal shows no path and an infinite remaining distance until the
 * crowd has stepped once; several checks depend on that order. The rest cover refused requests,
 * outdated ids, a full crowd, the lifetime of the mesh and repeatability.
 */
#include "NavTestScenes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace platform::nav {
namespace {

using namespace test;

// Long enough for any walk in the wall scene (about 13 m at 3.5 m/s).
constexpr int kWalkFrames = 60 * 12;

// GoogleTest builds a new fixture for each test, so no agents carry over from one to the next. The
// mesh must stay declared before the crowd, because members are initialised in declaration order
// and the crowd is constructed from it.
struct WallCrowd : ::testing::Test {
    NavMesh mesh = buildOrFail(wallSceneGeometry());
    NavCrowd crowd{mesh};

    // Steps until the agent has arrived (no path) or `frames` have passed; false if it never arrived.
    bool walkUntilArrived(AgentId id, int frames = kWalkFrames) {
        for (int i = 0; i < frames; ++i) {
            // The step comes before the check because a newly requested path is planned only
            // during an update.
            crowd.update(kDt);
            // A missing path alone is ambiguous: it is also missing while a request waits to be
            // planned. The finite distance rules that out. An agent without a destination reports
            // 0 and would count as arrived, so callers set a destination first.
            if (!crowd.hasPath(id) && crowd.remainingDistance(id) < kInfinity) {
                return true;
            }
        }
        return false;
    }
};

// The parameter is the stopping distance in metres. WallCrowd already derives from
// ::testing::Test, so only the parameter interface is added; TestWithParam would bring in a second
// Test base.
class WalkAroundWall : public WallCrowd, public ::testing::WithParamInterface<float> {};

TEST_P(WalkAroundWall, agent_reaches_the_goal_and_stops_within_its_stopping_distance) {
    AgentParams params;
    params.stoppingDistance = GetParam();
    const AgentId id = crowd.addAgent(kStart, params);
    ASSERT_TRUE(crowd.isOnMesh(id));
    ASSERT_TRUE(crowd.setDestination(id, kGoal));

    // The loop is written out instead of calling walkUntilArrived so that the position can be
    // checked against the wall after every step.
    bool arrived = false;
    for (int i = 0; i < kWalkFrames && !arrived; ++i) {
        crowd.update(kDt);
        ASSERT_FALSE(insideWallFootprint(crowd.position(id))) << "frame " << i;
        arrived = !crowd.hasPath(id) && crowd.remainingDistance(id) < kInfinity;
    }
    ASSERT_TRUE(arrived);
    run(crowd, 60); // braking to rest
    // For a stopping distance of 0 the arrival tolerance takes over as the limit, since the agent
    // need not reach the exact point. The extra 0.02 m allows for small numeric differences. The
    // lower bound further down goes negative for 0 and so only bites for the larger distances.
    const float allowed = std::max(GetParam(), NavCrowd::kArrivalTolerance) + 0.02f;
    EXPECT_LE(horizontalDistance(crowd.position(id), kGoal), allowed);
    // It stops at its stopping distance rather than walking on to the goal.
    EXPECT_GE(horizontalDistance(crowd.position(id), kGoal), GetParam() - NavCrowd::kArrivalTolerance - 0.15f);
    EXPECT_LE(crowd.remainingDistance(id), allowed);
    EXPECT_EQ(crowd.destination(id), kGoal);

    // At rest: no jitter over the next seconds.
    const Vec3 rest = crowd.position(id);
    for (int i = 0; i < 120; ++i) {
        crowd.update(kDt);
        // Compared exactly, not within a tolerance, so even a tiny drift in a single frame fails.
        ASSERT_EQ(crowd.position(id), rest) << "frame " << i;
    }
    EXPECT_EQ(crowd.velocity(id), Vec3{0.0f});
}

// Test names may hold only letters, digits and underscores, so the distance is written in whole
// decimetres: 2.5 becomes 25 and gives "stopping_distance_25_dm".
INSTANTIATE_TEST_SUITE_P(NavCrowd, WalkAroundWall, ::testing::Values(0.0f, 1.0f, 2.5f), [](const auto& info) {
    return "stopping_distance_" + std::to_string(static_cast<int>(info.param * 10)) + "_dm";
});

// The name doubles as the suffix of the generated test name, so it must be unique and made of
// letters, digits and underscores.
struct OffMeshCase {
    std::string name;
    Vec3 position;
};

class AgentOffMesh : public WallCrowd, public ::testing::WithParamInterface<OffMeshCase> {};

// An agent placed off the mesh is still a valid agent: it gets an id and keeps the position it was
// given, unsnapped, but refuses destinations.
TEST_P(AgentOffMesh, reports_it_and_never_moves) {
    const Vec3 where = GetParam().position;
    const AgentId id = crowd.addAgent(where);
    ASSERT_TRUE(crowd.isValid(id));
    EXPECT_FALSE(crowd.isOnMesh(id));
    EXPECT_FALSE(crowd.setDestination(id, kGoal));
    // Resuming must not set an agent moving that has nowhere to go.
    crowd.resume(id);
    run(crowd, 120);
    EXPECT_EQ(crowd.position(id), where);
    EXPECT_EQ(crowd.velocity(id), Vec3{0.0f});
    EXPECT_FALSE(crowd.hasPath(id));
    EXPECT_FALSE(crowd.destination(id).has_value());
}

// The cases miss the mesh in different ways: too high above walkable ground, far outside it, and
// only 0.6 m beyond its edge, where snapping to the nearest polygon would be most tempting.
INSTANTIATE_TEST_SUITE_P(NavCrowd, AgentOffMesh,
                         ::testing::Values(OffMeshCase{"above_the_ground", {0, 5, -5}},
                                           OffMeshCase{"far_away", {30, 0, 30}},
                                           OffMeshCase{"just_past_the_edge", {kGroundHalf + 0.6f, 0, -5}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WallCrowd, agent_given_again_and_again_the_place_it_stands_at_stands_firm) {
    // Walked to its goal, and one put down a few centimetres from its destination: every new
    // request for that destination finds it arrived, and it does not creep towards the exact point.
    struct Case {
        const char* name;
        bool walkThere;
        Vec3 destination;
    };
    // Both cases run in one crowd, one after the other, each with an agent of its own.
    for (const Case& c : {Case{"after_walking_there", true, kGoal},
                          Case{"from_a_few_centimetres", false, kStart + Vec3{0.06f, 0.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        const AgentId id = crowd.addAgent(kStart);
        ASSERT_TRUE(crowd.setDestination(id, c.destination));
        if (c.walkThere) {
            ASSERT_TRUE(walkUntilArrived(id));
            run(crowd, 60); // braking to rest
        }
        const Vec3 rest = crowd.position(id);
        for (int request = 0; request < 20; ++request) {
            ASSERT_TRUE(crowd.setDestination(id, c.destination));
            // Checked before any update: a request for the place the agent stands at is settled at
            // once, unlike a distant one, which waits for planning. The finite distance on the
            // next line tells this arrival apart from a pending request.
            EXPECT_FALSE(crowd.hasPath(id));
            EXPECT_LE(crowd.remainingDistance(id), NavCrowd::kArrivalTolerance);
            run(crowd, 20);
            // Twenty requests of 20 frames each give any creep 400 frames to show, and the
            // comparison is exact.
            ASSERT_EQ(crowd.position(id), rest) << "request " << request;
        }
        EXPECT_EQ(crowd.destination(id), c.destination);
        // A destination further off still sets it walking.
        ASSERT_TRUE(crowd.setDestination(id, rest + Vec3{0.0f, 0.0f, 1.5f}));
        // Half a second of walking; the destination is 1.5 m away, so the agent can pass the 0.5 m
        // mark without having to arrive.
        run(crowd, 30);
        EXPECT_GT(distance(crowd.position(id), rest), 0.5f);
        // Otherwise this agent would still be in the crowd during the next case and could push the
        // new one aside.
        crowd.removeAgent(id);
    }
}

// Stopping is a pause: the destination and the path outlive it, so resume needs no new request.
TEST_F(WallCrowd, stopped_agent_keeps_position_and_destination_and_resume_continues) {
    const AgentId id = crowd.addAgent(kStart);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    run(crowd, 60);
    const float leftBeforeStop = crowd.remainingDistance(id);

    crowd.stop(id);
    const Vec3 stoppedAt = crowd.position(id);
    // Read before the next update, so the stop has to clear the velocity itself rather than brake
    // over several frames.
    EXPECT_EQ(crowd.velocity(id), Vec3{0.0f});
    run(crowd, 120);
    EXPECT_TRUE(crowd.isStopped(id));
    EXPECT_EQ(crowd.position(id), stoppedAt);
    EXPECT_EQ(crowd.destination(id), kGoal);
    EXPECT_TRUE(crowd.hasPath(id));
    EXPECT_NEAR(crowd.remainingDistance(id), leftBeforeStop, 0.3f);

    crowd.resume(id);
    EXPECT_TRUE(walkUntilArrived(id));
    EXPECT_LE(horizontalDistance(crowd.position(id), kGoal), NavCrowd::kArrivalTolerance + 0.02f);
}

// The stop comes before there is any destination, which shows that the stopped state belongs to
// the agent and not to its current path. Planning still goes on while it stands.
TEST_F(WallCrowd, destination_set_on_a_stopped_agent_plans_a_path_but_does_not_resume_it) {
    const AgentId id = crowd.addAgent(kStart);
    crowd.stop(id);
    const Vec3 start = crowd.position(id);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    run(crowd, 120);
    EXPECT_EQ(crowd.position(id), start);
    EXPECT_TRUE(crowd.isStopped(id));
    EXPECT_TRUE(crowd.hasPath(id));
    // Around the wall, longer than straight through it.
    EXPECT_GT(crowd.remainingDistance(id), distance(kStart, kGoal) + 1.0f);
    // A finite distance shows that the path was really planned, as an unplanned one reports
    // infinity and would pass the check above.
    EXPECT_LT(crowd.remainingDistance(id), kInfinity);

    crowd.resume(id);
    run(crowd, 30);
    EXPECT_GT(distance(crowd.position(id), start), 0.5f);
}

TEST_F(WallCrowd, agent_at_speed_zero_stays_in_place_until_given_speed) {
    const AgentId id = crowd.addAgent(kStart);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    run(crowd, 30);
    crowd.setSpeed(id, 0.0f);
    // Taken right after the speed change and compared exactly below, so the agent may not coast to
    // a halt.
    const Vec3 held = crowd.position(id);
    run(crowd, 120);
    EXPECT_EQ(crowd.position(id), held);
    EXPECT_EQ(crowd.velocity(id), Vec3{0.0f});
    EXPECT_TRUE(crowd.hasPath(id));

    crowd.setSpeed(id, 3.5f);
    EXPECT_TRUE(walkUntilArrived(id));
}

TEST_F(WallCrowd, agent_never_goes_faster_than_its_speed) {
    AgentParams params;
    params.speed = 2.0f;
    // At 60 m/s^2 one frame can add 1 m/s, so the agent reaches 2 m/s within a few frames and any
    // overshoot would show.
    params.acceleration = 60.0f;
    const AgentId id = crowd.addAgent(kStart, params);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    float fastest = 0.0f;
    // Four seconds at 2 m/s cover at most 8 m, so the agent is still under way when the loop ends.
    for (int i = 0; i < 240; ++i) {
        crowd.update(kDt);
        fastest = std::max(fastest, glm::length(crowd.velocity(id)));
    }
    EXPECT_LE(fastest, 2.0f + 1e-3f);
    // Without a lower bound an agent that hardly moved would pass too.
    EXPECT_GT(fastest, 1.9f);
}

TEST_F(WallCrowd, acceleration_limits_how_fast_the_agent_speeds_up) {
    const AgentId id = crowd.addAgent(kStart);
    crowd.setAcceleration(id, 1.0f);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    run(crowd, 60);
    EXPECT_NEAR(glm::length(crowd.velocity(id)), 1.0f, 0.05f); // a second at 1 m/s^2
    crowd.setAcceleration(id, 60.0f);
    // Six frames at 60 m/s^2 allow a gain of 6 m/s, more than the 2.5 m/s missing between 1 and
    // the default speed of 3.5.
    run(crowd, 6);
    EXPECT_NEAR(glm::length(crowd.velocity(id)), 3.5f, 0.05f);
}

TEST_F(WallCrowd, stopping_distance_changed_on_the_way_applies_to_the_arrival) {
    const AgentId id = crowd.addAgent(kStart);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    run(crowd, 60);
    crowd.setStoppingDistance(id, 3.0f);
    EXPECT_EQ(crowd.params(id).stoppingDistance, 3.0f);
    ASSERT_TRUE(walkUntilArrived(id));
    run(crowd, 60);
    // Bounded on both sides: the agent neither walks on to the goal nor halts early.
    EXPECT_NEAR(horizontalDistance(crowd.position(id), kGoal), 3.0f, NavCrowd::kArrivalTolerance + 0.05f);
}

TEST_F(WallCrowd, radius_keeps_agents_apart) {
    const AgentId walker = crowd.addAgent({-6, 0, -6});
    const AgentId standing = crowd.addAgent({0, 0, -6});
    crowd.setRadius(standing, 1.0f);
    EXPECT_EQ(crowd.params(standing).radius, 1.0f);
    // The straight line to this destination runs through the standing agent, so the walker has to
    // go round it.
    ASSERT_TRUE(crowd.setDestination(walker, {6, 0, -6}));
    float closest = kInfinity;
    for (int i = 0; i < 300; ++i) {
        crowd.update(kDt);
        closest = std::min(closest, horizontalDistance(crowd.position(walker), crowd.position(standing)));
    }
    EXPECT_GT(closest, 1.3f); // 1.5 m of radii, less a little give
}

// Walks through the states in order: no destination (no path, distance 0), requested (no path,
// infinite), planned (path, finite) and arrived (no path, within tolerance).
TEST_F(WallCrowd, has_path_and_remaining_distance_follow_the_walk) {
    const AgentId id = crowd.addAgent(kStart);
    EXPECT_FALSE(crowd.hasPath(id));
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);

    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    EXPECT_FALSE(crowd.hasPath(id)); // planned during the next update
    EXPECT_EQ(crowd.remainingDistance(id), kInfinity);

    crowd.update(kDt);
    ASSERT_TRUE(crowd.hasPath(id));
    float pathLength = 0.0f;
    // The path is queried from where the agent stands after its first step, so both lengths are
    // measured from the same point.
    const std::vector<Vec3> path = mesh.findPath(crowd.position(id), kGoal);
    // Written as i + 1 < size because size() - 1 would wrap round for an empty path.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        pathLength += distance(path[i], path[i + 1]);
    }
    EXPECT_NEAR(crowd.remainingDistance(id), pathLength, 0.1f);

    float previous = crowd.remainingDistance(id);
    for (int i = 0; i < 10; ++i) {
        run(crowd, 30);
        if (!crowd.hasPath(id)) {
            break;
        }
        // Sampled every half second rather than every frame, so that small sideways corrections do
        // not count as a step back.
        EXPECT_LT(crowd.remainingDistance(id), previous);
        previous = crowd.remainingDistance(id);
    }
    ASSERT_TRUE(walkUntilArrived(id));
    EXPECT_FALSE(crowd.hasPath(id));
    EXPECT_LE(crowd.remainingDistance(id), NavCrowd::kArrivalTolerance + 0.02f);
}

TEST_F(WallCrowd, destination_far_from_the_mesh_is_refused_and_changes_nothing) {
    const AgentId id = crowd.addAgent(kStart);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    EXPECT_FALSE(crowd.setDestination(id, {0, 0, 40}));
    EXPECT_EQ(crowd.destination(id), kGoal);
    // The refused request must not cancel the earlier one either, which is still waiting to be
    // planned at this point.
    crowd.update(kDt);
    EXPECT_TRUE(crowd.hasPath(id));
}

TEST_F(WallCrowd, warp_moves_the_agent_onto_the_mesh_and_forgets_its_path) {
    const AgentId id = crowd.addAgent(kStart);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    run(crowd, 30);

    // The target lies 0.3 m above the ground; the agent must end up on the surface, not at the
    // height asked for.
    ASSERT_TRUE(crowd.warp(id, {6, 0.3f, 6}));
    EXPECT_NEAR(horizontalDistance(crowd.position(id), {6, 0, 6}), 0.0f, 1e-3f);
    EXPECT_NEAR(crowd.position(id).y, 0.0f, 0.02f);
    EXPECT_FALSE(crowd.hasPath(id));
    EXPECT_FALSE(crowd.destination(id).has_value());
    EXPECT_EQ(crowd.velocity(id), Vec3{0.0f});
    // Stepping on shows that nothing left over from the old walk pulls the agent away from its new
    // place.
    run(crowd, 30);
    EXPECT_NEAR(horizontalDistance(crowd.position(id), {6, 0, 6}), 0.0f, 1e-3f);

    const Vec3 before = crowd.position(id);
    // A warp to a place without mesh fails and leaves the agent where it was, still on the mesh.
    EXPECT_FALSE(crowd.warp(id, {30, 0, 30}));
    EXPECT_EQ(crowd.position(id), before);
    EXPECT_TRUE(crowd.isOnMesh(id));
}

TEST_F(WallCrowd, agent_added_off_the_mesh_walks_once_warped_onto_it) {
    const AgentId id = crowd.addAgent({30, 0, 30});
    ASSERT_FALSE(crowd.isOnMesh(id));
    ASSERT_TRUE(crowd.warp(id, kStart));
    EXPECT_TRUE(crowd.isOnMesh(id));
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    EXPECT_TRUE(walkUntilArrived(id));
}

TEST_F(WallCrowd, no_time_step_moves_nothing) {
    const AgentId id = crowd.addAgent(kStart);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    // The agent is in motion by now, so a zero step that still applied its velocity or turn would
    // show.
    run(crowd, 30);
    const Vec3 at = crowd.position(id);
    const float yaw = crowd.yaw(id);
    for (int i = 0; i < 10; ++i) {
        crowd.update(0.0f);
    }
    EXPECT_EQ(crowd.position(id), at);
    EXPECT_EQ(crowd.yaw(id), yaw);
}

TEST_F(WallCrowd, facing_turns_towards_the_movement_no_faster_than_the_angular_speed) {
    AgentParams params;
    params.angularSpeed = 90.0f;
    const AgentId id = crowd.addAgent({-8, 0, -5}, params);
    crowd.setYaw(id, 0.0f);                            // facing +Z
    ASSERT_TRUE(crowd.setDestination(id, {8, 0, -5})); // walking +X
    float previous = crowd.yaw(id);
    for (int i = 0; i < 30; ++i) {
        crowd.update(kDt);
        // At 90 degrees per second a frame of 1/60 s may turn the agent by 1.5 degrees at most.
        EXPECT_LE(std::abs(deltaAngle(previous, crowd.yaw(id))), 90.0f * kDt + 1e-3f) << i;
        previous = crowd.yaw(id);
    }
    EXPECT_LT(crowd.yaw(id), 89.0f); // half a second at 90 deg/s is not yet a quarter turn
    // With these frames the agent has had time for 135 degrees of turning, enough to finish the
    // quarter turn and settle.
    run(crowd, 60);
    EXPECT_NEAR(crowd.yaw(id), 90.0f, 1.0f);
    // Checks that the rotation agrees with the yaw: at 90 degrees the forward direction points
    // along +X.
    const Vec3 forward = rotate(crowd.rotation(id), kWorldForward);
    EXPECT_NEAR(forward.x, 1.0f, 1e-2f);
    EXPECT_NEAR(forward.z, 0.0f, 2e-2f);
}

// Removing an agent ends its id for good: a later agent gets a different one, even in the same
// slot. Calls with the old id do nothing and queries answer with defaults.
TEST_F(WallCrowd, stale_ids_are_harmless) {
    const AgentId gone = crowd.addAgent(kStart);
    crowd.removeAgent(gone);
    const AgentId current = crowd.addAgent(kStart);
    EXPECT_NE(gone, current);
    EXPECT_FALSE(crowd.isValid(gone));
    EXPECT_TRUE(crowd.isValid(current));
    EXPECT_EQ(crowd.agentCount(), 1);

    EXPECT_FALSE(crowd.setDestination(gone, kGoal));
    crowd.stop(gone);
    crowd.setSpeed(gone, 0.0f);
    EXPECT_FALSE(crowd.warp(gone, kGoal));
    // A second removal must neither lower the count nor take out the agent now living in the slot.
    crowd.removeAgent(gone);
    EXPECT_FALSE(crowd.isOnMesh(gone));
    EXPECT_EQ(crowd.position(gone), Vec3{0.0f});
    EXPECT_EQ(crowd.agentCount(), 1);

    // The live agent that took the slot is untouched.
    EXPECT_FALSE(crowd.isStopped(current));
    EXPECT_EQ(crowd.params(current).speed, AgentParams{}.speed);
    ASSERT_TRUE(crowd.setDestination(current, kGoal));
    EXPECT_TRUE(walkUntilArrived(current));
    EXPECT_FALSE(crowd.isValid(AgentId{}));
}

TEST_F(WallCrowd, full_crowd_refuses_more_agents) {
    // The first setting is the number of agents the crowd can hold, here two. It shares its mesh
    // with the fixture's own crowd.
    NavCrowd small(mesh, NavCrowdSettings{2, 1.0f});
    EXPECT_TRUE(small.addAgent(kStart).isSet());
    EXPECT_TRUE(small.addAgent(kGoal).isSet());
    const AgentId third = small.addAgent({5, 0, 5});
    // Refusal is reported through an unset id, so callers must check it before relying on the
    // agent.
    EXPECT_FALSE(third.isSet());
    EXPECT_FALSE(small.isValid(third));
}

// Both walk the same line in opposite directions and swap places, so neither can arrive without
// one giving way.
TEST_F(WallCrowd, agents_meeting_head_on_pass_each_other) {
    const AgentId a = crowd.addAgent({-3, 0, -6});
    const AgentId b = crowd.addAgent({3, 0, -6});
    ASSERT_TRUE(crowd.setDestination(a, {3, 0, -6}));
    ASSERT_TRUE(crowd.setDestination(b, {-3, 0, -6}));
    float closest = kInfinity;
    for (int i = 0; i < 300; ++i) {
        crowd.update(kDt);
        closest = std::min(closest, horizontalDistance(crowd.position(a), crowd.position(b)));
    }
    EXPECT_GT(closest, 0.8f); // two radii of 0.5, less a little give
    EXPECT_LT(horizontalDistance(crowd.position(a), {3, 0, -6}), 0.5f);
    EXPECT_LT(horizontalDistance(crowd.position(b), {-3, 0, -6}), 0.5f);
}

TEST(NavCrowdLifetime, crowd_keeps_working_after_its_mesh_object_is_gone) {
    // Held in an optional so that the mesh object can be destroyed while the crowd lives on.
    // Everything after the reset, planning included, must work from what the crowd itself keeps
    // hold of.
    std::optional<NavMesh> mesh = buildOrFail(wallSceneGeometry());
    NavCrowd crowd(*mesh);
    mesh.reset();
    const AgentId id = crowd.addAgent(kStart);
    ASSERT_TRUE(crowd.setDestination(id, kGoal));
    run(crowd, 60);
    EXPECT_TRUE(crowd.hasPath(id));
}

TEST(NavCrowdLifetime, crowd_from_a_moved_from_mesh_is_refused) {
    NavMesh mesh = buildOrFail(wallSceneGeometry());
    NavMesh taken = std::move(mesh);
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_THROW(NavCrowd{mesh}, std::invalid_argument);
}

// Five agents crossing each other's paths around the wall.
std::vector<Vec3> scriptedRun() {
    // The mesh is rebuilt on every run, so a difference in building it would show up in the
    // positions as well.
    const NavMesh mesh = buildOrFail(wallSceneGeometry());
    NavCrowd crowd(mesh);
    const std::array<std::pair<Vec3, Vec3>, 5> trips{{
        {{0, 0, -5}, {0, 0, 5}},
        {{1, 0, 5}, {-1, 0, -5}},
        {{-6, 0, -2}, {6, 0, 2}},
        {{6, 0, -3}, {-6, 0, 3}},
        {{-2, 0, -8}, {2, 0, 8}},
    }};
    std::vector<AgentId> ids;
    for (const auto& [from, to] : trips) {
        ids.push_back(crowd.addAgent(from));
        crowd.setDestination(ids.back(), to);
    }
    std::vector<Vec3> positions;
    for (int frame = 0; frame < 400; ++frame) {
        crowd.update(kDt);
        // Agent 2 stands still from frame 100 to 160 in the others' way, which brings stopping and
        // resuming into the comparison.
        if (frame == 100) {
            crowd.stop(ids[2]);
        }
        if (frame == 160) {
            crowd.resume(ids[2]);
        }
        for (const AgentId id : ids) {
            // Five positions are added per frame, 2000 in all, so sample i belongs to frame i / 5
            // and agent i % 5.
            positions.push_back(crowd.position(id));
        }
    }
    return positions;
}

TEST(NavCrowdDeterminism, two_runs_give_identical_positions) {
    const std::vector<Vec3> first = scriptedRun();
    const std::vector<Vec3> second = scriptedRun();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality, since the runs must match bit for bit in effect and not just closely. A
        // failure at sample 502, for instance, points to frame 100 and agent 2.
        ASSERT_EQ(first[i], second[i]) << "sample " << i;
    }
}

} // namespace
} // namespace platform::nav
