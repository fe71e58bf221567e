/*
 * Walks agents over a navigation mesh by driving Detour's crowd and adding what that crowd does
 * not keep: stable ids, stopping, arrival and facing. Each agent owns a slot holding its settings
 * and goal, and while it stands on the mesh the slot also points at a Detour agent, which then
 * holds the position and velocity. Public calls resolve an id to its slot and mostly change the
 * slot; a new destination is handed to Detour and planned in the next update. An update pushes
 * speed limits into Detour, steps the whole crowd once, then reads the result back to detect
 * arrival and turn the facing.
 */
#include "platform/nav/NavCrowd.hpp"

#include "platform/nav/DetourConvert.hpp"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

namespace platform::nav {

// Slots are reused but never move, so an AgentId can hold a plain index. The Detour index is kept
// separately because an agent off the mesh has a slot but no Detour agent.
struct NavCrowd::Slot {
    // Raised on removal and carried over when the slot is reused, so that ids of earlier agents
    // stop matching.
    std::uint32_t generation = 0;
    bool used = false;
    /// Index in the Detour crowd; -1 while off the mesh.
    int crowdIndex = -1;
    /// Where an agent off the mesh stands.
    Vec3 position{0.0f};
    // The settings as last set, already sanitised. A warp rebuilds the Detour agent from them, so
    // a setter must store its value here even if it also writes it to Detour.
    AgentParams params;
    bool stopped = false;
    // The point as the caller gave it, not the mesh point it was matched to.
    std::optional<Vec3> destination;
    bool arrived = false;
    // Meaningful only while arrived is true; remainingDistance measures to it once the path has
    // been dropped.
    Vec3 pathEnd{0.0f};
    float yaw = 0.0f;
};

namespace {

constexpr int kQueryNodes = 256;
// Corners that one straight path query may write; mCorners holds three floats for each.
constexpr int kMaxCorners = 256;
constexpr unsigned char kSteering =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// Below this speed (m/s) the facing holds still rather than follow noise.
constexpr float kTurnMinSpeed = 0.05f;

// A default filter accepts every polygon that has at least one flag set. The crowd's own filter 0
// is left at the same defaults, so lookups here and path planning agree on what is walkable.
const dtQueryFilter kFilter;

// The argument order matters: std::max returns its first argument when the comparison fails, so
// NaN becomes 0 as well as negative values.
float nonNegative(float v) {
    return std::max(0.0f, v);
}

AgentParams sanitised(AgentParams p) {
    p.radius = nonNegative(p.radius);
    p.height = p.height > 0.0f ? p.height : AgentParams{}.height;
    p.speed = nonNegative(p.speed);
    p.acceleration = nonNegative(p.acceleration);
    p.angularSpeed = nonNegative(p.angularSpeed);
    p.stoppingDistance = nonNegative(p.stoppingDistance);
    return p;
}

// A radius of 0.5 gives ranges of 6 m and 15 m; a radius of 0.05 would give 0.6 m and 1.5 m, so
// the floors of 1 m and 5 m apply.
void setShape(dtCrowdAgentParams& d, float radius) {
    d.radius = radius;
    // Ranges as multiples of the radius, as Detour's own tuning does, with floors for tiny agents.
    d.collisionQueryRange = std::max(radius * 12.0f, 1.0f);
    d.pathOptimizationRange = std::max(radius * 30.0f, 5.0f);
}

dtCrowdAgentParams crowdParams(const AgentParams& p) {
    dtCrowdAgentParams d{};
    setShape(d, p.radius);
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = 0.0f; // set before every step
    d.separationWeight = 0.0f;
    d.updateFlags = kSteering;
    // Selects the avoidance settings that the constructor stores under index 0.
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

// The two waiting states count because Detour already moves the agent along a partial path while
// the full one is being searched. A request not yet processed, a failed one and no target at all
// do not count.
bool followsPath(const dtCrowdAgent& ag) {
    return (ag.targetState == DT_CROWDAGENT_TARGET_VALID || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) &&
           ag.corridor.getPathCount() > 0;
}

// Length of the rest of the path when its end is among the steering corners, else infinity. Detour
// drops corners within a centimetre of the agent, the end included, so no corners means arrived.
float lengthToEndThroughCorners(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) {
        return 0.0f;
    }
    // Detour keeps only the next few corners, so on a winding path the last one is often just a
    // bend and the true length is unknown here.
    if ((ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return kInfinity;
    }
    // Sums the legs from the agent through each corner: from (0,0,0) via (3,0,0) to (3,0,4) is 3 +
    // 4 = 7.
    float length = 0.0f;
    Vec3 from = fromDetour(ag.npos);
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vec3 corner = fromDetour(&ag.cornerVerts[static_cast<std::ptrdiff_t>(i) * 3]);
        length += distance(from, corner);
        from = corner;
    }
    return length;
}

float arriveDistance(const AgentParams& p) {
    return std::max(p.stoppingDistance, NavCrowd::kArrivalTolerance);
}

} // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings) : mMesh(mesh.mMesh) {
    if (!mMesh) {
        throw std::invalid_argument("NavCrowd needs a built navigation mesh");
    }
    // Slots and Detour agents get the same capacity. Since a slot uses at most one Detour agent, a
    // free slot implies that Detour has room too.
    const int maxAgents = std::max(1, settings.maxAgents);
    const float maxRadius =
        settings.maxAgentRadius > 0.0f ? settings.maxAgentRadius : NavCrowdSettings{}.maxAgentRadius;
    mQuery.reset(dtAllocNavMeshQuery());
    if (!mQuery || dtStatusFailed(mQuery->init(mMesh.get(), kQueryNodes))) {
        throw std::bad_alloc();
    }
    mCrowd.reset(dtAllocCrowd());
    if (!mCrowd || !mCrowd->init(maxAgents, maxRadius, mMesh.get())) {
        throw std::bad_alloc();
    }
    // Adaptive sampling of medium quality: enough to part agents meeting head-on, cheap enough for a
    // few dozen agents per frame.
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.75f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    // Detour copies the settings, so the local may go out of scope.
    mCrowd->setObstacleAvoidanceParams(0, &avoidance);
    mSlots.resize(static_cast<std::size_t>(maxAgents));
    mCorners.resize(static_cast<std::size_t>(kMaxCorners) * 3);
}

