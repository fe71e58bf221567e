#include "app/RegisterTypes.hpp"

#include "ads/AdTypes.hpp"
#include "destructibles/DestructibleTypes.hpp"
#include "effects/EffectTypes.hpp"
#include "kit/KitPlayerTypes.hpp"
#include "kit/KitWeaponTypes.hpp"
#include "kit/KitWorldTypes.hpp"
#include "level/LevelTypes.hpp"
#include "menus/GameSettings.hpp"
#include "menus/MenuTypes.hpp"
#include "npc/NpcTypes.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/app/DemoBehaviours.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/backend/desktop/OpenALAudioDevice.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/InputTypes.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTypes.hpp"
#include "player/FPSPlayer.hpp"
#include "projectiles/ProjectileTypes.hpp"
#include "state/StateTypes.hpp"
#include "titles/TitleTypes.hpp"
#include "weapons/WeaponTypes.hpp"

namespace escapade {

void registerAllTypes(platform::TypeRegistry& registry) {
    // The engine's modules in folder order, then the kit's and each game folder's.
    platform::registerPhysicsTypes(registry);
    platform::registerNavTypes(registry);
    platform::registerAnimTypes(registry);
    platform::registerAudioTypes(registry);
    platform::registerRenderTypes(registry);
    platform::registerUiTypes(registry);
    platform::registerInputTypes(registry);
    platform::registerDemoBehaviours(registry);
    kit::registerKitPlayerTypes(registry);
    kit::registerKitWeaponTypes(registry);
    kit::registerKitWorldTypes(registry);
    game::registerStateTypes(registry);
    game::registerPlayerTypes(registry);
    game::registerAdTypes(registry);
    game::registerMenuTypes(registry);
    game::registerWeaponTypes(registry);
    game::registerNpcTypes(registry);
    game::registerProjectileTypes(registry);
    game::registerDestructibleTypes(registry);
    game::registerLevelTypes(registry);
    game::registerEffectTypes(registry);
    game::registerTitleTypes(registry);
}

void installSystems(platform::World& world, bool window, platform::AppServicesConfig app, platform::AdConfig ads) {
    // In frame order: input is read first; physics steps in the fixed steps; after update, agents
    // move, then animations and particles advance; after lateUpdate the UI lays out and audio
    // follows the final poses.
    world.addSystem(std::make_unique<platform::InputSystem>());
    world.addSystem(std::make_unique<platform::PhysicsSystem>());
    world.addSystem(std::make_unique<platform::NavSystem>());
    world.addSystem(std::make_unique<platform::AnimationSystem>());
    world.addSystem(std::make_unique<platform::RenderSystem>());
    world.addSystem(std::make_unique<platform::UiSystem>(world));
    world.addSystem(std::make_unique<platform::AudioSystem>(window ? platform::makeOpenALAudioDevice()
                                                                   : platform::makeNullAudioDevice()));
    app.window = window;
    ads.window = window;
    ads.events = app.events;
    world.addSystem(std::make_unique<platform::AppServices>(std::move(app)));
    // Advert results arrive at the start of a frame, after input.
    world.addSystem(std::make_unique<platform::AdServices>(std::move(ads)));
    // The player's volume and quality from the settings file.
    game::applyStartupSettings(world);
}

} // namespace escapade
