#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// The props that blow up and the props that shatter.
void registerDestructibleTypes(platform::TypeRegistry& registry);

} // namespace game
