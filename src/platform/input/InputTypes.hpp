#pragma once

namespace platform {

class TypeRegistry;

/// Registers the input layer's component types. There are none yet: input reaches the game
/// through the InputSystem's state, not through components. The on-screen touch controls will
/// register here.
void registerInputTypes(TypeRegistry& registry);

} // namespace platform
