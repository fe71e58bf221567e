// Agents in scenes: NavMeshAgent components driven by the NavSystem of their world.

#include "NavSceneFixture.hpp"

#include <cmath>

namespace platform::test {
namespace {

// The straight line from kStart to kGoal runs along x = 0 and meets the wall at z = 0, so an agent
// sent from one to the other has to detour round an end of the wall.
constexpr Vec3 kStart{0.0f, 0.0f, -5.0f};
constexpr Vec3 kGoal{0.0f, 0.0f, 5.0f};

// Tests the footprint only and ignores height. The bounds are strict, so a point exactly on a
// face, such as x = 4, counts as outside.
bool insideWall(Vec3 p) {
    return std::abs(p.x) < 4.0f && std::abs(p.z) < 0.25f;
}

class SceneAgentTest : public NavSceneTest {
protected:
    /// Ground, the wall, and one agent at kStart.
    NavMeshAgent& loadWallScene(float stoppingDistance = 0.0f) {
        // Filled in by the callback below, which has to run before loadScene returns because the
        // pointer is dereferenced straight afterwards.
        NavMeshAgent* agent = nullptr;
        loadScene([&](std::vector<GameObject*>& roots) {
            addGround(roots);
            addWall(roots);
            agent = &addAgent(roots, kStart, stoppingDistance);
        });
        return *agent;
    }
};

TEST_F(SceneAgentTest, AnAgentWalksAroundTheWallToItsDestinationAndStopsWithinItsStoppingDistance) {
    NavMeshAgent& agent = loadWallScene(1.0f);
    Transform& transform = agent.transform();
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination(kGoal));

    // These are gathered over the whole walk, because the final position alone can't show which
    // way the agent went.
    float widest = 0.0f;
    bool enteredWall = false;
    int framesMoving = 0;
    Vec3 previous = transform.position();
    // One frame at a time, so each intermediate position is checked against the wall. A single
    // run(900) would only show the end.
    for (int frame = 0; frame < 60 * 15; ++frame) {
        run(1);
        const Vec3 p = transform.position();
        widest = std::max(widest, std::abs(p.x));
        enteredWall = enteredWall || insideWall(p);
        // A frame counts once the object moved more than 0.1 mm. An agent that jumped straight to
        // its goal would score 1 and fail the check for more than 60.
        framesMoving += horizontalDistance(p, previous) > 1e-4f ? 1 : 0;
        previous = p;
    }

    EXPECT_FALSE(enteredWall);
    EXPECT_GT(widest, 4.0f) << "the way round the wall passes one of its ends";
    EXPECT_GT(framesMoving, 60) << "the transform followed the agent frame by frame";
    const float left = horizontalDistance(transform.position(), kGoal);
    // The upper bound allows 0.15 m of slack beyond the stopping distance of 1 m. The lower bound
    // fails an agent that ignored the distance and went on to the goal.
    EXPECT_LE(left, 1.0f + 0.15f);
    EXPECT_GE(left, 0.5f) << "stopped at the stopping distance, not at the destination";
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_NEAR(transform.position().y, 0.0f, 0.2f);
}

TEST_F(SceneAgentTest, AWalkingAgentTurnsItsObjectTowardsWhereItGoes) {
    NavMeshAgent& agent = loadWallScene();
    Transform& transform = agent.transform();
    // The target is on the same side of the wall, 6 m along x, so the way there is straight and
    // the heading is steady by the time it is checked.
    ASSERT_TRUE(agent.setDestination({6.0f, 0.0f, -5.0f}));
    run(90);

    const Vec3 v = agent.velocity();
    // The agent must still be walking here: normalizing a velocity near zero below would give no
    // usable direction.
    ASSERT_GT(glm::length(v), 1.0f);
    // A dot product above 0.95 means the object faces within about 18 degrees of its direction of
    // travel. The vertical part of the velocity is dropped first.
    EXPECT_GT(glm::dot(glm::normalize(Vec3{v.x, 0.0f, v.z}), transform.forward()), 0.95f);
}

TEST_F(SceneAgentTest, AnAgentThatDoesNotTurnLeavesAHandSetRotationAlone) {
    NavMeshAgent& agent = loadWallScene();
    Transform& transform = agent.transform();
    run(5);
    // The pitch matters as well as the yaw: code that rebuilt the rotation from a heading alone
    // would lose the 20 degrees.
    const Quat looking = fromEuler(20.0f, 70.0f, 0.0f);
    transform.setRotation(looking);
    run(30);

    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(transform.rotation(), looking)), 1.0f, 1e-5f);
}