// The source ends up with no slots, so every id is unknown to it, and with a null crowd, which
// makes its update return early.
NavCrowd::NavCrowd(NavCrowd&& other) noexcept
    : mMesh(std::move(other.mMesh)), mQuery(std::move(other.mQuery)), mCrowd(std::move(other.mCrowd)),
      mSlots(std::move(other.mSlots)), mAgentCount(std::exchange(other.mAgentCount, 0)),
      mCorners(std::move(other.mCorners)) {}

NavCrowd& NavCrowd::operator=(NavCrowd&& other) noexcept {
    if (this != &other) {
        // The old crowd and query go before the mesh they point into.
        mCrowd = std::move(other.mCrowd);
        mQuery = std::move(other.mQuery);
        mMesh = std::move(other.mMesh);
        mSlots = std::move(other.mSlots);
        mAgentCount = std::exchange(other.mAgentCount, 0);
        mCorners = std::move(other.mCorners);
    }
    return *this;
}
// Defined here, where Slot is a complete type. Members go in reverse order of declaration, so the
// crowd and the query are released before the mesh they point into.
NavCrowd::~NavCrowd() = default;

// The bounds check also rejects an unset id and any id given to a moved-from crowd. If slot 3 is
// freed and reused, its generation goes from 0 to 1, so the old id {3, 0} yields null while {3, 1}
// finds the new agent.
const NavCrowd::Slot* NavCrowd::find(AgentId id) const {
    if (id.index >= mSlots.size()) {
        return nullptr;
    }
    const Slot& slot = mSlots[id.index];
    return slot.used && slot.generation == id.generation ? &slot : nullptr;
}

NavCrowd::Slot* NavCrowd::find(AgentId id) {
    return const_cast<Slot*>(std::as_const(*this).find(id));
}

AgentId NavCrowd::addAgent(Vec3 position, const AgentParams& params) {
    const auto free = std::find_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return !s.used; });
    if (free == mSlots.end()) {
        return {};
    }
    Slot& slot = *free;
    const std::uint32_t generation = slot.generation;
    // Wipes the goal, facing and Detour index of the previous agent. The slot must be marked used
    // with its generation restored before warp runs, because warp looks it up by id.
    slot = Slot{};
    slot.generation = generation;
    slot.used = true;
    slot.position = position;
    slot.params = sanitised(params);
    ++mAgentCount;
    const AgentId id{static_cast<std::uint32_t>(free - mSlots.begin()), generation};
    // Failing to reach the mesh is not an error: the agent keeps its slot and id, and a later warp
    // can place it.
    if (!warp(id, position)) {
        slot.crowdIndex = -1;
    }
    return id;
}

