#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// Registers the screen-effect components (PostRenderer, Glitch, nightvision, strobelight, wiregrow).
void registerEffectTypes(platform::TypeRegistry& registry);

} // namespace game
