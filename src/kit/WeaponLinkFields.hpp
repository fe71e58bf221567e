/*
 * Registers data members of WeaponLink with the reflection builder of a component that derives
 * from it, each under a string equal to the member's own name. A weapon component calls the
 * function template from its own static reflect, hands over its builder and can then add the
 * fields it declares itself. The member pointers name WeaponLink while the builder is for T, so
 * one list serves different components and need not be repeated in each. Nothing is stored here
 * and no weapon object is touched; the work is done on the builder passed in.
 */
#pragma once
// The WeaponLink's fields under their own names, for the reflection of every weapon component:
//   static void reflect(platform::TypeBuilder<MyWeapon>& t) { kit::reflectWeaponLinkFields(t); ... }

#include "kit/WeaponLink.hpp"

#include "platform/data/Reflect.hpp"

namespace kit {

// A template because each component has a TypeBuilder of its own type; the body therefore stays in
// the header, where a caller can instantiate it. The builder comes by reference, so the fields
// land in the caller's own description.
template <typename T>
void reflectWeaponLinkFields(platform::TypeBuilder<T>& t) {
    // Stops a wrong T at compile time with a readable message. WeaponLink itself passes too, since
    // is_base_of counts a class as its own base.
    static_assert(std::is_base_of_v<WeaponLink, T>, "a weapon component derives from kit::WeaponLink");
    // The compiler checks the member pointer but not the string beside it: after a member is
    // renamed, an old pointer fails to build while an old string goes on compiling. Change both
    // together, as a lookup by name depends on the string. A member added to WeaponLink is not
    // reflected through here until it gets an entry in this chain.
    t.field("weaponNumber", &WeaponLink::weaponNumber)
        .field("haveWeapon", &WeaponLink::haveWeapon)
        .field("ammo", &WeaponLink::ammo)
        .field("maxAmmo", &WeaponLink::maxAmmo)
        .field("bulletsLeft", &WeaponLink::bulletsLeft)
        .field("doReload", &WeaponLink::doReload)
        .field("nonReloadWeapon", &WeaponLink::nonReloadWeapon)
        .field("unarmed", &WeaponLink::unarmed)
        .field("shooting", &WeaponLink::shooting)
        .field("meleeActive", &WeaponLink::meleeActive)
        .field("semiAuto", &WeaponLink::semiAuto)
        .field("projectileCount", &WeaponLink::projectileCount)
        .field("muzzleFlash", &WeaponLink::muzzleFlash)
        .field("shootStartTime", &WeaponLink::shootStartTime)
        .field("meleeSwingDelay", &WeaponLink::meleeSwingDelay)
        .field("fireHoldMult", &WeaponLink::fireHoldMult)
        .field("recoveryTime", &WeaponLink::recoveryTime)
        .field("recoveryTimeAmt", &WeaponLink::recoveryTimeAmt)
        .field("PistolSprintAnim", &WeaponLink::PistolSprintAnim)
        .field("isOffhandThrow", &WeaponLink::isOffhandThrow)
        .field("cycleSelect", &WeaponLink::cycleSelect)
        .field("droppable", &WeaponLink::droppable)
        .field("addsToTotalWeaps", &WeaponLink::addsToTotalWeaps)
        .field("dropWillDupe", &WeaponLink::dropWillDupe)
        .field("shellRBPoolIndex", &WeaponLink::shellRBPoolIndex)
        .field("shellRotateUp", &WeaponLink::shellRotateUp)
        .field("shellRotateSide", &WeaponLink::shellRotateSide)
        .field("shellDuration", &WeaponLink::shellDuration)
        .field("canJumpZoom", &WeaponLink::canJumpZoom)
        .field("pullBackAmt", &WeaponLink::pullBackAmt)
        .field("weaponUnzoomXPosition", &WeaponLink::weaponUnzoomXPosition)
        .field("weaponUnzoomYPosition", &WeaponLink::weaponUnzoomYPosition)
        .field("weaponUnzoomZPosition", &WeaponLink::weaponUnzoomZPosition)
        .field("weaponZoomXPosition", &WeaponLink::weaponZoomXPosition)
        .field("weaponZoomYPosition", &WeaponLink::weaponZoomYPosition)
        .field("weaponZoomZPosition", &WeaponLink::weaponZoomZPosition)
        .field("weaponBackstabXPosition", &WeaponLink::weaponBackstabXPosition)
        .field("weaponBackstabYPosition", &WeaponLink::weaponBackstabYPosition)
        .field("weaponBackstabZPosition", &WeaponLink::weaponBackstabZPosition)
        .field("weaponSprintXPosition", &WeaponLink::weaponSprintXPosition)
        .field("weaponSprintYPosition", &WeaponLink::weaponSprintYPosition)
        .field("weaponSprintZPosition", &WeaponLink::weaponSprintZPosition)
        .field("verticalDZUpper", &WeaponLink::verticalDZUpper)
        .field("verticalDZLower", &WeaponLink::verticalDZLower)
        .field("horizontalDZ", &WeaponLink::horizontalDZ)
        .field("zoomFOV", &WeaponLink::zoomFOV)
        .field("zoomFOVDz", &WeaponLink::zoomFOVDz)
        .field("zoomSensitivity", &WeaponLink::zoomSensitivity)
        .field("swayAmountUnzoomed", &WeaponLink::swayAmountUnzoomed)
        .field("swayAmountZoomed", &WeaponLink::swayAmountZoomed)
        .field("idleSwayAmt", &WeaponLink::idleSwayAmt)
        .field("swimIdleSwayAmt", &WeaponLink::swimIdleSwayAmt)
        .field("zoomIdleSwayAmt", &WeaponLink::zoomIdleSwayAmt)
        .field("sprintBobAmountX", &WeaponLink::sprintBobAmountX)
        .field("sprintBobAmountY", &WeaponLink::sprintBobAmountY)
        .field("walkBobAmountX", &WeaponLink::walkBobAmountX)
        .field("walkBobAmountY", &WeaponLink::walkBobAmountY)
        .field("zBobWalk", &WeaponLink::zBobWalk)
        .field("zBobSprint", &WeaponLink::zBobSprint)
        .field("pivotBob", &WeaponLink::pivotBob)
        .field("pivotBobSpeed", &WeaponLink::pivotBobSpeed)
        .field("strafeSideUnzoom", &WeaponLink::strafeSideUnzoom)
        .field("strafeSideZoom", &WeaponLink::strafeSideZoom)
        .field("strafeSideSprint", &WeaponLink::strafeSideSprint);
}

} // namespace kit
