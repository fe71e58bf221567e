#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// The menu screens' components: main menu and level select, loading, pause and settings, shop.
void registerMenuTypes(platform::TypeRegistry& registry);

} // namespace game