void NavCrowd::removeAgent(AgentId id) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return;
    }
    if (slot->crowdIndex >= 0) {
        mCrowd->removeAgent(slot->crowdIndex);
    }
    // The old crowdIndex may stay, since the update loops test used first and addAgent resets the
    // slot.
    slot->used = false;
    ++slot->generation;
    --mAgentCount;
}

bool NavCrowd::isValid(AgentId id) const {
    return find(id) != nullptr;
}

int NavCrowd::agentCount() const {
    return mAgentCount;
}

// Both the lookup and the request come before any change to the slot, so a failure leaves the
// previous destination in force. The stopped flag is left alone.
bool NavCrowd::setDestination(AgentId id, Vec3 destination) {
    Slot* slot = find(id);
    if (slot == nullptr || slot->crowdIndex < 0) {
        return false;
    }
    const NearestPoly target = findNearestWithin(*mQuery, kFilter, destination, kDestinationHalfExtents);
    if (target.ref == 0) {
        return false;
    }
    // A destination the agent already stands at is reached: a fresh request would only make it
    // creep a little further towards the exact point each time it is given again.
    const Vec3 end = fromDetour(target.point.data());
    if (distance(fromDetour(mCrowd->getAgent(slot->crowdIndex)->npos), end) <= arriveDistance(slot->params)) {
        // Drops any path to an earlier destination, which the agent would otherwise go on
        // following.
        mCrowd->resetMoveTarget(slot->crowdIndex);
        slot->destination = destination;
        slot->arrived = true;
        slot->pathEnd = end;
        return true;
    }
    if (!mCrowd->requestMoveTarget(slot->crowdIndex, target.ref, target.point.data())) {
        return false;
    }
    slot->destination = destination;
    slot->arrived = false;
    return true;
}

std::optional<Vec3> NavCrowd::destination(AgentId id) const {
    const Slot* slot = find(id);
    return slot != nullptr ? slot->destination : std::nullopt;
}

// Clears the current velocity along with the desired and adjusted ones; otherwise the agent would
// coast while Detour brakes it, about 0.44 s from 3.5 m/s at 8 m/s^2. The path is untouched, so
// movement can continue later.
void NavCrowd::haltCrowdAgent(const Slot& slot) {
    if (slot.crowdIndex < 0) {
        return;
    }
    dtCrowdAgent* ag = mCrowd->getEditableAgent(slot.crowdIndex);
    std::fill(std::begin(ag->vel), std::end(ag->vel), 0.0f);
    std::fill(std::begin(ag->nvel), std::end(ag->nvel), 0.0f);
    std::fill(std::begin(ag->dvel), std::end(ag->dvel), 0.0f);
}

void NavCrowd::stop(AgentId id) {
    if (Slot* slot = find(id)) {
        // The flag is what keeps the agent standing: applyMotion turns it into a top speed of 0
        // before each step. It also outlasts a warp or a new destination.
        slot->stopped = true;
        haltCrowdAgent(*slot);
    }
}

void NavCrowd::resume(AgentId id) {
    if (Slot* slot = find(id)) {
        slot->stopped = false;
    }
}

bool NavCrowd::isStopped(AgentId id) const {
    const Slot* slot = find(id);
    return slot != nullptr && slot->stopped;
}

// Nothing but a halt is passed to Detour here, because applyMotion writes the top speed before
// every step.
void NavCrowd::setSpeed(AgentId id, float speed) {
    if (Slot* slot = find(id)) {
        slot->params.speed = nonNegative(speed);
        if (slot->params.speed == 0.0f) {
            haltCrowdAgent(*slot);
        }
    }
}

void NavCrowd::setAcceleration(AgentId id, float acceleration) {
    if (Slot* slot = find(id)) {
        slot->params.acceleration = nonNegative(acceleration);
        if (slot->crowdIndex >= 0) {
            // Detour's copy is otherwise written only on a warp, and it must match the slot's
            // value, from which applyMotion works out the braking speed.
            mCrowd->getEditableAgent(slot->crowdIndex)->params.maxAcceleration = slot->params.acceleration;
        }
    }
}

