#pragma once

namespace platform {
class TypeRegistry;
}

namespace kit {

/// Registers the player rig: PlayerMotor, InputMapper, MouseLook, PlayerCameraRig,
/// FootstepSounds and OriginShifter.
void registerKitPlayerTypes(platform::TypeRegistry& registry);

} // namespace kit
