#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// Registers the screen-effect components (PostRenderer, Glitch, nightvision, strobelight,
/// wiregrow) and the tape-look setting's switch.
void registerEffectTypes(platform::TypeRegistry& registry);

} // namespace game
