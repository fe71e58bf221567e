#pragma once
// Where the weapon points and how the reticle should treat it: dead-zone aiming while zoomed or
// looking, the sway-leading mode (the weapon is up and leads the view), and the child transform
// whose forward is the weapon's aim. Lives on the weapon-rig object.

#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class Transform;
} // namespace platform

namespace kit {

class AimZoom;
class MouseLook;
class WeaponInventory;

class WeaponMount : public platform::Behaviour {
public:
    /// Dead-zone aiming while zoomed, and while looking around unzoomed.
    bool deadzoneZooming = false;
    bool deadzoneLooking = false;
    /// The weapon is up (not unarmed, recovered from the sprint pose) and leads the view.
    bool swayLeadingMode = false;
    /// The transform whose forward is the weapon's aim (the rig itself when not set).
    platform::Handle<platform::Transform> weaponChild;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<WeaponMount>& t);

private:
    platform::Handle<WeaponInventory> mInventory;
    platform::Handle<MouseLook> mMouseLook;
    platform::Handle<AimZoom> mAimZoom;
};

} // namespace kit
