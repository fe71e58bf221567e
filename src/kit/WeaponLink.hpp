#pragma once
// What the kit reads of, and calls on, a weapon of the player. The game's weapon component
// derives from this (the kit never includes a game header); the kit's PlaceholderWeapon does
// too, so the kit runs on its own. The field names are the weapon's own: a weapon's reflection
// registers them next to its other fields.

#include <glm/vec3.hpp>

namespace kit {

class WeaponLink {
public:
    virtual ~WeaponLink() = default;

    /// Called by the WeaponInventory once it has enabled this weapon's object for drawing.
    virtual void InitializeWeapon() = 0;
    /// Asked by the PlayerMotor whether the weapon wants a reload now (it may start one).
    virtual bool CheckForReload() = 0;
    /// Abandons a pull in progress (bow draw, grenade pin); weapons without pulls ignore it.
    virtual void CancelWeaponPull() {}

    // State the kit reads every frame.
    int weaponNumber = 0;
    bool haveWeapon = false;
    int ammo = 0;
    int maxAmmo = 999;
    int bulletsLeft = 0;
    bool doReload = true;
    bool nonReloadWeapon = false;
    bool unarmed = false;
    bool shooting = false;
    bool meleeActive = false;
    bool semiAuto = false;
    int projectileCount = 1;
    bool muzzleFlash = false;
    float shootStartTime = 0.0F;
    float meleeSwingDelay = 0.0F;
    float fireHoldMult = 0.0F;
    float recoveryTime = 0.0F;
    float recoveryTimeAmt = 0.0F;
    bool PistolSprintAnim = false;
    /// Written by the WeaponInventory when the weapon is drawn for an off-hand throw.
    bool isOffhandThrow = false;

    // Inventory settings.
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false;

    // Shells.
    int shellRBPoolIndex = 0;
    float shellRotateUp = 0.25F;
    float shellRotateSide = 0.25F;
    float shellDuration = 5.0F;

    // Zoom, pose, sway and bob settings for the AimZoom, WeaponMount and WeaponSway.
    bool canJumpZoom = false;
    float pullBackAmt = 0.0F;
    float weaponUnzoomXPosition = 0.0F;
    float weaponUnzoomYPosition = 0.0F;
    float weaponUnzoomZPosition = 0.0F;
    float weaponZoomXPosition = 0.0F;
    float weaponZoomYPosition = 0.0F;
    float weaponZoomZPosition = 0.0F;
    float weaponBackstabXPosition = 0.0F;
    float weaponBackstabYPosition = 0.0F;
    float weaponBackstabZPosition = 0.0F;
    float weaponSprintXPosition = 0.0F;
    float weaponSprintYPosition = 0.0F;
    float weaponSprintZPosition = 0.0F;
    float verticalDZUpper = 0.0F;
    float verticalDZLower = 0.0F;
    float horizontalDZ = 0.0F;
    float zoomFOV = 55.0F;
    float zoomFOVDz = 55.0F;
    float zoomSensitivity = 0.5F;
    float swayAmountUnzoomed = 1.0F;
    float swayAmountZoomed = 0.5F;
    float idleSwayAmt = 1.0F;
    float swimIdleSwayAmt = 1.0F;
    float zoomIdleSwayAmt = 0.5F;
    float sprintBobAmountX = 1.0F;
    float sprintBobAmountY = 1.0F;
    float walkBobAmountX = 1.0F;
    float walkBobAmountY = 1.0F;
    float zBobWalk = 0.0F;
    float zBobSprint = 0.0F;
    float pivotBob = 0.0F;
    float pivotBobSpeed = 0.0F;
    float strafeSideUnzoom = 0.0F;
    float strafeSideZoom = 0.0F;
    float strafeSideSprint = 0.0F;
};

} // namespace kit
