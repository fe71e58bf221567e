#pragma once
// What the kit reads of, and calls on, a weapon of the player. The game's weapon component
// derives from this behaviour (the kit never includes a game header); the kit's
// PlaceholderWeapon does too, so the kit runs on its own. Kit pieces hold weapons as
// platform::Handle<WeaponLink>. The field names are the weapon's own: a weapon's reflection
// registers them next to its other fields (WeaponLinkFields.hpp).
//
// Groups, by who writes them: "settings" come from scene data and nothing changes them at run
// time; "state" is written by the weapon itself every frame and only read by the kit; a field
// marked otherwise names its writer.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace kit {

class WeaponLink : public platform::Behaviour {
public:
    /// Weapons run after the PlayerMotor (-100) and before the player hub (0): what a weapon sets
    /// on the motor in its step (hideWeapon) reaches the hub in the same frame.
    static constexpr int kExecutionOrder = -50;

    /// Called by the WeaponInventory once it has enabled this weapon's object for drawing.
    virtual void InitializeWeapon() = 0;
    /// Asked by the PlayerMotor whether the weapon wants a reload now (it may start one).
    virtual bool CheckForReload() = 0;
    /// Abandons a pull in progress (bow draw, grenade pin); weapons without pulls ignore it.
    virtual void CancelWeaponPull() {}

    // ---- identity and ammunition (read by the inventory, pick-ups and ammo crates) -----------
    /// Index in the WeaponInventory's order list; settings.
    int weaponNumber = 0;
    /// The player owns it; written by the weapon, pick-ups and the shop's loadout.
    bool haveWeapon = false;
    /// Rounds in reserve; written by the weapon, ammo crates and pick-ups.
    int ammo = 0;
    /// Reserve cap (rounds); settings.
    int maxAmmo = 999;
    /// Rounds in the magazine; written by the weapon.
    int bulletsLeft = 0;
    /// Reloads itself when the magazine runs dry (bool); settings.
    bool doReload = true;
    /// Fires straight from the reserve, never reloads (bool); settings.
    bool nonReloadWeapon = false;
    /// The empty-hands slot (bool); settings.
    bool unarmed = false;

    // ---- firing state (written by the weapon every frame, read by the kit) ------------------
    /// Fire is held and a shot is under way (bool); state.
    bool shooting = false;
    /// A melee swing is under way (bool); state.
    bool meleeActive = false;
    /// One shot per press (bool); settings.
    bool semiAuto = false;
    /// Rays per shot (pellets); settings.
    int projectileCount = 1;
    /// Clock time of the last shot (s, scaled clock); state.
    float shootStartTime = 0.0F;
    /// Delay from the swing to the blow (s; 0 for guns); settings.
    float meleeSwingDelay = 0.0F;
    /// How far a pull (bow draw, grenade hold) has gone (0 … 1); state.
    float fireHoldMult = 0.0F;
    /// Clock time until which the weapon recovers from recoil (s); state.
    float recoveryTime = 0.0F;
    /// Strength of the recoil recovery (factor); state.
    float recoveryTimeAmt = 0.0F;
    /// Uses the one-handed sprint pose (bool); settings.
    bool PistolSprintAnim = false;
    /// Drawn for an off-hand throw (bool); written by the WeaponInventory.
    bool isOffhandThrow = false;

    // ---- inventory settings (read by the WeaponInventory) -----------------------------------
    /// Reached by the next/previous buttons (bool); settings.
    bool cycleSelect = true;
    /// Can be dropped as a pick-up (bool); settings.
    bool droppable = true;
    /// Counts towards the carried-weapon limit (bool); settings.
    bool addsToTotalWeaps = true;
    /// Dropping leaves the weapon in hand as well (bool); settings.
    bool dropWillDupe = false;

    // ---- shells (read by the ShellCasing) ---------------------------------------------------
    /// ObjectPool slot the shells come from (0: no shells); settings.
    int shellRBPoolIndex = 0;
    /// Spin up given to an ejected shell (factor); settings.
    float shellRotateUp = 0.25F;
    /// Spin sideways given to an ejected shell (factor); settings.
    float shellRotateSide = 0.25F;
    /// Seconds a shell lies before it goes back to the pool; settings.
    float shellDuration = 5.0F;

