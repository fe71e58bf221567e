#include "app/RegisterTypes.hpp"

#include "platform/anim/AnimationSystem.hpp"
#include "platform/app/DemoBehaviours.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/backend/desktop/OpenALAudioDevice.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"

namespace escapade {

void registerAllTypes(platform::TypeRegistry& registry) {
    // The engine's modules in folder order, then the kit's and each game folder's.
    platform::registerPhysicsTypes(registry);
    platform::registerNavTypes(registry);
    platform::registerAnimTypes(registry);
    platform::registerAudioTypes(registry);
    platform::registerRenderTypes(registry);
    platform::registerDemoBehaviours(registry);
}

void installSystems(platform::World& world, bool window) {
    // In frame order: physics steps in the fixed steps; after update, agents move, then
    // animations and particles advance; audio follows the final poses after lateUpdate.
    world.addSystem(std::make_unique<platform::PhysicsSystem>());
    world.addSystem(std::make_unique<platform::NavSystem>());
    world.addSystem(std::make_unique<platform::AnimationSystem>());
    world.addSystem(std::make_unique<platform::RenderSystem>());
    world.addSystem(std::make_unique<platform::AudioSystem>(window ? platform::makeOpenALAudioDevice()
                                                                   : platform::makeNullAudioDevice()));
}

} // namespace escapade
