#include "app/RegisterTypes.hpp"

#include "platform/app/DemoBehaviours.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"

namespace escapade {

void registerAllTypes(platform::TypeRegistry& registry) {
    // The engine's modules in folder order, then the kit's and each game folder's.
    platform::registerNavTypes(registry);
    platform::registerRenderTypes(registry);
    platform::registerDemoBehaviours(registry);
}

void installSystems(platform::World& world, bool /*window*/) {
    world.addSystem(std::make_unique<platform::NavSystem>());
    world.addSystem(std::make_unique<platform::RenderSystem>());
}

} // namespace escapade