    // ---- pose (read by the AimZoom and the PlayerMotor) -------------------------------------
    /// May stay zoomed while jumping (bool); settings, read by the PlayerMotor.
    bool canJumpZoom = false;
    /// Pull towards the camera while a pull is held (m at a full pull); settings.
    float pullBackAmt = 0.0F;
    /// Hip pose: weapon offset from the camera (m, camera space); settings.
    float weaponUnzoomXPosition = 0.0F;
    /// Hip pose height (m, camera space); settings.
    float weaponUnzoomYPosition = 0.0F;
    /// Hip pose depth (m, camera space); settings.
    float weaponUnzoomZPosition = 0.0F;
    /// Sights pose sideways (m, camera space); settings.
    float weaponZoomXPosition = 0.0F;
    /// Sights pose height (m, camera space); settings.
    float weaponZoomYPosition = 0.0F;
    /// Sights pose depth (m, camera space); settings.
    float weaponZoomZPosition = 0.0F;
    /// Back-stab pose sideways (m, camera space); settings.
    float weaponBackstabXPosition = 0.0F;
    /// Back-stab pose height (m, camera space); settings.
    float weaponBackstabYPosition = 0.0F;
    /// Back-stab pose depth (m, camera space); settings.
    float weaponBackstabZPosition = 0.0F;
    /// Sprint pose sideways (m, camera space); settings.
    float weaponSprintXPosition = 0.0F;
    /// Sprint pose height (m, camera space); settings.
    float weaponSprintYPosition = 0.0F;
    /// Sprint pose depth (m, camera space); settings.
    float weaponSprintZPosition = 0.0F;
    /// Sideways lean while strafing at the hip (deg); settings.
    float strafeSideUnzoom = 0.0F;
    /// Sideways lean while strafing in the sights (deg); settings.
    float strafeSideZoom = 0.0F;
    /// Sideways lean while strafing at a sprint (deg); settings.
    float strafeSideSprint = 0.0F;

    // ---- zoom (read by the AimZoom) ---------------------------------------------------------
    /// Vertical field of view in the sights (deg); settings.
    float zoomFOV = 55.0F;
    /// Field of view in the sights while dead-zone aiming (deg); settings.
    float zoomFOVDz = 55.0F;
    /// Look sensitivity in the sights (factor); settings.
    float zoomSensitivity = 0.5F;
    /// Dead zone above the centre the reticle may travel before the view turns (deg); settings.
    float verticalDZUpper = 0.0F;
    /// Dead zone below the centre (deg); settings.
    float verticalDZLower = 0.0F;
    /// Dead zone either side of the centre (deg); settings.
    float horizontalDZ = 0.0F;

    // ---- sway and bob (read by the WeaponSway) ----------------------------------------------
    /// Sway with the view at the hip (factor); settings.
    float swayAmountUnzoomed = 1.0F;
    /// Sway with the view in the sights (factor); settings.
    float swayAmountZoomed = 0.5F;
    /// Breathing sway standing still (factor); settings.
    float idleSwayAmt = 1.0F;
    /// Breathing sway while swimming (factor); settings.
    float swimIdleSwayAmt = 1.0F;
    /// Breathing sway in the sights (factor); settings.
    float zoomIdleSwayAmt = 0.5F;
    /// Sprint bob sideways (factor); settings.
    float sprintBobAmountX = 1.0F;
    /// Sprint bob up and down (factor); settings.
    float sprintBobAmountY = 1.0F;
    /// Walk bob sideways (factor); settings.
    float walkBobAmountX = 1.0F;
    /// Walk bob up and down (factor); settings.
    float walkBobAmountY = 1.0F;
    /// Walk bob towards the camera (m); settings.
    float zBobWalk = 0.0F;
    /// Sprint bob towards the camera (m); settings.
    float zBobSprint = 0.0F;
    /// Bob of the weapon's pivot (factor); settings.
    float pivotBob = 0.0F;
    /// Speed of the pivot bob (factor on the step rate); settings.
    float pivotBobSpeed = 0.0F;

    // ---- blocking, zoom, reticle and aim (read by the player's hub) -------------------------
    /// Magazine capacity (rounds); settings.
    int bulletsPerClip = 30;
    /// Rounds added per reload step (the whole magazine when at least bulletsPerClip); settings.
    int bulletsToReload = 50;
    /// Least time between shots (s); settings. A block holds only once the last swing recovered.
    float fireRate = 0.097F;
    /// Can aim down its sights (bool); settings.
    bool canZoom = true;
    /// Zooming raises it as a block, a shield or a katana (bool); settings.
    bool zoomIsBlock = false;
    /// A hit knocks the block down (bool); settings.
    bool hitCancelsBlock = true;
    /// Share of a blocked blow that is stopped (0 … 1); settings.
    float blockDefenseAmt = 0.5F;
    /// Blocks attackers whose direction has a dot product above this with the facing; settings.
    float blockCoverage = 0.45F;
    /// Blocks melee attacks only (bool); settings.
    bool onlyBlockMelee = false;
    /// Played when the block stops a blow; settings.
    platform::AssetRef blockSound;
    /// Shows the reticle at the hip (bool); settings.
    bool showAimingCrosshair = true;
    /// Keeps the reticle in the sights (bool); settings.
    bool showZoomedCrosshair = false;
    /// Length of the last shell-by-shell reload step (s); settings.
    float reloadLastTime = 1.2F;
    /// Clock time the last shell-by-shell step started (s, scaled clock); state.
    float reloadLastStartTime = 0.0F;
    /// The last shell-by-shell step still plays (bool); state.
    bool lastReload = false;
    /// Start point of this frame's shots (world); state.
    platform::Vec3 origin{0.0F};
    /// Unit direction from the camera towards where the weapon points (zero: none yet); state.
    platform::Vec3 weaponLookDirection{0.0F};

protected:
    WeaponLink() = default;
};

} // namespace kit
