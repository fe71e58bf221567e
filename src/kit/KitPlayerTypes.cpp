/*
 * Hands the player components to the registry, pairing a class with the string it is registered
 * under. The string is separate from the type, so renaming a class leaves its registered name
 * alone until the literal is edited too.
 */
#include "kit/KitPlayerTypes.hpp"

#include "kit/FootstepSounds.hpp"
#include "kit/InputMapper.hpp"
#include "kit/MouseLook.hpp"
#include "kit/OriginShifter.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/UnderwaterView.hpp"
#include "platform/data/Reflect.hpp"

namespace kit {

void registerKitPlayerTypes(platform::TypeRegistry& registry) {
    platform::registerType<InputMapper>(registry, "InputMapper");
    platform::registerType<PlayerMotor>(registry, "PlayerMotor");
    platform::registerType<UnderwaterView>(registry, "UnderwaterView");
    platform::registerType<MouseLook>(registry, "MouseLook");
    platform::registerType<PlayerCameraRig>(registry, "PlayerCameraRig");
    platform::registerType<FootstepSounds>(registry, "FootstepSounds");
    platform::registerType<OriginShifter>(registry, "OriginShifter");
}

} // namespace kit
