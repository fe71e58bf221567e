/*
 * Builds a scene's navigation mesh and crowd when the scene is created, then moves the agents with
 * the crowd every frame. Geometry is gathered from the active objects, built with settings read
 * from the scene's JSON, and the listed agents are added to the new crowd. mAgents holds every
 * joined agent, whether or not a crowd exists, so agents can wait there through a scene without a
 * mesh. An agent's mId is valid only for the current crowd and must be cleared whenever that crowd
 * goes.
 */
#include "platform/nav/NavSystem.hpp"

#include "platform/core/Log.hpp"
#include "platform/nav/NavBuild.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavSource.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/World.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

namespace platform {

namespace {

// Pairs a JSON key with the member it sets, so readNavSettings needs no branch per key.
struct SettingKey {
    std::string_view name;
    float nav::NavBuildSettings::*member;
};

// These are all the keys a scene can set. A new entry also belongs in the text of the unknown-key
// warning below.
constexpr SettingKey kSettingKeys[] = {
    {"agentRadius", &nav::NavBuildSettings::agentRadius},     {"agentHeight", &nav::NavBuildSettings::agentHeight},
    {"agentMaxClimb", &nav::NavBuildSettings::agentMaxClimb}, {"agentMaxSlope", &nav::NavBuildSettings::agentMaxSlope},
    {"cellSize", &nav::NavBuildSettings::cellSize},           {"cellHeight", &nav::NavBuildSettings::cellHeight},
};

/// Appends the geometry of every NavSource on `object` and its descendants; inactive objects
/// and what lies below them are left out.
void gather(const GameObject& object, nav::NavGeometry& geometry) {
    // Testing the object's own flag is enough, because the recursion never gets below an inactive
    // parent.
    if (!object.activeSelf()) {
        return;
    }
    for (const auto& component : object.components()) {
        // A cast across from Component to the separate NavSource interface. It is tried before
        // BoxCollider, so a component that is both adds its shape once.
        if (const auto* source = dynamic_cast<const NavSource*>(component.get())) {
            source->appendNavGeometry(geometry);
        } else if (const auto* box = dynamic_cast<const BoxCollider*>(component.get());
                   box != nullptr && box->walkable()) {
            // A walkable box collider: the same box as the physics sees.
            const Transform& t = box->transform();
            geometry.addBox(t.transformPoint(box->center()), glm::abs(box->size() * t.lossyScale()) * 0.5f,
                            t.rotation());
        }
    }
    for (const Transform* child : object.transform().children()) {
        gather(child->gameObject(), geometry);
    }
}

/// The yaw in degrees of a rotation's forward direction (0 faces +Z, 90 faces +X), if it has one.
std::optional<float> yawOf(Quat rotation) {
    const Vec3 f = rotation * kWorldForward;
    // A forward vector whose horizontal part is shorter than 0.0001 points almost straight up or
    // down and gives no usable heading.
    if (f.x * f.x + f.z * f.z < 1e-8f) {
        return std::nullopt;
    }
    // x comes first because yaw is measured from +Z: forward (1, 0, 0) gives 90 and (0, 0, 1)
    // gives 0.
    return glm::degrees(std::atan2(f.x, f.z));
}

} // namespace

NavSystem::NavSystem(const nav::NavCrowdSettings& crowdSettings) : mCrowdSettings(crowdSettings) {}

// Agents may outlive the system; with mSystem cleared, their own leaveCrowd() does nothing later.
NavSystem::~NavSystem() {
    for (NavMeshAgent* agent : mAgents) {
        agent->mSystem = nullptr;
        agent->mId = {};
    }
}

// Bad input never fails the load: it is logged, and only the key concerned keeps its default. With
// cellSize 0.2 and agentRadius "big", the cell size is taken and the radius stays at its default.
// Ranges are not checked here.
nav::NavBuildSettings NavSystem::readNavSettings(const nlohmann::json* navigation) {
    nav::NavBuildSettings settings;
    if (navigation == nullptr || navigation->is_null()) {
        return settings;
    }
    if (!navigation->is_object()) {
        log::warning("navigation settings: \"navigation\" must be an object, got {}; using the defaults",
                     navigation->type_name());
        return settings;
    }
    for (const auto& item : navigation->items()) {
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        const auto* known = std::find_if(std::begin(kSettingKeys), std::end(kSettingKeys),
                                         [&name = key](const SettingKey& k) { return k.name == name; });
        if (known == std::end(kSettingKeys)) {
            log::warning("navigation settings: unknown key \"{}\" ignored (expected agentRadius, agentHeight, "
                         "agentMaxClimb, agentMaxSlope, cellSize, cellHeight)",
                         key);
            continue;
        }
        if (!value.is_number()) {
            log::warning("navigation settings: \"{}\" must be a number, got {}; using the default {}", key,
                         value.type_name(), settings.*(known->member));
            continue;
        }
        settings.*(known->member) = value.get<float>();
    }
    // The scene cannot set the height-sample spacing, which must be at least one cell.
    settings.detailSampleDistance = std::max(settings.detailSampleDistance, settings.cellSize);
    return settings;
}

void NavSystem::sceneCreated(World& world, const std::vector<GameObject*>& roots) {
    // Agents kept across the load belong to the old crowd, which goes with the old mesh.
    for (NavMeshAgent* agent : mAgents) {
        // Only the id is cleared; mSystem and the place in mAgents stay, so the loop at the end
        // can add the agent to the new crowd.
        agent->mId = {};
    }
    mCrowd.reset();
    mMesh.reset();

    // A missing settings object or "navigation" key leaves the pointer null, which readNavSettings
    // answers with the defaults.
    const nlohmann::json* settings = world.sceneSettings();
    const nlohmann::json* navigation = nullptr;
    if (settings != nullptr && settings->is_object()) {
        if (const auto it = settings->find("navigation"); it != settings->end()) {
            navigation = &*it;
        }
    }
    mBuildSettings = readNavSettings(navigation);

    nav::NavGeometry geometry;
    for (const GameObject* root : roots) {
        gather(*root, geometry);
    }
    const std::string& scene = world.scenes().activeSceneName();
    if (geometry.empty()) {
        log::debug("navigation: scene \"{}\" has no walkable geometry, so it has no navigation mesh", scene);
    } else {
        try {
            nav::NavBuildResult result = nav::buildNavMesh(geometry, mBuildSettings);
            if (result) {
                mMesh.emplace(std::move(result.mesh()));
                // Built from the stored mesh, so mMesh has to be filled first.
                mCrowd.emplace(*mMesh, mCrowdSettings);
            } else if (result.error() == nav::kNoWalkableGeometry) {
                log::debug("navigation: scene \"{}\" has no walkable geometry, so it has no navigation mesh", scene);
            } else {
                log::error("navigation: cannot build the navigation mesh of scene \"{}\": {}", scene, result.error());
            }
        } catch (const std::exception& e) {
            log::error("navigation: cannot build the navigation mesh of scene \"{}\": {}", scene, e.what());
            // The exception may come from creating the crowd, when mMesh is already set. Resetting
            // both keeps the rule that mesh and crowd exist together or not at all.
            mCrowd.reset();
            mMesh.reset();
        }
    }
    // Runs without a crowd too; addToCrowd then just leaves the id unset.
    for (NavMeshAgent* agent : mAgents) {
        addToCrowd(*agent);
    }
}

// The crowd advances once for all agents before any transform is written. Agents that are off the
// mesh keep their transform as it is.
void NavSystem::afterUpdate(World& world) {
    if (!mCrowd) {
        return;
    }
    mCrowd->update(world.clock().deltaTime());
    for (NavMeshAgent* agent : mAgents) {
        if (!agent->mId.isSet() || !mCrowd->isOnMesh(agent->mId)) {
            continue;
        }
        Transform& transform = agent->transform();
        transform.setPosition(mCrowd->position(agent->mId));
        const float yaw = mCrowd->yaw(agent->mId);
        // An exact comparison works because mWrittenYaw is a copy of the crowd's own value. While
        // the crowd's yaw stays at 90, say, a rotation set by hand is not overwritten.
        if (yaw != agent->mWrittenYaw) {
            transform.setRotation(mCrowd->rotation(agent->mId));
            agent->mWrittenYaw = yaw;
        }
    }
}

// The check keeps an agent from being listed twice when it is enabled again without having left.
void NavSystem::join(NavMeshAgent& agent) {
    if (agent.mSystem == this) {
        return;
    }
    mAgents.push_back(&agent);
    agent.mSystem = this;
    addToCrowd(agent);
}

// The crowd's entry is removed first, while the id is still known.
void NavSystem::leave(NavMeshAgent& agent) {
    if (mCrowd && agent.mId.isSet()) {
        mCrowd->removeAgent(agent.mId);
    }
    agent.mId = {};
    agent.mSystem = nullptr;
    std::erase(mAgents, &agent);
}

// Clearing the id does not remove an existing crowd entry, so callers must pass an agent that has
// none in the current crowd: one that has just joined, or one whose old crowd was dropped.
void NavSystem::addToCrowd(NavMeshAgent& agent) {
    agent.mId = {};
    if (!mCrowd) {
        return;
    }
    const Transform& transform = agent.transform();
    agent.mId = mCrowd->addAgent(transform.position(), agent.params());
    if (!agent.mId.isSet()) {
        // The agent stays in mAgents with an unset id, so afterUpdate skips it. It is tried again
        // at the next scene load or when it is re-enabled.
        log::warning("navigation: the crowd is full, so agent \"{}\" stays off the navigation mesh",
                     agent.gameObject().name());
        return;
    }
    // An object facing straight up or down has no yaw, and the crowd's own starting value is kept.
    if (const std::optional<float> yaw = yawOf(transform.rotation())) {
        mCrowd->setYaw(agent.mId, *yaw);
    }
    // Read back from the crowd so that the comparison in afterUpdate starts out equal. The object
    // then keeps its full rotation, tilt included, until the agent first turns.
    agent.mWrittenYaw = mCrowd->yaw(agent.mId);
    // The new crowd entry knows nothing of an earlier stop(), so the flag is applied again.
    if (agent.mStopped) {
        mCrowd->stop(agent.mId);
    }
}

} // namespace platform
