/*
 * Pairs each effect component class with the string name it is registered under, in one call on
 * the registry passed in.
 */
#include "effects/EffectTypes.hpp"

#include "effects/Glitch.hpp"
#include "effects/NightVisionSwitch.hpp"
#include "effects/PostRenderer.hpp"
#include "effects/VhsSwitch.hpp"
#include "effects/nightvision.hpp"
#include "effects/strobelight.hpp"
#include "effects/wiregrow.hpp"
#include "platform/data/Reflect.hpp"

namespace game {

void registerEffectTypes(platform::TypeRegistry& registry) {
    // The names are plain strings kept apart from the classes, so renaming a class does not change
    // its registered name.
    platform::registerType<PostRenderer>(registry, "PostRenderer");
    platform::registerType<Glitch>(registry, "Glitch");
    platform::registerType<nightvision>(registry, "nightvision");
    platform::registerType<NightVisionSwitch>(registry, "NightVisionSwitch");
    platform::registerType<strobelight>(registry, "strobelight");
    platform::registerType<VhsSwitch>(registry, "VhsSwitch");
    platform::registerType<wiregrow>(registry, "wiregrow");
}

} // namespace game
