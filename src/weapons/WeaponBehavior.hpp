#pragma once
// One weapon of the player: its whole configuration and running state. The same class serves
// every kind; the kind follows from the settings (empty hands `unarmed`, melee `meleeSwingDelay`
// > 0, projectile `projectilePoolIndex` != 0, pull-and-release `fireOnRelease`, throwables
// `pupkinweapon`/`knife`, pellets `projectileCount` > 1, shell-by-shell reload `bulletsToReload`
// < `bulletsPerClip`, no reload `doReload` false).
//
// Each frame the weapon in hand decides whether it is raised and fires (control), reloads,
// kicks and flashes, and keeps its aim data, shading, read-out, angles, flashlight and roll up to
// date. Hits go through the one damage entry point, chosen by the struck object's layer.
//
// The fields the kit reads live in kit::WeaponLink; the defaults below are this weapon's own.

#include "kit/WeaponLink.hpp"

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class Animation;
class Animator;
class AudioSource;
class CapsuleCollider;
class GameObject;
class Light;
class MeshRenderer;
class Rigidbody;
class Transform;
struct RaycastHit;
} // namespace platform

namespace kit {
class AimZoom;
class AmmoReadout;
class ImpactEffects;
class InputMapper;
class MouseLook;
class PlayerCameraRig;
class PlayerLink;
class PlayerMotor;
class WeaponInventory;
class WeaponMount;
} // namespace kit

namespace game {

class BulletTracer;
class FPSPlayer;

class WeaponBehavior final : public kit::WeaponLink {
public:
    WeaponBehavior();

    // ---- references, set by the first-frame set-up -------------------------------------------
    platform::Handle<platform::GameObject> playerObj;
    platform::Handle<platform::GameObject> weaponObj;
    platform::Handle<platform::GameObject> ammoGuiObj;
    platform::Handle<kit::AmmoReadout> AmmoText1;
    /// Every read-out in `ammoGuiObj` and below; entry 1 mirrors entry 0.
    std::vector<platform::Handle<kit::AmmoReadout>> AmmoText2;
    platform::Handle<platform::Transform> myTransform;
    platform::Handle<platform::Transform> mainCamTransform;
    platform::Handle<kit::PlayerMotor> FPSWalkerComponent;
    platform::Handle<kit::WeaponInventory> PlayerWeaponsComponent;
    /// Its reloading flag is the shared reload-in-progress flag.
    platform::Handle<kit::AimZoom> IronsightsComponent;
    /// The player's hub.
    platform::Handle<kit::PlayerLink> FPSPlayerComponent;
    platform::Handle<kit::InputMapper> InputComponent;
    platform::Handle<kit::MouseLook> MouseLookComponent;
    platform::Handle<kit::ImpactEffects> WeaponEffectsComponent;
    platform::Handle<kit::PlayerCameraRig> CameraControlComponent;
    platform::Handle<kit::WeaponMount> WeaponPivotComponent;
    /// The player's visible body; its animator gets the throw flags.
    platform::Handle<platform::Component> VisibleBodyComponent;

    // ---- model, pose and animation ------------------------------------------------------------
    platform::Handle<platform::GameObject> weaponMesh;
    platform::Vec3 initialWeaponMeshScale{0.0F};
    bool thirdpersonState = false;
    platform::Vec3 weaponMeshInitalPos{0.0F};
    platform::Handle<platform::Animation> AnimationComponent;
    platform::Handle<platform::Animation> WeaponAnimationComponent;
    platform::Handle<platform::Animation> CameraAnimationComponent;

    // ---- inventory and ammunition (also in the link: haveWeapon, weaponNumber, ammo, ...) ------
    /// Clamped to 0 … `bulletsPerClip` at start (to at least 1 for a shell-by-shell reload).

    // ---- damage, range and projectiles ----------------------------------------------------------
    int damage = 10;
    float damageAmt = 0.0F;
    int force = 200;
    float range = 100.0F;
    float rangeAmt = 0.0F;
    int hitCount = 0;
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5F;
    platform::Handle<platform::GameObject> projectile;
    platform::Handle<platform::Rigidbody> projBody;
    float projectileForce = 0.0F;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5F;
    float projectileForceAmt = 0.0F;
    float projRotUp = 0.0F;
    float projRotSide = 0.0F;

