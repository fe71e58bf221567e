#pragma once

#include "platform/ads/AdServices.hpp"
#include "platform/app/AppServices.hpp"

namespace platform {
class TypeRegistry;
class World;
} // namespace platform

namespace escapade {

/// Registers every component type the program knows: each module's registration function, in
/// the order of the folders (engine first, then the kit, then the game).
void registerAllTypes(platform::TypeRegistry& registry);

/// Adds the engine systems to a new world; `window` is true when a window draws it. `app` sets
/// up the program's services (settings, quitting, web pages) for the game, `ads` the advertising
/// simulations (their events go where the app's do).
void installSystems(platform::World& world, bool window, platform::AppServicesConfig app = {},
                    platform::AdConfig ads = {});

} // namespace escapade
