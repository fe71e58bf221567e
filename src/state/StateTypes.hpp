#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// The level's read-outs and waves: the gold read-outs, the enemy groups, the wave manager and
/// its two read-outs.
void registerStateTypes(platform::TypeRegistry& registry);

} // namespace game