    // ---- pull and release ---------------------------------------------------------------------
    bool fireOnRelease = false;
    bool fireOnReleaseState = false;
    bool doReleaseFire = false;
    bool doCamReleaseAnim1 = false;
    float CamReleaseAnim1speed = 1.0F;
    bool doCamReleaseAnim2 = false;
    float CamReleaseAnim2speed = 1.0F;
    bool doCamPullAnim1 = false;
    float CamPullAnim1speed = 1.0F;
    bool doCamPullAnim2 = false;
    float CamPullAnim2speed = 1.0F;
    bool useWeaponKick = true;
    float pullTime = 0.5F;
    float pullTimer = 0.5F;
    float releaseTime = 0.5F;
    float releaseTimer = 0.5F;
    float maxHoldTime = 3.0F;
    float fireHoldTimer = 0.0F;
    bool pullAnimState = false;
    bool releaseAnimState = false;
    float fuseTime = 2.0F;

    // ---- firing modes -------------------------------------------------------------------------
    bool fireModeSelectable = false;
    bool fireModeState = false;
    bool semiState = false;
    bool burstFire = false;
    bool burstAndAuto = false;
    int burstShots = 3;
    bool burstState = false;
    int burstShotsFired = 0;
    bool burstHold = false;
    bool silentShots = false;
    bool initialSilentShots = false;
    bool fireableUnderwater = true;
    bool waterFireState = false;
    bool secondpistol = false;
    bool baseball = false;
    platform::Handle<platform::GameObject> secondweapon;
    bool swingSide = false;

    // ---- melee --------------------------------------------------------------------------------
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3F;
    float offhandMeleeDelay = 0.15F;
    float offhandMeleeRange = 1.5F;
    float offhandMeleeDamage = 100.0F;
    bool allowDownwardMelee = true;
    bool meleeIfNoAmmo = false;
    float lastMeleeTime = 0.0F;
    bool meleeBlendState = false;

    // ---- zoom, block and model pose -----------------------------------------------------------
    float blockRoll = 30.0F;
    float backstabRoll = 30.0F;
    float weapRollAmt = 1.0F;
    float strafeSmoothed = 0.0F;
    bool hideAnimState = false;
    bool doWeaponRoll = true;
    float rollRot = 0.0F;
    float rollNeutralAngle = 0.0F;
    float rollVel = 0.0F;
    float rollBobAmt = 0.0F;
    float initialRollAngle = 0.0F;
    float rollSmoothSpeed = 0.15F;
    float rollSmoothSpeedAmt = 0.0F;
    float rollSwayAmt = 30.0F;
    float zoomRollBob = 6.0F;
    float walkRollBob = 1.5F;
    float sprintRollBob = 3.5F;
    float strafeRoll = 0.5F;
    float fireAnimSpeed = 1.0F;
    float fireAnimFadeSpeed = 0.35F;
    float meleeAnimSpeed = 1.0F;
    float PullAnimSpeed = 1.0F;

    // ---- aim, state and timing ----------------------------------------------------------------
    platform::LayerMask bulletMask{~((1U << 11) | (1U << 20))};
    /// `bulletMask` without the water layer: the second ray below a water surface.
    platform::LayerMask liquidMask{0};
    platform::Vec3 gunAngleVel{0.0F};
    platform::Vec3 gunAnglesTarget{0.0F};
    platform::Vec3 gunAngles{0.0F};
    bool canShoot = true;
    bool sprintAnimState = false;
    bool sprintState = false;
    float horizontal = 0.0F;
    float vertical = 0.0F;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    float reloadTime = 1.75F;
    float reloadStartTime = 0.0F;
    bool sprintReloadState = false;
    float reloadEndTime = 0.0F;
    float reloadAnimSpeed = 1.15F;
    float shellRldAnimSpeed = 0.7F;
    float readyAnimSpeed = 1.0F;
    float readyTime = 0.6F;
    float offhandThrowReadyMod = 0.4F;
    float readyTimeAmt = 0.0F;
    float startTime = 0.0F;
    bool cantFireState = false;
    platform::Handle<platform::Transform> shotOrigin;
    platform::Vec3 direction{0.0F};
    float shotOriginDist = 0.5F;
    platform::Ray weaponRay{platform::Vec3{0.0F}, platform::Vec3{0.0F}};
    platform::Vec3 lookDirection{0.0F};

