#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// The level run's components: the level controller, the score pop-ups, the money pick-up and the
/// scripted level triggers.
void registerLevelTypes(platform::TypeRegistry& registry);

} // namespace game
