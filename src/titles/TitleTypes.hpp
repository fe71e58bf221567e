#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// Registers the title-sequence components.
void registerTitleTypes(platform::TypeRegistry& registry);

} // namespace game
