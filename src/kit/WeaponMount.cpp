/*
 * Recomputes three flags on dead-zone aiming and sway each frame from the look, the zoom and the
 * weapon in hand. start looks the components up once and keeps handles to them. update reads
 * through those handles and tolerates a null one, and no flag depends on its value from the frame
 * before.
 */
#include "kit/WeaponMount.hpp"

#include "kit/AimZoom.hpp"
#include "kit/MouseLook.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace kit {

void WeaponMount::start() {
    if (!weaponChild) {
        weaponChild = &transform();
    }
    mInventory = gameObject().get<WeaponInventory>();
    if (!mInventory) {
        mInventory = gameObject().getInParent<WeaponInventory>();
    }
    mMouseLook = gameObject().getInParent<MouseLook>();
    // A MouseLook found from the rig upwards wins; the scene-wide search is the fallback.
    if (!mMouseLook) {
        mMouseLook = world().findObjectOfType<MouseLook>();
    }
    mAimZoom = world().findObjectOfType<AimZoom>();
}

void WeaponMount::update() {
    const MouseLook* look = mMouseLook.get();
    const AimZoom* aim = mAimZoom.get();
    const WeaponInventory* inventory = mInventory.get();
    const WeaponLink* w = inventory != nullptr ? inventory->currentWeapon() : nullptr;
    const bool deadZone = look != nullptr && look->dzAiming;
    const bool zoomed = aim != nullptr && aim->zoomed();
    // At most one of the two is true, and without a MouseLook both are false.
    deadzoneZooming = deadZone && zoomed;
    deadzoneLooking = deadZone && !zoomed;
    // The time must be strictly later than the sum: with recoveryTime 10 and recoveryTimeAmt 0.5
    // the flag is still false at 10.5.
    swayLeadingMode =
        w != nullptr && !w->unarmed && !zoomed && world().clock().time() > w->recoveryTime + w->recoveryTimeAmt;
}

void WeaponMount::reflect(platform::TypeBuilder<WeaponMount>& t) {
    t.field("deadzoneZooming", &WeaponMount::deadzoneZooming)
        .field("deadzoneLooking", &WeaponMount::deadzoneLooking)
        .field("swayLeadingMode", &WeaponMount::swayLeadingMode)
        .field("weaponChild", &WeaponMount::weaponChild);
}

} // namespace kit
