#pragma once
// A world with a NavSystem, and small scenes built in code for the scene-level navigation tests.

#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavObstacleBox.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::test {

inline constexpr float kSceneDt = 1.0f / 60.0f;

/// A log line seen while a fixture lived.
struct LogLine {
    log::Level level;
    std::string text;
};

class NavSceneTest : public ::testing::Test {
protected:
    using SceneBuilder = std::function<void(std::vector<GameObject*>& roots)>;

    NavSceneTest() { registerNavTypes(types); }

    /// Creates a scene from `build` (dormant objects, then sceneCreated, then the hooks), with
    /// `settings` as the scene file's "settings" object.
    void loadScene(SceneBuilder build, nlohmann::json settings = nullptr) {
        auto shared = settings.is_null() ? nullptr : std::make_shared<const nlohmann::json>(std::move(settings));
        world.scenes().setLoader([build = std::move(build), shared](World& w, const std::string&,
                                                                    std::vector<GameObject*>& roots, std::string&) {
            w.setSceneSettings(shared);
            build(roots);
            return true;
        });
        ASSERT_TRUE(world.loadSceneNow("test"));
    }

    /// A walkable box at `position` (its centre) with full size `size`.
    GameObject& addBox(std::vector<GameObject*>& roots, const std::string& name, Vec3 position, Vec3 size,
                       bool walkable = true) {
        GameObject& go = world.createDormant(name, nullptr);
        go.transform().setLocalPosition(position);
        auto& box = world.add<NavObstacleBox>(go);
        box.size = size;
        box.walkable = walkable;
        roots.push_back(&go);
        return go;
    }

    /// Ground 20 m x 20 m, its top at y = 0.
    void addGround(std::vector<GameObject*>& roots) {
        addBox(roots, "Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    }

    /// An 8 m wall, 0.5 m thick and 2 m high, across the middle of the ground (along x at z = 0).
    void addWall(std::vector<GameObject*>& roots) { addBox(roots, "Wall", {0.0f, 1.0f, 0.0f}, {8.0f, 2.0f, 0.5f}); }

    /// An object with an agent; `stoppingDistance` as given. The agent joins when the scene wakes.
    NavMeshAgent& addAgent(std::vector<GameObject*>& roots, Vec3 position, float stoppingDistance = 0.0f) {
        GameObject& go = world.createDormant("Walker", nullptr);
        go.transform().setLocalPosition(position);
        auto& agent = world.add<NavMeshAgent>(go);
        agent.setStoppingDistance(stoppingDistance);
        roots.push_back(&go);
        return agent;
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.step(kSceneDt);
        }
    }

    int countLogs(log::Level level, const std::string& needle) const {
        int n = 0;
        for (const LogLine& line : logs) {
            n += line.level == level && line.text.find(needle) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    static float horizontalDistance(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

    // Debug lines too: a scene without a mesh says so only at debug level.
    static bool debugLogging() {
        log::Config config;
        config.level = log::Level::debug;
        config.toFile = false;
        log::init(config);
        return true;
    }

    bool mDebugLogging = debugLogging();
    TypeRegistry types;
    World world{WorldConfig{1, &types, nullptr}};
    NavSystem& nav = world.addSystem(std::make_unique<NavSystem>());
    std::vector<LogLine> logs;
    log::Subscription logSubscription{[this](log::Level level, std::string_view text) {
        logs.push_back({level, std::string(text)});
    }};
};

} // namespace platform::test
