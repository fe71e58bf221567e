/*
 * Holds an agent's movement values and forwards commands and questions to the crowd that steers
 * it. The agent owns only an id; NavSystem sets mSystem and mId on joining, and its crowd holds
 * the position, path and destination. Setters store the value first and then pass it to the crowd
 * if there is one, so a change made outside the crowd takes effect through params() at the next
 * join. The crowd can be missing even while mSystem is set, namely when the scene has no mesh, so
 * each call checks for both.
 */
#include "platform/nav/NavMeshAgent.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// The isfinite test matters for infinity, which would pass the comparison; NaN fails it anyway.
bool isNonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

bool isPositive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

} // namespace

// NavSystem lists agents by raw pointer, so a destroyed agent must not stay in that list.
NavMeshAgent::~NavMeshAgent() {
    leaveCrowd();
}

// Without a NavSystem mSystem stays null, and the queries below give their off-mesh answers.
void NavMeshAgent::onEnable() {
    if (NavSystem* system = world().system<NavSystem>()) {
        system->join(*this);
    }
}

void NavMeshAgent::onDisable() {
    leaveCrowd();
}

void NavMeshAgent::onDestroy() {
    leaveCrowd();
}

// leave() sets mSystem back to null, so onDisable, onDestroy and the destructor can all call this
// and only the first call does anything.
void NavMeshAgent::leaveCrowd() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

// Read by NavSystem when the agent is added to a crowd. The stopped flag is not part of it;
// addToCrowd applies that afterwards.
nav::AgentParams NavMeshAgent::params() const {
    nav::AgentParams p;
    p.radius = mRadius;
    p.height = mHeight;
    p.speed = mSpeed;
    p.acceleration = mAcceleration;
    p.angularSpeed = mAngularSpeed;
    p.stoppingDistance = mStoppingDistance;
    return p;
}

bool NavMeshAgent::isOnNavMesh() const {
    const nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr;
    return crowd != nullptr && crowd->isOnMesh(mId);
}

// The agent keeps no copy of the destination, so it is lost when the agent leaves the crowd or a
// scene load replaces the crowd.
bool NavMeshAgent::setDestination(Vec3 destination) {
    nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr;
    return crowd != nullptr && crowd->setDestination(mId, destination);
}

std::optional<Vec3> NavMeshAgent::destination() const {
    const nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr;
    return crowd != nullptr ? crowd->destination(mId) : std::nullopt;
}

// The flag is kept even without a crowd, so an agent stopped beforehand is also stopped when it
// joins.
void NavMeshAgent::stop() {
    mStopped = true;
    if (nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr) {
        crowd->stop(mId);
    }
}

void NavMeshAgent::resume() {
    mStopped = false;
    if (nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr) {
        crowd->resume(mId);
    }
}

// A non-finite speed is ignored and the old one stays, while a negative one is clamped: -2 becomes
// 0. The next three setters follow the same rule.
void NavMeshAgent::setSpeed(float speed) {
    if (!std::isfinite(speed)) {
        return;
    }
    mSpeed = std::max(0.0f, speed);
    if (nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr) {
        crowd->setSpeed(mId, mSpeed);
    }
}

void NavMeshAgent::setAcceleration(float acceleration) {
    if (!std::isfinite(acceleration)) {
        return;
    }
    mAcceleration = std::max(0.0f, acceleration);
    if (nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr) {
        crowd->setAcceleration(mId, mAcceleration);
    }
}

void NavMeshAgent::setAngularSpeed(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        return;
    }
    mAngularSpeed = std::max(0.0f, degreesPerSecond);
    if (nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr) {
        crowd->setAngularSpeed(mId, mAngularSpeed);
    }
}

void NavMeshAgent::setStoppingDistance(float distance) {
    if (!std::isfinite(distance)) {
        return;
    }
    mStoppingDistance = std::max(0.0f, distance);
    if (nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr) {
        crowd->setStoppingDistance(mId, mStoppingDistance);
    }
}

// Zero and negative values are ignored here rather than clamped, because a radius has no valid
// lower bound to clamp to.
void NavMeshAgent::setRadius(float radius) {
    if (!isPositive(radius)) {
        return;
    }
    mRadius = radius;
    if (nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr) {
        crowd->setRadius(mId, mRadius);
    }
}

bool NavMeshAgent::hasPath() const {
    const nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr;
    return crowd != nullptr && crowd->hasPath(mId);
}

// Off the mesh the answer is infinity rather than 0, so a caller testing for a small distance does
// not take the agent for arrived.
float NavMeshAgent::remainingDistance() const {
    const nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr;
    if (crowd == nullptr || !crowd->isOnMesh(mId)) {
        return std::numeric_limits<float>::infinity();
    }
    return crowd->remainingDistance(mId);
}

Vec3 NavMeshAgent::velocity() const {
    const nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr;
    return crowd != nullptr && crowd->isOnMesh(mId) ? crowd->velocity(mId) : Vec3{0.0f};
}

// The crowd moves first, and the transform then takes the position the crowd settled on, which can
// differ from the argument. On failure the transform is not touched, and the rotation is left
// alone either way.
bool NavMeshAgent::warp(Vec3 position) {
    nav::NavCrowd* crowd = mSystem != nullptr ? mSystem->crowd() : nullptr;
    if (crowd == nullptr || !crowd->warp(mId, position)) {
        return false;
    }
    transform().setPosition(crowd->position(mId));
    return true;
}

// Returns the first problem found, or an empty string when the values are valid.
std::string NavMeshAgent::validate() const {
    if (!isNonNegative(mSpeed)) {
        return "speed must be a finite number of at least 0";
    }
    if (!isNonNegative(mAcceleration)) {
        return "acceleration must be a finite number of at least 0";
    }
    if (!isNonNegative(mAngularSpeed)) {
        return "angularSpeed must be a finite number of at least 0";
    }
    if (!isNonNegative(mStoppingDistance)) {
        return "stoppingDistance must be a finite number of at least 0";
    }
    if (!isPositive(mRadius)) {
        return "radius must be a finite number greater than 0";
    }
    if (!isPositive(mHeight)) {
        return "height must be a finite number greater than 0";
    }
    return {};
}

// The fields bind straight to the members, past the clamping in the setters, so validate() has to
// cover the same ranges. mStopped is not a field.
void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::mSpeed)
        .field("acceleration", &NavMeshAgent::mAcceleration)
        .field("angularSpeed", &NavMeshAgent::mAngularSpeed)
        .field("stoppingDistance", &NavMeshAgent::mStoppingDistance)
        .field("radius", &NavMeshAgent::mRadius)
        .field("height", &NavMeshAgent::mHeight);
}

} // namespace platform
