/*
 * Ties the two navigation component classes to their type names in whichever registry the caller
 * passes in.
 */
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavObstacleBox.hpp"
#include "platform/nav/NavSystem.hpp"

namespace platform {

void registerNavTypes(TypeRegistry& registry) {
    registerType<NavMeshAgent>(registry, "NavMeshAgent");
    registerType<NavObstacleBox>(registry, "NavObstacleBox");
}

} // namespace platform
