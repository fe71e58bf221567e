// Building a scene's navigation mesh: walkable geometry, settings from the scene, failures.

#include "NavSceneFixture.hpp"

#include "platform/nav/NavBuild.hpp"
#include "platform/physics/Collider.hpp"

#include <limits>

namespace platform::test {
namespace {

using SceneBuildTest = NavSceneTest;

TEST_F(SceneBuildTest, ASceneWithoutWalkableGeometryHasNoMeshAndSaysSoOnce) {
    NavMeshAgent* agent = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        // The box is large enough to be a floor, so only the false walkable flag keeps it out of
        // the mesh.
        addBox(roots, "Prop", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, false);
        agent = &addAgent(roots, {0.0f, 0.0f, 0.0f});
    });

    EXPECT_FALSE(nav.hasMesh());
    EXPECT_EQ(nav.mesh(), nullptr);
    // A scene without a floor is a valid scene, so it is reported at debug level and not as an
    // error. The count of 1 also catches a message repeated for the same load.
    EXPECT_EQ(countLogs(log::Level::debug, "no walkable geometry"), 1);
    EXPECT_EQ(countLogs(log::Level::error, "navigation"), 0);
    EXPECT_FALSE(agent->isOnNavMesh());
    run(30);
    EXPECT_EQ(agent->transform().position(), Vec3{0.0f});
}

TEST_F(SceneBuildTest, AnEmptySceneHasNoMesh) {
    loadScene([](std::vector<GameObject*>&) {});
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_EQ(countLogs(log::Level::debug, "no walkable geometry"), 1);
}

TEST_F(SceneBuildTest, GeometryThatIsTooSteepEverywhereCountsAsNoWalkableGeometry) {
    loadScene([&](std::vector<GameObject*>& roots) {
        GameObject& slope = addBox(roots, "Slope", {0.0f, 0.0f, 0.0f}, {10.0f, 0.2f, 10.0f});
        // The box is flagged walkable, so geometry is gathered but yields no surface. Tilted by 70
        // degrees, the broad faces are too steep. The upper end face leans only 20 degrees from
        // level, but at 0.2 m it is narrower than the default agent radius of 0.5 m.
        slope.transform().setLocalEulerAngles({70.0f, 0.0f, 0.0f});
    });
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_EQ(countLogs(log::Level::debug, "no walkable geometry"), 1);
    EXPECT_EQ(countLogs(log::Level::error, "navigation"), 0);
}

