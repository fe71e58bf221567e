// Navigation declared in scene files: settings, walkable boxes and agents read through the content
// library.

#include "NavSceneFixture.hpp"

#include "platform/data/Content.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform::test {
namespace {

// Gives each test its own content folder and makes the world load scenes from it by name. The root
// member has to stay declared before library, because members are built in order of declaration
// and library is given root.
class SceneFileTest : public NavSceneTest {
protected:
    SceneFileTest() {
        // Clears whatever an earlier run left under the same name, so a test only sees the scenes
        // it writes.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        world.scenes().setLoader(library.sceneLoader());
    }
    ~SceneFileTest() override { std::filesystem::remove_all(root); }

    void writeScene(const std::string& name, const std::string& json) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the scene can be loaded right after.
        std::ofstream(root / "scenes" / (name + ".json")) << json;
    }

    // The process id and the test name together keep tests apart when several processes run at
    // once. It is static because it is called while the members are still being initialized.
    static std::filesystem::path makeRoot() {
        return std::filesystem::temp_directory_path() /
               ("escapade-nav-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    std::filesystem::path root = makeRoot();
    ContentLibrary library{root, types};
};

// The ground box gives no size and relies on the component's default stretched by the object's
// scale. The banner spans x in [-10, 10] at z = -3, between the guard and its goal, so it would
// close the way if it counted as geometry.
constexpr const char* kCourtyard = R"({
  "settings": {"navigation": {"agentRadius": 0.4, "cellSize": 0.25}},
  "objects": [
    {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
     "components": [{"type": "NavObstacleBox"}]},
    {"id": "wall", "name": "Wall", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "NavObstacleBox", "size": [8, 2, 0.5]}]},
    {"id": "banner", "name": "Banner", "transform": {"position": [0, 0.5, -3]},
     "components": [{"type": "NavObstacleBox", "size": [20, 1, 0.2], "walkable": false}]},
    {"id": "guard", "name": "Guard", "transform": {"position": [0, 0, -5]},
     "components": [{"type": "NavMeshAgent", "speed": 5, "acceleration": 60, "angularSpeed": 360,
                     "stoppingDistance": 0.5, "radius": 0.3, "height": 1.8}]}
  ]
})";

TEST_F(SceneFileTest, ASceneFileDeclaresItsNavigationSettingsWalkableBoxesAndAgents) {
    writeScene("courtyard", kCourtyard);
    ASSERT_TRUE(world.loadSceneNow("courtyard"));
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_FLOAT_EQ(nav.buildSettings().agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(nav.buildSettings().cellSize, 0.25f);

    GameObject* guard = world.find("Guard");
    ASSERT_NE(guard, nullptr);
    NavMeshAgent* agent = guard->get<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed(), 5.0f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 60.0f);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 360.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.5f);
    EXPECT_FLOAT_EQ(agent->radius(), 0.3f);
    EXPECT_FLOAT_EQ(agent->height(), 1.8f);
    // Reads the speed through the type's field description, and the text must be the short form
    // "5" without trailing zeros.
    EXPECT_EQ(agent->type().field("speed")->text(*agent), "5");

    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination({0.0f, 0.0f, 5.0f}));
    // The guard has to get past the banner and round an end of the wall, so it is given 480
    // frames.
    run(60 * 8);
    const float left = horizontalDistance(guard->transform().position(), {0.0f, 0.0f, 5.0f});
    // The 0.15 m is slack on top of the stopping distance of 0.5 m from the file.
    EXPECT_LE(left, 0.5f + 0.15f) << "the banner is not walkable, so it does not block the way";
}

TEST_F(SceneFileTest, AnAgentWithANegativeSpeedRefusesTheScene) {
    writeScene("bad", R"({"objects": [{"name": "Guard", "components": [{"type": "NavMeshAgent", "speed": -1}]}]})");
    // The whole scene is refused, not just the bad component, so no half-made Guard may be left in
    // the world.
    EXPECT_FALSE(world.loadSceneNow("bad"));
    EXPECT_EQ(world.find("Guard"), nullptr);
    EXPECT_EQ(countLogs(log::Level::error, "speed"), 1);
}

TEST_F(SceneFileTest, ABoxWithANegativeSizeRefusesTheScene) {
    writeScene("bad",
               R"({"objects": [{"name": "Floor", "components": [{"type": "NavObstacleBox", "size": [1, -1, 1]}]}]})");
    EXPECT_FALSE(world.loadSceneNow("bad"));
    EXPECT_EQ(countLogs(log::Level::error, "size"), 1);
}

} // namespace
} // namespace platform::test
