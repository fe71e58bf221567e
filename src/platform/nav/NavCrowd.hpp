#pragma once

#include "platform/core/Math.hpp"
#include "platform/nav/NavMesh.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::nav {

/// Names an agent of a NavCrowd. An id outlives its agent harmlessly: once the agent is removed
/// the id is stale, and every call with it does nothing and answers with a default.
struct AgentId {
    std::uint32_t index = 0xffffffffu;
    std::uint32_t generation = 0;

    friend bool operator==(const AgentId&, const AgentId&) = default;
    /// False for the id of a failed addAgent; true does not mean the agent still exists.
    bool isSet() const { return index != 0xffffffffu; }
};

/// How an agent moves. Metres, seconds, degrees.
struct AgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    /// Top speed in m/s; at 0 the agent stays in place.
    float speed = 3.5f;
    /// Most change of velocity per second, in m/s^2 (speeding up and braking).
    float acceleration = 8.0f;
    /// How fast the facing turns towards the direction of movement, in degrees per second.
    float angularSpeed = 120.0f;
    /// The agent stops once the rest of its path is this short.
    float stoppingDistance = 0.0f;
};

struct NavCrowdSettings {
    /// Enough for a survival map's waves and its placed NPCs together.
    int maxAgents = 256;
    /// The largest radius of any agent; neighbours are searched within a grid of this size.
    float maxAgentRadius = 1.0f;
};

/// Agents that walk a NavMesh, steering around each other (Detour's crowd).
///
/// An agent is on the mesh when a polygon lies within kOnMeshHalfExtents of where it is added or
/// warped to; it is then placed on the mesh surface. An agent off the mesh stays where it was put
/// and never moves until warped onto the mesh. An agent follows its path until the rest of it is no
/// longer than its stopping distance (at least kArrivalTolerance), then brakes and stands: it has
/// no path any more but keeps its destination. Its facing turns towards its movement at its angular
/// speed. Deterministic: the same calls give the same positions.
///
/// The crowd shares the mesh data with the NavMesh it was made from, so destroying that NavMesh
/// first is safe. A moved-from crowd has no agents. Not safe to use from several threads at once.
class NavCrowd {
public:
    /// Throws std::invalid_argument for a moved-from mesh, std::bad_alloc when Detour runs out of memory.
    explicit NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    NavCrowd(NavCrowd&& other) noexcept;
    NavCrowd& operator=(NavCrowd&& other) noexcept;
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    ~NavCrowd();

    /// Shortest remaining path that counts as arrived, however small the stopping distance.
    static constexpr float kArrivalTolerance = 0.1f;

    /// A new agent at `position` (its feet), on the mesh or off it; an unset id when the crowd is full.
    AgentId addAgent(Vec3 position, const AgentParams& params = {});
    void removeAgent(AgentId id);
    /// True while the agent exists.
    bool isValid(AgentId id) const;
    int agentCount() const;

    /// Plans a path to the point of the mesh nearest `destination` (within kDestinationHalfExtents);
    /// the path is ready after the next update. An agent already within its arrival distance of that
    /// point has arrived at once and stands where it is. A stopped agent stays stopped. False, and nothing
    /// changes, when the agent is off the mesh or no mesh lies near the destination.
    bool setDestination(AgentId id, Vec3 destination);
    /// The last destination set, if any.
    std::optional<Vec3> destination(AgentId id) const;
    /// The agent stands still at once and keeps its destination and path. (Agents walking into it
    /// can still push it aside, as they can any agent.)
    void stop(AgentId id);
    /// A stopped agent moves on along its path.
    void resume(AgentId id);
    bool isStopped(AgentId id) const;

    void setSpeed(AgentId id, float speed);
    void setAcceleration(AgentId id, float acceleration);
    void setAngularSpeed(AgentId id, float degreesPerSecond);
    void setStoppingDistance(AgentId id, float distance);
    void setRadius(AgentId id, float radius);
    AgentParams params(AgentId id) const;

    bool isOnMesh(AgentId id) const;
    /// True while the agent has a planned path it has not finished (stopped or not). False before
    /// the first update after setDestination, after arriving, and when no path could be found.
    bool hasPath(AgentId id) const;
    /// Length of the rest of the path. 0 with no destination; after arriving, the distance left to
    /// the end of the path; infinite while a path is being planned or when none could be found.
    float remainingDistance(AgentId id) const;
    Vec3 position(AgentId id) const;
    Vec3 velocity(AgentId id) const;
    /// Facing as a yaw in degrees in [0, 360): 0 faces +Z, 90 faces +X.
    float yaw(AgentId id) const;
    Quat rotation(AgentId id) const;
    /// Sets the facing at once, e.g. from the object's rotation when the agent is made.
    void setYaw(AgentId id, float degrees);

    /// Moves the agent at once to the mesh point at `position` and forgets its destination. False,
    /// and nothing changes, when no polygon lies within kOnMeshHalfExtents.
    bool warp(AgentId id, Vec3 position);

    /// Advances every agent by `dt` seconds; nothing happens for dt <= 0. Allocates nothing.
    void update(float dt);

private:
    struct Slot;

    const Slot* find(AgentId id) const;
    Slot* find(AgentId id);
    void applyMotion(Slot& slot);
    void afterStep(Slot& slot, float dt);
    void haltCrowdAgent(const Slot& slot);
    float pathLength(const Slot& slot) const;

    std::shared_ptr<dtNavMesh> mMesh;
    std::unique_ptr<dtNavMeshQuery, detail::DetourDeleter> mQuery;
    std::unique_ptr<dtCrowd, detail::DetourDeleter> mCrowd;
    std::vector<Slot> mSlots;
    int mAgentCount = 0;
    // Scratch for remainingDistance, sized once.
    mutable std::vector<float> mCorners;
};

} // namespace platform::nav