TEST_F(SceneAgentTest, AnAgentOffTheMeshReportsItAndItsTransformNeverMoves) {
    NavMeshAgent* agent = nullptr;
    const Vec3 away{40.0f, 3.0f, 40.0f};
    loadScene([&](std::vector<GameObject*>& roots) {
        addGround(roots);
        agent = &addAgent(roots, away);
    });
    // With a mesh in place, the refusals below come from where the agent stands and not from a
    // scene that failed to build.
    ASSERT_TRUE(nav.hasMesh());

    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination(kGoal));
    EXPECT_FALSE(agent->hasPath());
    run(120);

    // Compared exactly: even a small snap towards the mesh or the ground would fail.
    EXPECT_EQ(agent->transform().position(), away);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->velocity(), Vec3{0.0f});
}

TEST_F(SceneAgentTest, AnAgentWarpedOntoTheMeshCanWalkFromThere) {
    NavMeshAgent* agent = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        addGround(roots);
        agent = &addAgent(roots, {40.0f, 0.0f, 40.0f});
    });
    ASSERT_FALSE(agent->isOnNavMesh());

    ASSERT_TRUE(agent->warp({5.0f, 0.0f, 5.0f}));
    // No frame has run since the warp, so warp itself must have moved the transform.
    EXPECT_LT(horizontalDistance(agent->transform().position(), {5.0f, 0.0f, 5.0f}), 0.01f);
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination({-5.0f, 0.0f, 5.0f}));
    run(60 * 5);
    EXPECT_LT(horizontalDistance(agent->transform().position(), {-5.0f, 0.0f, 5.0f}), 0.2f);
}

TEST_F(SceneAgentTest, ADisabledAgentStopsDrivingTheTransformAndRejoinsWhereTheTransformIs) {
    NavMeshAgent& agent = loadWallScene();
    Transform& transform = agent.transform();
    ASSERT_TRUE(agent.setDestination(kGoal));
    run(30);
    // Makes sure the agent was really under way, since otherwise the checks after disabling would
    // pass for an agent that never moved.
    ASSERT_GT(horizontalDistance(transform.position(), kStart), 0.2f);

    agent.setEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    // Disabling takes the agent out of the crowd at once, without waiting for a frame.
    EXPECT_EQ(nav.agentCount(), 0);
    const Vec3 byHand{7.0f, 0.0f, -7.0f};
    transform.setPosition(byHand);
    run(60);
    EXPECT_EQ(transform.position(), byHand);

    agent.setEnabled(true);
    // Joining happens inside setEnabled, again before any frame has run.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.destination().has_value()) << "re-joining forgets the old destination";
    // An agent that had kept kGoal would walk away from byHand during these frames.
    run(30);
    EXPECT_LT(horizontalDistance(transform.position(), byHand), 0.01f);

    ASSERT_TRUE(agent.setDestination({7.0f, 0.0f, -3.0f}));
    run(60 * 3);
    EXPECT_LT(horizontalDistance(transform.position(), {7.0f, 0.0f, -3.0f}), 0.2f);
}

TEST_F(SceneAgentTest, AStoppedAgentGivenADestinationStaysWhereItIsUntilResumed) {
    NavMeshAgent& agent = loadWallScene();
    Transform& transform = agent.transform();
    agent.stop();
    ASSERT_TRUE(agent.setDestination({6.0f, 0.0f, -5.0f}));
    run(60);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_LT(horizontalDistance(transform.position(), kStart), 0.01f);
    // Stopping holds back movement, not planning: the path is found while stopped, and resume
    // needs no second setDestination.
    EXPECT_TRUE(agent.hasPath());

    agent.resume();
    run(60 * 3);
    EXPECT_LT(horizontalDistance(transform.position(), {6.0f, 0.0f, -5.0f}), 0.2f);
}

