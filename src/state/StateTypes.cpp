/*
 * Registers the level's state components with the type registry, each under its own string; the
 * string is independent of the C++ name, so renaming a class does not change the name it is
 * registered under.
 */
#include "state/StateTypes.hpp"

#include "platform/data/Reflect.hpp"
#include "state/GoldText.hpp"
#include "state/Goldtext2.hpp"
#include "state/WarmupText.hpp"
#include "state/WaveManager.hpp"
#include "state/WaveText.hpp"
#include "state/wave.hpp"

namespace game {

void registerStateTypes(platform::TypeRegistry& registry) {
    platform::registerType<GoldText>(registry, "GoldText");
    platform::registerType<Goldtext2>(registry, "Goldtext2");
    platform::registerType<wave>(registry, "wave");
    platform::registerType<WaveText>(registry, "WaveText");
    platform::registerType<WarmupText>(registry, "WarmupText");
    platform::registerType<WaveManager>(registry, "WaveManager");
}

} // namespace game