TEST_F(SceneBuildTest, WalkableBoxesAreGatheredWithTheirWorldPoseAndScale) {
    loadScene([&](std::vector<GameObject*>& roots) {
        // Only the parent goes into roots, and the child with the box is reached through it. The
        // box has no offset or scale on its own object, so the mesh is right only if the parent's
        // pose is applied.
        GameObject& parent = world.createDormant("Island", nullptr);
        parent.transform().setLocalPosition({30.0f, 2.0f, 0.0f});
        parent.transform().setLocalScale({2.0f, 1.0f, 2.0f});
        roots.push_back(&parent);
        GameObject& child = world.createDormant("Top", &parent.transform());
        auto& box = world.add<NavObstacleBox>(child);
        box.size = {5.0f, 1.0f, 5.0f};
        // With a height of 1 and a centre at -0.5, the top of the box is at local y = 0, which the
        // parent lifts to y = 2.
        box.center = {0.0f, -0.5f, 0.0f};
    });
    ASSERT_TRUE(nav.hasMesh());
    const nav::NavMesh& mesh = *nav.mesh();

    // 5 m scaled by 2: the top spans x in [25, 35] and z in [-5, 5] at y = 2.
    EXPECT_TRUE(mesh.isOnMesh({30.0f, 2.0f, 0.0f}));
    // This point separates scaled from unscaled: without the factor of 2 the box would end at x =
    // 32.5 and z = 2.5.
    EXPECT_TRUE(mesh.isOnMesh({34.0f, 2.0f, 4.0f}));
    // Directly below the island at ground level, so a query that ignored height would wrongly
    // succeed.
    EXPECT_FALSE(mesh.isOnMesh({30.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(mesh.isOnMesh({38.0f, 2.0f, 0.0f}));
    EXPECT_EQ(countLogs(log::Level::debug, "no walkable geometry"), 0);
}

TEST_F(SceneBuildTest, BoxesOnInactiveObjectsAndBoxesNotWalkableAreLeftOut) {
    loadScene([&](std::vector<GameObject*>& roots) {
        addGround(roots);
        // The object is switched off while the scene is still being put together, before its
        // geometry is gathered.
        addBox(roots, "Hidden", {30.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f}).setActive(false);
        addBox(roots, "Decor", {-30.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f}, false);
    });
    ASSERT_TRUE(nav.hasMesh());
    // The ground acts as the control: a mesh exists and answers queries, so the two misses below
    // are due to the boxes being left out.
    EXPECT_TRUE(nav.mesh()->isOnMesh({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(nav.mesh()->isOnMesh({30.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(nav.mesh()->isOnMesh({-30.0f, 0.0f, 0.0f}));
}

/// Ground with a wall across all of it at z = 0 and a 2 m gap in the middle of the wall.
class SceneGapTest : public NavSceneTest {
protected:
    // Passing null as the settings leaves the navigation values at their defaults.
    NavMeshAgent& loadGapScene(nlohmann::json settings) {
        NavMeshAgent* agent = nullptr;
        loadScene(
            [&](std::vector<GameObject*>& roots) {
                addGround(roots);
                // Each wall is 9 m long and centred 5.5 m from the middle, so they span x in [-10,
                // -1] and [1, 10] and leave the gap at x in [-1, 1].
                addBox(roots, "WallLeft", {-5.5f, 1.0f, 0.0f}, {9.0f, 2.0f, 0.5f});
                addBox(roots, "WallRight", {5.5f, 1.0f, 0.0f}, {9.0f, 2.0f, 0.5f});
                agent = &addAgent(roots, {0.0f, 0.0f, -5.0f});
            },
            std::move(settings));
        return *agent;
    }
};

TEST_F(SceneGapTest, WithTheDefaultAgentRadiusTheAgentWalksThroughTheGap) {
    NavMeshAgent& agent = loadGapScene(nullptr);
    ASSERT_TRUE(nav.hasMesh());
    // A radius of 0.5 m taken off both sides of the 2 m gap leaves a strip 1 m wide to walk
    // through.
    EXPECT_FLOAT_EQ(nav.buildSettings().agentRadius, 0.5f);
    ASSERT_TRUE(agent.setDestination({0.0f, 0.0f, 5.0f}));
    run(60 * 6);
    EXPECT_LT(horizontalDistance(agent.transform().position(), {0.0f, 0.0f, 5.0f}), 0.2f);
}

TEST_F(SceneGapTest, ASceneAgentRadiusWiderThanHalfTheGapBlocksThePath) {
    // Twice 1.2 m is 2.4 m, more than the 2 m gap, so no walkable strip is left between the walls.
    // The two halves of the ground become separate.
    NavMeshAgent& agent = loadGapScene({{"navigation", {{"agentRadius", 1.2}}}});
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_FLOAT_EQ(nav.buildSettings().agentRadius, 1.2f);
    EXPECT_EQ(countLogs(log::Level::warning, "navigation"), 0);

    // An unreachable goal doesn't give an empty path: the path leads to the closest point that can
    // be reached.
    const std::vector<Vec3> path = nav.mesh()->findPath({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f});
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.back().z, 0.0f) << "the reachable point nearest the goal is on the near side";

    ASSERT_TRUE(agent.isOnNavMesh());
    // The result isn't asserted, because the agent has to end up on the near side whether or not
    // the destination is accepted.
    agent.setDestination({0.0f, 0.0f, 5.0f});
    run(60 * 6);
    EXPECT_LT(agent.transform().position().z, 0.0f);
}

// The lighting section belongs to something else and must pass without a navigation warning. The
// slope is written as an integer, which has to be accepted for a float setting.
TEST_F(SceneBuildTest, EverySceneSettingIsRead) {
    loadScene([&](std::vector<GameObject*>& roots) { addGround(roots); }, {{"lighting", {{"ambient", 0.5}}},
                                                                           {"navigation",
                                                                            {{"agentRadius", 0.4},
                                                                             {"agentHeight", 1.8},
                                                                             {"agentMaxClimb", 0.3},
                                                                             {"agentMaxSlope", 30},
                                                                             {"cellSize", 0.25},
                                                                             {"cellHeight", 0.15}}}});
    ASSERT_TRUE(nav.hasMesh());
    const nav::NavBuildSettings& s = nav.buildSettings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(s.agentMaxClimb, 0.3f);
    EXPECT_FLOAT_EQ(s.agentMaxSlope, 30.0f);
    EXPECT_FLOAT_EQ(s.cellSize, 0.25f);
    EXPECT_FLOAT_EQ(s.cellHeight, 0.15f);
    // The built mesh carries the settings it was made with, so they are checked there as well as
    // on the system.
    EXPECT_FLOAT_EQ(nav.mesh()->settings().agentRadius, 0.4f);
    EXPECT_EQ(countLogs(log::Level::warning, "navigation"), 0);
}

// One bad entry must not spoil the rest: agentRadius falls back to its default while cellSize from
// the same section still applies, and the mesh is built.
TEST_F(SceneBuildTest, UnknownKeysAndValuesOfTheWrongKindAreWarningsNamingTheKey) {
    loadScene([&](std::vector<GameObject*>& roots) { addGround(roots); },
              {{"navigation", {{"agentRadius", "wide"}, {"agentSpeed", 3}, {"cellSize", 0.25}}}});
    ASSERT_TRUE(nav.hasMesh());
    // The quotes are part of the search text, so the message has to name the key in quotes.
    EXPECT_EQ(countLogs(log::Level::warning, "\"agentRadius\""), 1);
    EXPECT_EQ(countLogs(log::Level::warning, "\"agentSpeed\""), 1);
    EXPECT_FLOAT_EQ(nav.buildSettings().agentRadius, nav::NavBuildSettings{}.agentRadius);
    EXPECT_FLOAT_EQ(nav.buildSettings().cellSize, 0.25f);
}

TEST_F(SceneBuildTest, NavigationSettingsThatAreNotAnObjectAreAWarning) {
    // A number in place of the section costs only a warning, and the scene still gets its mesh.
    loadScene([&](std::vector<GameObject*>& roots) { addGround(roots); }, {{"navigation", 3}});
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_EQ(countLogs(log::Level::warning, "\"navigation\""), 1);
}

TEST_F(SceneBuildTest, AFailedBuildIsAnErrorWithTheReasonAndLeavesNoMesh) {
    NavMeshAgent* agent = nullptr;
    loadScene(
        [&](std::vector<GameObject*>& roots) {
            addGround(roots);
            agent = &addAgent(roots, {0.0f, 0.0f, 0.0f});
        },
        {{"navigation", {{"cellSize", -1}}}});

    EXPECT_FALSE(nav.hasMesh());
    EXPECT_EQ(countLogs(log::Level::error, "cellSize"), 1);
    // The ground is walkable, so the message for a scene with nothing to walk on would mislead
    // here.
    EXPECT_EQ(countLogs(log::Level::debug, "no walkable geometry"), 0);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({5.0f, 0.0f, 5.0f}));
    // Without a mesh there is no path to measure, and infinity can't be mistaken for having
    // arrived.
    EXPECT_EQ(agent->remainingDistance(), std::numeric_limits<float>::infinity());
    run(30);
    EXPECT_EQ(agent->transform().position(), Vec3{0.0f});
}

TEST_F(SceneBuildTest, SettingsOrAMapBeyondWhatAMeshCanHoldAreAnErrorNamingTheSceneAndTheValue) {
    struct Case {
        const char* label;
        nlohmann::json settings;
        Vec3 floorSize;
        const char* reason;
    };
    // The first two cases fail on a setting, the third on the size of the map with default
    // settings. 1000000 m over 62500 tiles comes to 16 m a tile.
    const Case cases[] = {
        {"tiny cells", {{"navigation", {{"cellSize", 1e-30}}}}, {20.0f, 1.0f, 20.0f}, "cellSize is 1e-30"},
        {"huge radius", {{"navigation", {{"agentRadius", 1e30}}}}, {20.0f, 1.0f, 20.0f}, "agentRadius is 1e+30"},
        {"huge floor", nullptr, {1e6f, 1.0f, 1e6f}, "the map (1000000 m x 1000000 m) needs 62500 x 62500 tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Errors from the previous case would otherwise be counted again.
        logs.clear();
        loadScene(
            [&](std::vector<GameObject*>& roots) {
                addBox(roots, "Floor", {0.0f, -0.5f, 0.0f}, c.floorSize, true);
            },
            c.settings);
        EXPECT_FALSE(nav.hasMesh());
        // The expected text joins the scene name and the reason, so both must appear together in a
        // single error.
        EXPECT_EQ(countLogs(log::Level::error, "of scene \"" + world.scenes().activeSceneName() + "\": " + c.reason),
                  1);
    }
}

TEST_F(SceneBuildTest, ALargerSceneCellSizeStillBuilds) {
    // A cell of 1.5 m is three times the default agent radius, so the radius covers less than one
    // cell and the build must still cope.
    loadScene([&](std::vector<GameObject*>& roots) { addGround(roots); }, {{"navigation", {{"cellSize", 1.5}}}});
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_EQ(countLogs(log::Level::error, "navigation"), 0);
}

TEST_F(SceneBuildTest, ANewSceneReplacesTheMesh) {
    loadScene([&](std::vector<GameObject*>& roots) { addGround(roots); });
    ASSERT_TRUE(nav.hasMesh());
    loadScene([&](std::vector<GameObject*>& roots) { addBox(roots, "Far", {50.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f}); });
    ASSERT_TRUE(nav.hasMesh());
    // The old ground covered the origin, so a mesh that was merged or kept instead of replaced
    // would still answer here.
    EXPECT_FALSE(nav.mesh()->isOnMesh({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(nav.mesh()->isOnMesh({50.0f, 0.0f, 0.0f}));
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

// The same rule as for NavObstacleBox, applied to physics colliders. The prop never calls
// setWalkable, so this also fixes the default as not walkable.
TEST_F(NavSceneTest, AWalkableBoxColliderIsPartOfTheMeshAndOneThatIsNotWalkableIsNot) {
    loadScene([&](std::vector<GameObject*>& roots) {
        GameObject& floor = world.createDormant("Floor", nullptr);
        floor.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
        roots.push_back(&floor);
        auto& box = world.add<BoxCollider>(floor);
        box.setSize({20.0f, 1.0f, 20.0f});
        box.setWalkable(true);
        GameObject& prop = world.createDormant("Prop", nullptr);
        prop.transform().setLocalPosition({40.0f, -0.5f, 0.0f});
        roots.push_back(&prop);
        world.add<BoxCollider>(prop).setSize({10.0f, 1.0f, 10.0f});
    });
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_TRUE(nav.mesh()->isOnMesh({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(nav.mesh()->isOnMesh({40.0f, 0.0f, 0.0f}));
}

} // namespace
} // namespace platform::test