    // ---- muzzle flash -------------------------------------------------------------------------
    /// The flash object.
    platform::Handle<platform::Transform> muzzleFlash;
    float muzzleFlashReduction = 6.5F;
    platform::Color muzzleFlashColor{1.0F, 1.0F, 1.0F, 0.0F};
    platform::Handle<platform::GameObject> muzzleLightObj;
    float muzzleLightDelay = 0.1F;
    float muzzleLightReduction = 100.0F;
    platform::Handle<platform::MeshRenderer> muzzleRendererComponent;
    platform::Handle<platform::Light> muzzleLightComponent;
    int bulletsJustFired = 0;
    platform::Handle<platform::CapsuleCollider> capsule;

    // ---- shading of the model -----------------------------------------------------------------
    bool shadeWeapon = false;
    bool manualShadingMode = false;
    bool shaded = false;
    platform::Handle<platform::Transform> sunLightObj;
    platform::Vec3 litPos{0.0F};
    platform::Handle<platform::MeshRenderer> ignoreMeshShading;
    std::vector<platform::Handle<platform::MeshRenderer>> meshRenderers;
    /// One tinted material: the renderer and the index of the material on it.
    struct TintedMaterial {
        platform::Handle<platform::MeshRenderer> renderer;
        int index = 0;
    };
    std::vector<TintedMaterial> materialList;
    float updateInterval = 0.25F;
    float lastUpdate = 0.0F;
    platform::Color shadeColor{0.0F, 0.0F, 0.0F, 0.0F};
    platform::Color smoothedColor = platform::Color::white();

    // ---- spread and recoil --------------------------------------------------------------------
    float shotSpread = 0.0F;
    float shotSpreadAmt = 0.0F;
    platform::Quat kickRotation{0.0F, 0.0F, 0.0F, 0.0F};
    float kickUp = 7.0F;
    float kickSide = 2.0F;
    float kickRoll = 15.0F;
    float kickUpAmt = 0.0F;
    float kickSideAmt = 0.0F;
    float kickRollAmt = 20.0F;
    bool useViewClimb = false;
    float viewClimbUp = 1.0F;
    float viewClimbSide = 1.0F;
    float viewClimbRight = 0.75F;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75F;
    float aimDirRecoilIncrease = 2.0F;

    // ---- shells (also in the link: shellRBPoolIndex, shellRotateUp/Side, shellDuration) -------
    bool spawnShell = false;
    platform::Handle<platform::GameObject> shell;
    platform::Vec3 shellEjectDirection{0.0F};
    platform::Handle<platform::Transform> shellEjectPosition;
    platform::Handle<platform::Transform> shellEjectPositionZoom;
    platform::Handle<platform::Transform> shellEjectPos;
    platform::Vec3 shellScale{1.0F};
    float shellEjectDelay = 0.0F;
    float shellForce = 0.2F;
    float shellUp = 0.75F;
    float shellSide = 1.0F;
    float shellForward = 0.1F;

    // ---- sounds and shot timing ---------------------------------------------------------------
    std::vector<platform::Handle<platform::AudioSource>> aSources;
    platform::Handle<platform::AudioSource> firefx;
    platform::Handle<platform::AudioSource> otherfx;
    platform::AssetRef fireSnd;
    platform::AssetRef meleeSnd;
    float fireVol = 0.9F;
    platform::AssetRef reloadSnd;
    platform::AssetRef reloadLastSnd;
    platform::AssetRef noammoSnd;
    platform::AssetRef readySnd;
    platform::AssetRef pullSnd;
    double nextFireTime = 0.0;
    double schedulingTime = 0.1;
    double lastFireTime = 0.0;
    double firingPauseMinimumTime = 0.05;
    platform::Handle<platform::AudioSource> autoFireAsource1;
    platform::Handle<platform::AudioSource> autoFireAsource2;
    bool curAutofireAsource = false;
    float firePitch = 0.0F;

    // ---- flashlight and special models --------------------------------------------------------
    bool useLight = false;
    platform::Handle<platform::Transform> lightBaseObj;
    bool flipLightFacing = false;
    bool useZoomSwitch = false;
    bool lightOn = false;
    platform::Handle<platform::MeshRenderer> lightConeMesh;
    platform::Handle<platform::Light> spot;
    platform::Handle<platform::Light> point;
    platform::Handle<platform::GameObject> minigun;
    platform::Handle<platform::GameObject> rpg;
    platform::Handle<platform::GameObject> bottlepupkin;
    platform::Handle<platform::GameObject> knifeobj;
    bool throwobj = false;
    bool pupkinweapon = false;
    bool knife = false;