TEST_F(SceneAgentTest, AStoppedAgentStaysStoppedWhenEnabledAgain) {
    NavMeshAgent& agent = loadWallScene();
    agent.stop();
    agent.setEnabled(false);
    // The stopped state has to survive leaving and re-joining the crowd, unlike the destination,
    // which is forgotten.
    agent.setEnabled(true);
    ASSERT_TRUE(agent.setDestination({6.0f, 0.0f, -5.0f}));
    run(60);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_LT(horizontalDistance(agent.transform().position(), kStart), 0.01f);
}

TEST_F(SceneAgentTest, AnAgentWithSpeedZeroStaysInPlace) {
    NavMeshAgent& agent = loadWallScene();
    agent.setSpeed(0.0f);
    ASSERT_TRUE(agent.setDestination({6.0f, 0.0f, -5.0f}));
    run(120);
    EXPECT_LT(horizontalDistance(agent.transform().position(), kStart), 0.01f);
    EXPECT_EQ(agent.speed(), 0.0f);

    // The destination set at speed zero is still held, so raising the speed is enough to start the
    // walk.
    agent.setSpeed(3.5f);
    run(60 * 3);
    EXPECT_LT(horizontalDistance(agent.transform().position(), {6.0f, 0.0f, -5.0f}), 0.2f);
}

TEST_F(SceneAgentTest, AnAgentAddedDuringPlayJoinsWhereItsObjectIs) {
    loadWallScene();
    GameObject& go = world.createObject({-6.0f, 0.0f, 6.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, "Late");
    NavMeshAgent& late = go.add<NavMeshAgent>();
    // Adding the component to a live object joins the crowd immediately, so the count is 2 before
    // any frame runs.
    EXPECT_EQ(nav.agentCount(), 2);
    EXPECT_TRUE(late.isOnNavMesh());
    ASSERT_TRUE(late.setDestination({-6.0f, 0.0f, 2.0f}));
    run(60 * 3);
    EXPECT_LT(horizontalDistance(go.transform().position(), {-6.0f, 0.0f, 2.0f}), 0.2f);
}

TEST_F(SceneAgentTest, ADestroyedAgentLeavesTheCrowd) {
    NavMeshAgent& agent = loadWallScene();
    ASSERT_EQ(nav.agentCount(), 1);
    world.destroy(agent.gameObject());
    // The count is read after one frame, and the later frames check that updates go on without the
    // agent. The agent reference must not be used from here on.
    run(1);
    EXPECT_EQ(nav.agentCount(), 0);
    run(10);
}

TEST_F(SceneAgentTest, AnAgentIsTimeScaled) {
    NavMeshAgent& agent = loadWallScene();
    ASSERT_TRUE(agent.setDestination({6.0f, 0.0f, -5.0f}));
    world.clock().setTimeScale(0.0f);
    run(60);
    EXPECT_LT(horizontalDistance(agent.transform().position(), kStart), 0.01f);
    // The destination outlasts the pause, so the walk begins once time runs again.
    world.clock().setTimeScale(1.0f);
    run(60 * 3);
    EXPECT_LT(horizontalDistance(agent.transform().position(), {6.0f, 0.0f, -5.0f}), 0.2f);
}

TEST_F(SceneAgentTest, AnAgentKeptAcrossLoadsRejoinsTheNextScenesMesh) {
    NavMeshAgent& agent = loadWallScene();
    // Keeping the object alive is also what keeps the agent reference valid through both loads
    // below.
    world.keepAcrossLoads(agent.gameObject());
    loadScene([&](std::vector<GameObject*>& roots) {
        // This floor spans x in [-2, 2] and z in [-7, -3] with its top at y = 0. The agent at
        // kStart is over its middle, while z = 5 lies 8 m past its edge.
        addBox(roots, "Floor", {0.0f, -0.5f, -5.0f}, {4.0f, 1.0f, 4.0f});
    });
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({0.0f, 0.0f, 5.0f})) << "the old ground is gone";

    loadScene([&](std::vector<GameObject*>&) {});
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(agent.isOnNavMesh());
}

} // namespace
} // namespace platform::test