void NavCrowd::setAngularSpeed(AgentId id, float degreesPerSecond) {
    if (Slot* slot = find(id)) {
        slot->params.angularSpeed = nonNegative(degreesPerSecond);
    }
}

void NavCrowd::setStoppingDistance(AgentId id, float distance) {
    if (Slot* slot = find(id)) {
        slot->params.stoppingDistance = nonNegative(distance);
    }
}

void NavCrowd::setRadius(AgentId id, float radius) {
    if (Slot* slot = find(id)) {
        slot->params.radius = nonNegative(radius);
        if (slot->crowdIndex >= 0) {
            setShape(mCrowd->getEditableAgent(slot->crowdIndex)->params, slot->params.radius);
        }
    }
}

AgentParams NavCrowd::params(AgentId id) const {
    const Slot* slot = find(id);
    return slot != nullptr ? slot->params : AgentParams{};
}

// Having a Detour agent is not enough: Detour marks an agent invalid when it can no longer find a
// polygon for it.
bool NavCrowd::isOnMesh(AgentId id) const {
    const Slot* slot = find(id);
    return slot != nullptr && slot->crowdIndex >= 0 &&
           mCrowd->getAgent(slot->crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavCrowd::hasPath(AgentId id) const {
    const Slot* slot = find(id);
    return slot != nullptr && slot->crowdIndex >= 0 && slot->destination && !slot->arrived &&
           followsPath(*mCrowd->getAgent(slot->crowdIndex));
}

// Needs an agent with a Detour index and a path, which hasPath establishes for the caller. The
// steering corners are tried first as they cost no query; the full corridor is straightened only
// when they stop short of the end.
float NavCrowd::pathLength(const Slot& slot) const {
    const dtCrowdAgent& ag = *mCrowd->getAgent(slot.crowdIndex);
    if (const float viaCorners = lengthToEndThroughCorners(ag); std::isfinite(viaCorners)) {
        return viaCorners;
    }
    int count = 0;
    const float* target = ag.corridor.getTarget();
    // A full corner buffer still counts as success in Detour, so a truncated result is used and
    // completed by the last line.
    if (dtStatusFailed(mQuery->findStraightPath(ag.npos, target, ag.corridor.getPath(), ag.corridor.getPathCount(),
                                                mCorners.data(), nullptr, nullptr, &count, kMaxCorners)) ||
        count == 0) {
        return distance(fromDetour(ag.npos), fromDetour(target));
    }
    float length = 0.0f;
    Vec3 from = fromDetour(ag.npos);
    for (int i = 0; i < count; ++i) {
        const Vec3 corner = fromDetour(&mCorners[static_cast<std::size_t>(i) * 3]);
        length += distance(from, corner);
        from = corner;
    }
    // A path with more corners than the scratch holds: the rest as the crow flies.
    return length + distance(from, fromDetour(target));
}

float NavCrowd::remainingDistance(AgentId id) const {
    const Slot* slot = find(id);
    if (slot == nullptr || !slot->destination) {
        return 0.0f;
    }
    // Must be tested before hasPath, which is false after arrival and would lead to infinity.
    if (slot->arrived) {
        return distance(position(id), slot->pathEnd);
    }
    if (hasPath(id)) {
        return pathLength(*slot);
    }
    return kInfinity;
}

Vec3 NavCrowd::position(AgentId id) const {
    const Slot* slot = find(id);
    if (slot == nullptr) {
        return Vec3{0.0f};
    }
    return slot->crowdIndex >= 0 ? fromDetour(mCrowd->getAgent(slot->crowdIndex)->npos) : slot->position;
}

Vec3 NavCrowd::velocity(AgentId id) const {
    const Slot* slot = find(id);
    if (slot == nullptr || slot->crowdIndex < 0) {
        return Vec3{0.0f};
    }
    return fromDetour(mCrowd->getAgent(slot->crowdIndex)->vel);
}

float NavCrowd::yaw(AgentId id) const {
    const Slot* slot = find(id);
    return slot != nullptr ? slot->yaw : 0.0f;
}

Quat NavCrowd::rotation(AgentId id) const {
    return fromEuler(0.0f, yaw(id), 0.0f);
}

void NavCrowd::setYaw(AgentId id, float degrees) {
    if (Slot* slot = find(id)) {
        slot->yaw = wrapAngle(degrees);
    }
}

bool NavCrowd::warp(AgentId id, Vec3 position) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    // Looked up before the old Detour agent is removed, so that a miss leaves the agent where it
    // was with its path intact.
    const NearestPoly nearest = findNearestWithin(*mQuery, kFilter, position, kOnMeshHalfExtents);
    if (nearest.ref == 0) {
        return false;
    }
    // Detour has no teleport: the agent is added afresh at the new place (it gets its slot back).
    if (slot->crowdIndex >= 0) {
        mCrowd->removeAgent(slot->crowdIndex);
    }
    // Built from the slot, so changed settings survive. The new Detour agent starts with no
    // velocity, while the facing and stopped flag stay in the slot.
    const dtCrowdAgentParams params = crowdParams(slot->params);
    slot->crowdIndex = mCrowd->addAgent(nearest.point.data(), &params);
    slot->position = fromDetour(nearest.point.data());
    slot->destination.reset();
    slot->arrived = false;
    return slot->crowdIndex >= 0;
}

void NavCrowd::applyMotion(Slot& slot) {
    dtCrowdAgent& ag = *mCrowd->getEditableAgent(slot.crowdIndex);
    float speed = slot.stopped ? 0.0f : slot.params.speed;
    // Only a valid target has a corridor known to be final; a partial path may end short of the
    // destination, and braking there would be premature.
    if (speed > 0.0f && ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        // Brake so as to come to rest just inside the arrival distance rather than overshoot it.
        const float left = lengthToEndThroughCorners(ag);
        if (std::isfinite(left)) {
            // Aims one tolerance inside the arrival distance. If it aimed at the distance itself,
            // the speed would fall to 0 right at the threshold and the agent might never cross it.
            const float brakeTo = arriveDistance(slot.params) - kArrivalTolerance;
            // The speed from which the agent can still stop in the distance left, sqrt(2 * a * d).
            // With acceleration 8 and no stopping distance, 0.25 m left allows 2 m/s, and a top
            // speed of 3.5 m/s is first reduced at about 0.77 m.
            speed = std::min(speed, std::sqrt(2.0f * slot.params.acceleration * std::max(0.0f, left - brakeTo)));
        }
    }
    ag.params.maxSpeed = speed;
    // Avoidance divides by the speed; a standing agent needs none.
    ag.params.updateFlags =
        speed > 0.0f ? kSteering : static_cast<unsigned char>(kSteering & ~DT_CROWD_OBSTACLE_AVOIDANCE);
}

void NavCrowd::afterStep(Slot& slot, float dt) {
    const dtCrowdAgent& ag = *mCrowd->getAgent(slot.crowdIndex);
    // A stopped or zero-speed agent does not arrive, even if others push it to its goal; that is
    // decided once it may move again.
    if (!slot.stopped && slot.params.speed > 0.0f && slot.destination && !slot.arrived &&
        ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getPathCount() > 0 &&
        lengthToEndThroughCorners(ag) <= arriveDistance(slot.params)) {
        slot.arrived = true;
        slot.pathEnd = fromDetour(ag.corridor.getTarget());
        // Without a target Detour only brakes the agent, so it comes to rest and stays there.
        mCrowd->resetMoveTarget(slot.crowdIndex);
    }
    const Vec3 v = fromDetour(ag.vel);
    if (v.x * v.x + v.z * v.z > kTurnMinSpeed * kTurnMinSpeed) {
        // atan2 takes x first so that +Z gives 0 and +X gives 90 degrees. At 120 degrees per
        // second and a dt of 0.05 s the facing turns at most 6 degrees, so going from 0 to 90
        // takes 15 steps.
        const float target = glm::degrees(std::atan2(v.x, v.z));
        const float step = slot.params.angularSpeed * dt;
        slot.yaw = wrapAngle(slot.yaw + std::clamp(deltaAngle(slot.yaw, target), -step, step));
    }
}

void NavCrowd::update(float dt) {
    // Written as a negated comparison so that a NaN dt is refused too.
    if (!(dt > 0.0f) || !mCrowd) {
        return;
    }
    // All limits are set before the single crowd step, because Detour moves every agent together
    // and each one steers by its neighbours.
    for (Slot& slot : mSlots) {
        if (slot.used && slot.crowdIndex >= 0) {
            applyMotion(slot);
        }
    }
    mCrowd->update(dt, nullptr);
    for (Slot& slot : mSlots) {
        if (slot.used && slot.crowdIndex >= 0) {
            afterStep(slot, dt);
        }
    }
}

} // namespace platform::nav