    // ---- the engine's hooks -------------------------------------------------------------------
    void onEnable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

    // ---- operations ---------------------------------------------------------------------------
    void InitializeWeapon() override;
    void CancelWeaponPull() override;
    bool CheckForReload() override;
    /// One shot attempt; may do nothing.
    void Fire();
    void HitObject(const platform::RaycastHit& hit, platform::Vec3 directionArg, bool isSecondCast);
    void PlayerAltAutoFireSources(double playTime);
    /// A spread direction in world space (not unit length).
    platform::Vec3 SprayDirection();
    void WeaponKick();
    void MuzzFlash();
    /// Plays this weapon's reload clip (the partner of a pistol pair asks for it).
    void reloadddd();

    // ---- routines -----------------------------------------------------------------------------
    platform::Routine FireOneShot();
    platform::Routine Reload();
    platform::Routine SpawnShell();
    platform::Routine delaytrhow();
    platform::Routine delaytrhowknife();
    platform::Routine delayrocket();

    /// The weapon has finished being drawn.
    bool ready() const;
    /// The weapon fires bullets (no melee swing, no empty hands).
    bool isGun() const { return meleeSwingDelay == 0.0F && !unarmed; }
    /// Refills shell-by-shell (adds fewer bullets per step than the magazine holds).
    bool shellByShell() const { return bulletsToReload < bulletsPerClip; }

    static void reflect(platform::TypeBuilder<WeaponBehavior>& t);
    std::string validate() const;

private:
    /// The first-frame set-up (run by start, or by the first draw when that comes first).
    void setUp();
    void findReferences(bool fromWeaponObj);
    void findAudioSources();
    kit::PlayerLink* player() const;
    bool reloading() const;
    void setReloading(bool on);
    bool thirdPerson() const;
    bool playerZoomed() const;
    bool playerCanBackstab() const;
    bool playerReeling() const;
    float playerHitPoints() const;
    void playOther(const platform::AssetRef& clip);

    // Steps of the per-frame order.
    void aimRay();
    void thirdPersonScale();
    void shading();
    void shotOriginStep();
    void ammoReadout();
    void raiseDecision(float now);
    void dryClick();
    void fireModeSwitch();
    void sprintPose(float now);
    void flashFade(float dt, float now);
    void reloadInterruption(float now);
    void automaticReload(float now);
    void reloadButton(float now);
    void pullAndRelease(float now, float dt);
    void quickHit(float now);
    void fireInput(float now);
    void weaponAngles();
    void flashlight();
    void selectionHint();
    void modelRoll();
    bool reloadConditions(float now) const;
    void startReload();
    void fireProjectile(platform::Vec3 chest, platform::Vec3 aimed);
    void fireBullet(platform::Vec3 chest);
    void fireMelee(bool quick);
    void dispatchDamage(platform::GameObject& struck, const platform::RaycastHit& hit, platform::Vec3 directionArg);
    void setThrowBools(bool throwing);
    /// A throw in hand: shows `thrown` for 0.5 s, hides it, and 0.5 s later puts the weapon away.
    platform::Routine throwAndPutAway(platform::Handle<platform::GameObject> thrown);

    platform::Handle<platform::Animator> mBodyAnimator;
    /// The game's hub, for what only it knows (health, reeling, backstab, the ammo read-out).
    platform::Handle<FPSPlayer> mHub;
    platform::Handle<BulletTracer> mTracer;
    /// The model's pose under the roll laid over it last frame, and the pose with it: the roll is
    /// taken off again next frame unless something else has posed the model since.
    platform::Vec3 mUnrolledPosition{0.0F};
    platform::Quat mUnrolledRotation{1.0F, 0.0F, 0.0F, 0.0F};
    platform::Vec3 mRolledPosition{0.0F};
    platform::Quat mRolledRotation{1.0F, 0.0F, 0.0F, 0.0F};
    bool mRolled = false;
    bool mStarted = false;
    /// The last Reload started got past its early-end tests.
    bool mReloadBegun = false;
    bool mTintApplied = false;
    /// Each tinted material's own colour, which the tint multiplies.
    std::vector<platform::Color> mMaterialBase;
};

} // namespace game
