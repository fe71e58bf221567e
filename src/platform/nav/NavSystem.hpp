#pragma once

#include "platform/nav/NavBuildSettings.hpp"
#include "platform/nav/NavCrowd.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/System.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class NavMeshAgent;
class TypeRegistry;

/// Navigation for the world: builds each scene's navigation mesh when the scene is created and
/// moves the NavMeshAgent components over it.
///
/// The mesh is built from the triangles of every NavSource component (NavObstacleBox, walkable
/// colliders) on the new scene's active objects, with the settings of the scene's
/// `settings.navigation` object (readNavSettings). A scene without walkable geometry has no mesh
/// (logged as info); a build that fails is logged as an error with the reason, and the scene has no
/// mesh either. Without a mesh every agent is off the mesh.
///
/// After update, each frame, the crowd advances by the scaled frame time and every agent on the mesh
/// writes its position and, when it turned, its facing to its transform.
class NavSystem final : public System {
public:
    explicit NavSystem(const nav::NavCrowdSettings& crowdSettings = {});
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    void sceneCreated(World& world, const std::vector<GameObject*>& roots) override;
    void afterUpdate(World& world) override;

    /// The mesh of the running scene, or null.
    const nav::NavMesh* mesh() const { return mMesh ? &*mMesh : nullptr; }
    bool hasMesh() const { return mMesh.has_value(); }
    /// The settings the last scene asked for (also when its build failed or had no geometry).
    const nav::NavBuildSettings& buildSettings() const { return mBuildSettings; }
    /// Agents enabled in the world (in the crowd or waiting for a mesh).
    int agentCount() const { return static_cast<int>(mAgents.size()); }
    /// Those agents, in the order they were enabled.
    const std::vector<NavMeshAgent*>& agents() const { return mAgents; }

    /// Reads a scene's `navigation` settings object over the defaults: agentRadius, agentHeight,
    /// agentMaxClimb, agentMaxSlope, cellSize, cellHeight (numbers). An unknown key, a value that
    /// is not a number, or a `navigation` value that is not an object is logged as a warning naming
    /// it and otherwise ignored. Null (no settings) gives the defaults.
    static nav::NavBuildSettings readNavSettings(const nlohmann::json* navigation);

private:
    friend class NavMeshAgent;

    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    /// Puts an agent of the list into the current crowd (or leaves it off the mesh without one).
    void addToCrowd(NavMeshAgent& agent);
    nav::NavCrowd* crowd() { return mCrowd ? &*mCrowd : nullptr; }
    const nav::NavCrowd* crowd() const { return mCrowd ? &*mCrowd : nullptr; }

    nav::NavCrowdSettings mCrowdSettings;
    nav::NavBuildSettings mBuildSettings;
    // The crowd is declared after the mesh; it shares the mesh data, so either order of
    // destruction is safe.
    std::optional<nav::NavMesh> mMesh;
    std::optional<nav::NavCrowd> mCrowd;
    std::vector<NavMeshAgent*> mAgents;
};

/// Registers "NavMeshAgent" and "NavObstacleBox".
void registerNavTypes(TypeRegistry& registry);

} // namespace platform
