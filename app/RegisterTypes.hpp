#pragma once

namespace platform {
class TypeRegistry;
class World;
} // namespace platform

namespace escapade {

/// Registers every component type the program knows: each module's registration function, in
/// the order of the folders (engine first, then the kit, then the game).
void registerAllTypes(platform::TypeRegistry& registry);

/// Adds the engine systems to a new world; `window` is true when a window draws it.
void installSystems(platform::World& world, bool window);

} // namespace escapade
