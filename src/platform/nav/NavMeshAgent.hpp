#pragma once

#include "platform/core/Math.hpp"
#include "platform/nav/NavCrowd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <optional>
#include <string>

namespace platform {

class NavSystem;
template <typename T>
class TypeBuilder;

/// Walks its object over the scene's navigation mesh (registered as "NavMeshAgent"). Needs a
/// NavSystem in the world.
///
/// On enable the agent joins the crowd at its transform's position (and facing); from then on it
/// drives the transform every frame, after update: it moves the object along its path and turns it
/// towards where it goes. An agent that is not on the mesh when it joins (no mesh near its
/// position, no mesh in the scene, no NavSystem) reports isOnNavMesh() false and never moves until
/// warped onto the mesh. Disabling it takes it out of the crowd and stops it driving the transform,
/// so the object can be moved by hand; enabling it again puts it back where the transform is, with
/// no destination. The stopped flag and the movement values are kept across that.
///
/// Fields (scene data): speed (m/s), acceleration (m/s^2), angularSpeed (degrees/s),
/// stoppingDistance (m), radius and height (m, for steering around other agents).
class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// True while the agent is in the crowd and on the mesh.
    bool isOnNavMesh() const;
    /// Plans a path to the mesh point nearest `destination`; the agent sets off on the next frame
    /// (one that already stands there has arrived and stays put).
    /// Does not resume a stopped agent. False, and nothing changes, when the agent is off the mesh
    /// or no mesh lies near the destination.
    bool setDestination(Vec3 destination);
    /// The last destination set since the agent joined the crowd, if any.
    std::optional<Vec3> destination() const;
    /// Stands still at once, keeping the destination and the path.
    void stop();
    /// Moves on along the path after stop().
    void resume();
    bool isStopped() const { return mStopped; }

    float speed() const { return mSpeed; }
    /// m/s; at 0 the agent stays in place.
    void setSpeed(float speed);
    float acceleration() const { return mAcceleration; }
    void setAcceleration(float acceleration);
    float angularSpeed() const { return mAngularSpeed; }
    void setAngularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return mStoppingDistance; }
    void setStoppingDistance(float distance);
    float radius() const { return mRadius; }
    void setRadius(float radius);
    float height() const { return mHeight; }

    /// True while the agent has a planned path it has not finished (stopped or not).
    bool hasPath() const;
    /// Length of the rest of the path: 0 with no destination, infinite while planning or when no
    /// path was found or the agent is not on the mesh.
    float remainingDistance() const;
    /// Zero when not on the mesh.
    Vec3 velocity() const;
    /// Moves the agent and its object at once to the mesh point at `position` and forgets the
    /// destination. False, and nothing changes, when the agent is not in the crowd or no mesh lies
    /// at `position`.
    bool warp(Vec3 position);

    /// Refuses negative or non-finite values and a radius or height of 0.
    std::string validate() const;
    static void reflect(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavSystem;

    nav::AgentParams params() const;
    void leaveCrowd();

    float mSpeed = 3.5f;
    float mAcceleration = 8.0f;
    float mAngularSpeed = 120.0f;
    float mStoppingDistance = 0.0f;
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    bool mStopped = false;

    // Set by NavSystem while the agent is in its list (enabled and active).
    NavSystem* mSystem = nullptr;
    nav::AgentId mId;
    /// The facing last written to the transform, so a hand-set rotation survives while the agent
    /// does not turn.
    float mWrittenYaw = 0.0f;
};

} // namespace platform
