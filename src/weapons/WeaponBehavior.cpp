/*
 * Runs one weapon of the player, from drawing it to aiming, firing, reloading and showing it.
 * Links are gathered by setUp once and again by InitializeWeapon at each draw; update then settles
 * whether the weapon is raised, handles reload, pull and quick hit, and passes the trigger to
 * Fire. Fire is the gate that keeps the rate of fire, and FireOneShot, a routine, spends the round
 * and casts the rays or throws the projectile. The counts bulletsLeft and ammo and the time stamps
 * such as shootStartTime are shared by nearly all of these steps, while the reloading flag lives
 * on the player's AimZoom.
 */
#include "weapons/WeaponBehavior.hpp"

#include "weapons/BulletTracer.hpp"
#include "weapons/WeaponHits.hpp"

#include "kit/AimZoom.hpp"
#include "kit/AmmoReadout.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/InputMapper.hpp"
#include "kit/MouseLook.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/ShellCasing.hpp"
#include "kit/ThrownGrenade.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponMount.hpp"

#include "player/FPSPlayer.hpp"
#include "state/ProgressKeys.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

using platform::Animation;
using platform::AudioSource;
using platform::GameObject;
using platform::Transform;
using platform::Vec3;

namespace {

// setUp clears this bit from bulletMask to make liquidMask, so the second ray cast from a water
// hit passes through this layer and finds what lies below.
constexpr int kWaterLayer = 18;
// The magazine count used while the Touch key is set in the store; it is cast to int where it is
// used.
constexpr float kTouchBullets = 999.0F;

/// Rewinds a clip, gives it a speed and cross-fades to it; a missing clip is skipped.
void rewindFade(Animation* anim, std::string_view clip, float speed, float fade,
                platform::PlayMode mode = platform::PlayMode::stopSameLayer) {
    if (anim == nullptr) {
        return;
    }
    platform::AnimationState* s = anim->state(clip);
    if (s == nullptr) {
        return;
    }
    // The rewind has to come before the fade, or a clip that is still playing would carry on from
    // where it stands and a quick second shot would show no new movement.
    anim->rewind(clip);
    s->speed = speed;
    anim->crossFade(clip, fade, mode);
}

// Does nothing for a missing Animation or clip, so set-up can name clips that a given weapon does
// not have.
void setSpeed(Animation* anim, std::string_view clip, float speed) {
    if (platform::AnimationState* s = anim != nullptr ? anim->state(clip) : nullptr) {
        s->speed = speed;
    }
}

// Moves a clip to its last pose without starting it, which is how a draw, a swing or a reload is
// treated as already finished.
void setToEnd(Animation* anim, std::string_view clip) {
    if (platform::AnimationState* s = anim != nullptr ? anim->state(clip) : nullptr) {
        s->setNormalizedTime(1.0F);
    }
}

// A missing clip reads as 0, the start. The callers test for values below 0.35, so a weapon
// without sprint clips is taken as raised and is not blocked.
float normalizedTime(const Animation* anim, std::string_view clip) {
    const platform::AnimationState* s = anim != nullptr ? anim->state(clip) : nullptr;
    return s != nullptr ? s->normalizedTime() : 0.0F;
}

// An infinite or NaN axis becomes 0. strafeSmoothed is blended from its own last value, so one NaN
// let in here would stay in it for good.
float axisValue(float v) {
    return std::isfinite(v) ? v : 0.0F;
}

} // namespace

WeaponBehavior::WeaponBehavior() {
    // The link's shared fields start from this weapon's own defaults.
    ammo = 150;
    maxAmmo = 999;
    bulletsLeft = 0;
    projectileCount = 1;
    // Far enough in the past that tests such as now - shootStartTime > fireRate hold from time 0.
    // setUp moves it to -1 for a weapon that is not unarmed.
    shootStartTime = -16.0F;
    shellRotateUp = 0.25F;
    shellRotateSide = 0.25F;
    shellDuration = 5.0F;
    weaponUnzoomXPosition = -0.02F;
    weaponUnzoomYPosition = 0.0127F;
    weaponUnzoomZPosition = 0.0F;
    weaponZoomXPosition = -0.07F;
    weaponZoomYPosition = 0.032F;
    weaponZoomZPosition = 0.0F;
    weaponBackstabXPosition = -0.07F;
    weaponBackstabYPosition = 0.032F;
    weaponBackstabZPosition = 0.0F;
    weaponSprintXPosition = 0.075F;
    weaponSprintYPosition = 0.0075F;
    weaponSprintZPosition = 0.0F;
    verticalDZUpper = 31.0F;
    verticalDZLower = 12.0F;
    horizontalDZ = 48.0F;
    zoomFOV = 55.0F;
    zoomFOVDz = 53.0F;
    zoomSensitivity = 0.3F;
    swayAmountUnzoomed = 1.0F;
    swayAmountZoomed = 1.0F;
    idleSwayAmt = 1.0F;
    swimIdleSwayAmt = 1.0F;
    zoomIdleSwayAmt = 1.0F;
    sprintBobAmountX = 1.0F;
    sprintBobAmountY = 1.0F;
    walkBobAmountX = 1.0F;
    walkBobAmountY = 1.0F;
    zBobWalk = 0.5F;
    zBobSprint = 0.5F;
    pivotBob = 2.0F;
    pivotBobSpeed = 1.0F;
    strafeSideUnzoom = 0.5F;
    strafeSideZoom = 0.2F;
    strafeSideSprint = 0.2F;
    // No last shell is playing before any reload: a start time of 0 would count the level's
    // first 1.2 s as one (and the hub keeps the use action busy while it plays).
    reloadLastStartTime = -16.0F;
}

// ---- links ------------------------------------------------------------------------------------

kit::PlayerLink* WeaponBehavior::player() const {
    return FPSPlayerComponent.get();
}

// The flag belongs to the player's AimZoom, so weapons that link to the same component share it,
// and one put away in mid-reload has to clear it. Without an AimZoom this is false and
// setReloading has no effect.
bool WeaponBehavior::reloading() const {
    const kit::AimZoom* aim = IronsightsComponent.get();
    return aim != nullptr && aim->reloading;
}

void WeaponBehavior::setReloading(bool on) {
    if (kit::AimZoom* aim = IronsightsComponent.get()) {
        aim->reloading = on;
    }
}

bool WeaponBehavior::thirdPerson() const {
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    return rig != nullptr && rig->thirdPerson;
}

bool WeaponBehavior::playerZoomed() const {
    const kit::PlayerLink* p = player();
    return p != nullptr && p->zoomed;
}

bool WeaponBehavior::playerCanBackstab() const {
    const FPSPlayer* p = mHub.get();
    return p != nullptr && p->canBackstab;
}

// While this is true a press of fire neither starts a throw nor turns into a quick hit with an
// empty gun.
bool WeaponBehavior::playerReeling() const {
    const FPSPlayer* p = mHub.get();
    return p != nullptr && p->gethitbool;
}

float WeaponBehavior::playerHitPoints() const {
    // Without the game's hub (the kit's own stand-in) the player counts as alive.
    const FPSPlayer* p = mHub.get();
    return p != nullptr ? p->hitPoints : 100.0F;
}

// Plays over whatever the source is doing and leaves its clip alone, so a click does not replace
// the reload sound set there.
void WeaponBehavior::playOther(const platform::AssetRef& clip) {
    if (AudioSource* other = otherfx.get(); other != nullptr && !clip.empty()) {
        other->volume = 1.0F;
        other->playOneShot(clip, 1.0F);
    }
}

// startTime is stamped by InitializeWeapon when the weapon is drawn. With a start of 10 and
// readyTimeAmt of 0.6 the weapon can act after 10.6; firing, automatic reload, pull release and
// quick hits all wait for it.
bool WeaponBehavior::ready() const {
    return world().clock().time() > startTime + readyTimeAmt;
}

// ---- creation, enable, first frame, draw -------------------------------------------------------

void WeaponBehavior::onEnable() {
    GameObject* bottle = bottlepupkin.get();
    GameObject* knifeModel = knifeobj.get();
    // The two hand models are shared between weapons, so the one being enabled sets both: a bottle
    // weapon shows the bottle, a knife weapon the knife, and a weapon that is neither hides the
    // pair when both are linked.
    if (pupkinweapon) {
        if (bottle != nullptr) {
            bottle->setActive(true);
        }
        if (knifeModel != nullptr) {
            knifeModel->setActive(false);
        }
    } else if (knife) {
        if (knifeModel != nullptr) {
            knifeModel->setActive(true);
        }
        if (bottle != nullptr) {
            bottle->setActive(false);
        }
    } else if (bottle != nullptr && knifeModel != nullptr) {
        bottle->setActive(false);
        knifeModel->setActive(false);
    }
}

// Links the weapon to its rig, player and inventory, and is meant to be run again as those can
// change between draws. With fromWeaponObj the inventory link is read afresh from the weapon
// object; without it, a link that is already set is kept.
void WeaponBehavior::findReferences(bool fromWeaponObj) {
    myTransform = &transform();
    kit::PlayerCameraRig* rig = gameObject().getInParent<kit::PlayerCameraRig>();
    if (rig == nullptr && !mStarted) {
        // The search through the whole world is a last resort for the first set-up. After that, a
        // weapon outside a rig simply has no rig.
        rig = world().findObjectOfType<kit::PlayerCameraRig>();
    }
    CameraControlComponent = rig;
    if (rig != nullptr) {
        mainCamTransform = &rig->transform();
        playerObj = rig->playerObj;
        weaponObj = rig->weaponObj;
    }
    if (!weaponObj) {
        if (kit::WeaponInventory* inv = gameObject().getInParent<kit::WeaponInventory>()) {
            weaponObj = &inv->gameObject();
        }
    }
    GameObject* player = playerObj.get();
    // The rig's player is preferred, and the inventory above the weapon supplies one when the rig
    // gave none.
    if (player == nullptr) {
        if (const kit::WeaponInventory* inv = gameObject().getInParent<kit::WeaponInventory>()) {
            playerObj = inv->playerObj;
            player = playerObj.get();
        }
    }
    FPSPlayerComponent = player != nullptr ? player->get<kit::PlayerLink>() : nullptr;
    mHub = player != nullptr ? player->get<FPSPlayer>() : nullptr;
    if (player != nullptr) {
        FPSWalkerComponent = player->get<kit::PlayerMotor>();
        IronsightsComponent = player->get<kit::AimZoom>();
        InputComponent = player->get<kit::InputMapper>();
        capsule = player->get<platform::CapsuleCollider>();
    }
    GameObject* rigObject = weaponObj.get();
    // The order matters here: weaponObj must have been settled above, since the inventory, the
    // impact effects and the mount are all read from it.
    if (fromWeaponObj || !PlayerWeaponsComponent) {
        PlayerWeaponsComponent = rigObject != nullptr ? rigObject->get<kit::WeaponInventory>() : nullptr;
    }
    if (rigObject != nullptr) {
        WeaponEffectsComponent = rigObject->get<kit::ImpactEffects>();
        WeaponPivotComponent = rigObject->get<kit::WeaponMount>();
    }
    if (rig != nullptr) {
        if (Transform* parent = rig->transform().parent()) {
            MouseLookComponent = parent->gameObject().get<kit::MouseLook>();
        }
    }
    if (const kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
        if (GameObject* body = motor->visibleBody.get()) {
            mBodyAnimator = body->getInChildren<platform::Animator>(true);
            VisibleBodyComponent = mBodyAnimator ? static_cast<platform::Component*>(mBodyAnimator.get()) : nullptr;
        }
    }
}

// The order of the audio sources on the weapon object decides their roles: index 0 fires, index 1
// plays the other sounds, and index 2 takes turns with index 0 in automatic fire. Missing sources
// leave empty handles, which the players of sounds test for.
void WeaponBehavior::findAudioSources() {
    aSources.clear();
    if (GameObject* rigObject = weaponObj.get()) {
        for (AudioSource* s : rigObject->getAll<AudioSource>()) {
            aSources.emplace_back(s);
        }
    }
    otherfx = aSources.size() > 1 ? aSources[1] : nullptr;
    firefx = !aSources.empty() ? aSources[0] : nullptr;
    if (AudioSource* fire = firefx.get()) {
        fire->clip = fireSnd;
    }
    autoFireAsource1 = firefx;
    autoFireAsource2 = aSources.size() > 2 ? aSources[2] : nullptr;
}

void WeaponBehavior::start() {
    // InitializeWeapon may have run the set-up already. Doing it twice would undo what has changed
    // since, for example by recording the tinted material colours as the original ones.
    if (!mStarted) {
        setUp();
    }
}

void WeaponBehavior::setUp() {
    findReferences(false);
    // Set after the first findReferences, because that call may search the whole world for a rig
    // only while this is still false.
    mStarted = true;
    AnimationComponent = gameObject().get<Animation>();
    mTracer = gameObject().get<BulletTracer>();
    GameObject* model = weaponMesh.get();
    WeaponAnimationComponent = model != nullptr ? model->get<Animation>() : nullptr;
    if (const kit::PlayerCameraRig* rig = CameraControlComponent.get()) {
        CameraAnimationComponent = rig->gameObject().get<Animation>();
    }
    if (model != nullptr) {
        // The resting pose is kept because modelRoll eases the zoomed model back to this position
        // and thirdPersonScale restores this scale after shrinking it.
        weaponMeshInitalPos = model->transform().localPosition();
        initialWeaponMeshScale = model->transform().localScale();
    }
    if (const kit::WeaponInventory* inv = PlayerWeaponsComponent.get()) {
        ammoGuiObj = inv->ammoReadoutObj;
    }
    AmmoText2.clear();
    if (GameObject* gui = ammoGuiObj.get()) {
        AmmoText1 = gui->get<kit::AmmoReadout>();
        // The order of this list matters, as the entry at index 1 is the one that is switched off
        // below and written by ammoReadout.
        for (kit::AmmoReadout* r : gui->getAllInChildren<kit::AmmoReadout>(true)) {
            AmmoText2.emplace_back(r);
        }
    }
    if (const FPSPlayer* hub = mHub.get(); hub != nullptr && !hub->showAmmo) {
        if (kit::AmmoReadout* r = AmmoText1.get()) {
            r->textEnabled = false;
        }
        if (kit::AmmoReadout* r = AmmoText2.size() > 1 ? AmmoText2[1].get() : nullptr) {
            r->textEnabled = false;
        }
    }
    findAudioSources();
    if (const kit::WeaponInventory* inv = PlayerWeaponsComponent.get()) {
        shadeColor = inv->shadeColor;
        sunLightObj = inv->sunLightObj;
    }
    meshRenderers.clear();
    materialList.clear();
    mMaterialBase.clear();
    if (model != nullptr) {
        for (platform::MeshRenderer* r : model->getAllInChildren<platform::MeshRenderer>(true)) {
            meshRenderers.emplace_back(r);
            // The excluded renderer stays in meshRenderers but gets no entry for tinting, so
            // shading leaves its colour alone.
            if (r == ignoreMeshShading.get()) {
                continue;
            }
            for (std::size_t i = 0; i < r->materialList().size(); ++i) {
                // The two lists grow together: entry i of mMaterialBase is the untinted colour of
                // entry i of materialList. Shading multiplies from this stored colour, so repeated
                // tints do not build up.
                materialList.push_back(TintedMaterial{r, static_cast<int>(i)});
                mMaterialBase.push_back(r->materialList()[i].getColor("_Color"));
            }
        }
    }
    if (const Transform* flash = muzzleFlash.get()) {
        muzzleRendererComponent = flash->gameObject().get<platform::MeshRenderer>();
        if (GameObject* lightObject = muzzleLightObj.get()) {
            muzzleLightComponent = lightObject->get<platform::Light>();
        }
    }
    if (!unarmed) {
        // A swing delay other than 0 marks a melee weapon throughout this class. It gets a full
        // magazine here, while a gun hides its flash and keeps its own count.
        if (meleeSwingDelay != 0.0F) {
            bulletsLeft = bulletsPerClip;
        } else {
            if (platform::MeshRenderer* flash = muzzleRendererComponent.get()) {
                flash->setEnabled(false);
                muzzleFlashColor = flash->material().getColor("_TintColor");
                if (platform::Light* light = muzzleLightComponent.get()) {
                    light->setEnabled(false);
                }
            }
            // The inner max keeps the upper bound from falling below 0, as std::clamp needs its
            // low bound not to exceed its high one. With 30 per clip, a count of 40 becomes 30.
            bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
        }
        // Alpha lost by the flash per second. A flash that starts at 0.5 is gone after 0.25 s at
        // 2, about 0.14 s at 3.5 and about 0.08 s at 6.5.
        muzzleFlashReduction = projectileCount > 1 ? 2.0F : (semiAuto ? 3.5F : 6.5F);
        liquidMask = platform::LayerMask{bulletMask.bits & ~(1U << kWaterLayer)};
        shootStartTime = -1.0F;
        shotSpreadAmt = shotSpread;
        gunAngles = gunAnglesTarget;
        if (model != nullptr) {
            initialRollAngle = model->transform().localEulerAngles().z;
        }
        transform().setLocalEulerAngles(gunAngles);
        Animation* poses = AnimationComponent.get();
        // A negative speed plays the clip backwards, towards the raised pose. sprintPose sets its
        // own speed whenever the pose changes.
        setSpeed(poses, "RifleSprinting", -1.5F);
        if (PistolSprintAnim) {
            setSpeed(poses, "PistolSprinting", -1.5F);
        }
        Animation* clips = WeaponAnimationComponent.get();
        setSpeed(clips, "Fire", fireAnimSpeed);
        setSpeed(clips, "Ready", readyAnimSpeed);
        setSpeed(clips, "Reload", reloadAnimSpeed);
        if (bulletsPerClip != bulletsToReload) {
            setSpeed(clips, "Neutral", 1.5F);
        }
        initialSilentShots = silentShots;
        // The bounds are put right in this order on purpose: the reload step is cut to the
        // magazine size first and raised to at least 1 afterwards, for weapons that have a
        // magazine.
        ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
        bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
        // A shell-by-shell reload adds at least one bullet a step, or it would never end.
        if (doReload && bulletsPerClip >= 1) {
            bulletsToReload = std::max(bulletsToReload, 1);
        }
        // How long Fire waits after the weapon comes up from a sprint, counted from recoveryTime.
        recoveryTimeAmt = PistolSprintAnim ? 0.2F : 0.4F;
    }
    // Comes after the magazine clamp above, which would otherwise cut the 999 down to
    // bulletsPerClip.
    if (doReload && !secondpistol && readKey(world().store(), keys::Touch) == 1) {
        bulletsLeft = static_cast<int>(kTouchBullets);
    }
}

// Prepares the weapon each time it is drawn. The first part refreshes links, sounds, pull state
// and lamp in all cases; the rest, which starts the ready time and the draw animation, runs only
// for a real switch.
void WeaponBehavior::InitializeWeapon() {
    if (!mStarted) {
        // Drawn before its first frame: the set-up runs now, so the draw finds everything.
        setUp();
    }
    findReferences(true);
    if (GameObject* model = weaponMesh.get()) {
        WeaponAnimationComponent = model->get<Animation>();
    }
    findAudioSources();
    // No spatial blend and no pan, so the player's own shots sound centred wherever the camera is.
    if (AudioSource* fire = firefx.get()) {
        fire->spatialBlend = 0.0F;
        fire->panStereo = 0.0F;
    }
    if (AudioSource* second = autoFireAsource2.get()) {
        second->clip = fireSnd;
    }
    CancelWeaponPull();
    // Fire compares the time since the last shot with this pause to decide whether to start its
    // schedule anew.
    firingPauseMinimumTime = fireRate;
    // A weapon without a magazine draws straight on its reserve, so with no reserve there is
    // nothing to hold and it is kept hidden.
    if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0) {
        if (kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
            motor->hideWeapon = true;
        }
    }
    // lightOn survives the weapon being put away, so the lamp and its cone come back in the state
    // they were left in.
    if (useLight) {
        if (platform::MeshRenderer* cone = lightConeMesh.get()) {
            cone->setEnabled(lightOn);
        }
        if (platform::Light* s = spot.get()) {
            s->setEnabled(lightOn);
        }
        if (platform::Light* p = point.get()) {
            p->setEnabled(lightOn);
        }
    }
    const kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
    const bool switching = inv != nullptr && inv->switching;
    // Nothing is animated for an unarmed slot, a weapon with nothing to fire, the first two
    // seconds after loading, or a call outside a switch. Passing this test also proves that inv is
    // not null, which the end of the method relies on.
    if (unarmed || !(ammo > 0 || doReload || meleeSwingDelay > 0.0F) || world().clock().timeSinceLoad() <= 2.0F ||
        !switching) {
        return;
    }
    // The reloading flag is shared through the player, so a reload cut short by the switch is
    // ended here before it can block this weapon.
    stopRoutine("Reload");
    setReloading(false);
    startTime = world().clock().time();
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    Animation* clips = WeaponAnimationComponent.get();
    if (clips != nullptr && (fireOnRelease || shellByShell())) {
        clips->playAutomatically = true;
        // With both clips at their end the weapon begins from its ready pose and not from the
        // middle of an old shot or draw.
        setToEnd(clips, "Ready");
        setToEnd(clips, "Fire");
    }
    if (isOffhandThrow) {
        // The flag counts for one draw. After an off-hand throw the weapon comes back with its
        // ready time scaled by offhandThrowReadyMod and without the draw sound or animation.
        isOffhandThrow = false;
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        return;
    }
    readyTimeAmt = readyTime;
    if (AudioSource* other = otherfx.get()) {
        other->volume = 1.0F;
        other->clip = readySnd;
        if (!readySnd.empty()) {
            other->playOneShot(readySnd, 1.0F);
        }
    }
    if (!inv->offhandThrowActive) {
        rewindFade(clips, "Ready", readyAnimSpeed, 0.35F);
    }
}

// Drops a pull without firing it, along with the charge built up so far. Used on each draw and
// while the weapon is hidden, so a half-drawn shot does not go off later.
void WeaponBehavior::CancelWeaponPull() {
    fireOnReleaseState = false;
    releaseAnimState = false;
    pullAnimState = false;
    fireHoldTimer = 0.0F;
    fireHoldMult = 0.0F;
}

// ---- the per-frame step -----------------------------------------------------------------------

void WeaponBehavior::update() {
    const platform::Clock& clock = world().clock();
    const float dt = clock.deltaTime();
    const float scale = clock.timeScale();
    const float now = clock.time();
    // Comes before anything that reads the input, so all the steps of this frame see the same
    // presses.
    if (kit::InputMapper* input = InputComponent.get()) {
        input->refresh();
    }
    const float hp = playerHitPoints();
    // These steps need game time to move. With time stopped the pose, the tint and the reload stay
    // as they are.
    if (scale > 0.0F && dt > 0.0F) {
        if (const kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
            horizontal = axisValue(motor->inputX);
            vertical = axisValue(motor->inputY);
        }
        // Settles weaponLookDirection for the frame before quickHit or fireInput further down can
        // start a shot that uses it.
        aimRay();
        thirdPersonScale();
        if (!doReload && !nonReloadWeapon && ammo <= 0) {
            if (kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
                motor->hideWeapon = true;
            }
        }
        shading();
        shotOriginStep();
        ammoReadout();
        if (!unarmed) {
            if (hp >= 1.0F) {
                lastReload = now < reloadLastStartTime + reloadLastTime;
                if (doReload && !meleeActive) {
                    reloadInterruption(now);
                }
                // Must precede fireInput, which goes through Fire and tests the canShoot decided
                // here.
                raiseDecision(now);
                dryClick();
                fireModeSwitch();
                // Ends a run of shots for the recoil growth, 0.2 s after the next shot could have
                // come. At a fireRate of 0.1 a pause of more than 0.3 s lets spread and climb
                // start low again.
                if (now - shootStartTime > fireRate + 0.2F) {
                    bulletsJustFired = 0;
                }
            }
            sprintPose(now);
        }
    }
    // The pitches follow the time scale, so slow motion lowers the sounds. This stands before the
    // return for a stopped clock so that a pause brings the pitch down to 0.
    if (AudioSource* other = otherfx.get()) {
        other->pitch = scale;
    }
    if (AudioSource* fire = firefx.get()) {
        fire->pitch = firePitch * scale;
        if (AudioSource* a = autoFireAsource1.get()) {
            a->pitch = fire->pitch;
        }
        if (AudioSource* b = autoFireAsource2.get()) {
            b->pitch = fire->pitch;
        }
    }
    if (scale <= 0.0F) {
        return;
    }
    if (!unarmed) {
        if (hp > 0.0F) {
            flashFade(dt, now);
            // The order counts. pullAndRelease may set doReleaseFire, which fireInput uses in the
            // same frame, and quickHit may set meleeActive, which keeps a held trigger from firing
            // on top of the blow.
            reloadButton(now);
            pullAndRelease(now, dt);
            quickHit(now);
            fireInput(now);
            if (now - shootStartTime > 0.2F) {
                shooting = false;
            }
        } else {
            Animation* clips = WeaponAnimationComponent.get();
            // A dead player's drawn shot is stopped, and the inventory is told that the off-hand
            // throw is over so it does not wait for one that will not come.
            if (doReleaseFire) {
                if (clips != nullptr) {
                    clips->stop("Pull");
                }
                if (kit::WeaponInventory* inv = PlayerWeaponsComponent.get()) {
                    inv->offhandThrowActive = false;
                }
            }
            if (clips != nullptr) {
                clips->stop("Fire");
            }
        }
    }
    if (clock.smoothDeltaTime() > 0.0F && !unarmed) {
        weaponAngles();
    }
    if (useLight) {
        flashlight();
    }
    selectionHint();
}

void WeaponBehavior::selectionHint() {
    // A weapon key for a weapon the player does not carry clicks, so the press is not lost silently.
    const kit::InputMapper* input = InputComponent.get();
    const kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
    // A selectWeapon of 0 or less is taken as no key pressed. During an off-hand throw the hint
    // stays quiet.
    if (input == nullptr || inv == nullptr || input->selectWeapon <= 0 || inv->offhandThrowActive) {
        return;
    }
    const kit::WeaponLink* wanted = inv->weapon(input->selectWeapon);
    if (wanted == nullptr || !wanted->haveWeapon) {
        playOther(noammoSnd);
    }
}

// ---- control ----------------------------------------------------------------------------------

void WeaponBehavior::raiseDecision(float now) {
    // Decides for this frame whether the weapon is up. sprintState remembers the last answer: true
    // while raised, false while lowered for a sprint, a crawl or a climb.
    kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::InputMapper* input = InputComponent.get();
    kit::AimZoom* aim = IronsightsComponent.get();
    if (motor == nullptr) {
        canShoot = true;
        return;
    }
    auto raise = [&](bool clearSprintReload) {
        if (!sprintState) {
            // Stamped only on the change from lowered to raised. Fire waits recoveryTimeAmt from
            // here, so stamping it in each raised frame would keep that wait from running out.
            recoveryTime = now;
            sprintState = true;
        }
        if (clearSprintReload) {
            sprintReloadState = false;
        }
        canShoot = true;
    };
    if (motor->hideWeapon) {
        CancelWeaponPull();
        hideAnimState = true;
        // Hidden for a climb, the weapon also counts as lowered and cannot shoot. Hidden for any
        // other cause it still counts as raised, so canShoot stays true.
        if (motor->lowerGunForClimb) {
            if (aim != nullptr) {
                aim->climbOffset = meleeSwingDelay == 0.0F ? -0.4F : -1.4F;
            }
            sprintState = false;
            canShoot = false;
        } else {
            raise(false);
        }
        return;
    }
    if (hideAnimState) {
        if (Animation* clips = WeaponAnimationComponent.get()) {
            // The fade of 0.001 s to the end of the draw clip works as a jump to the ready pose,
            // so a weapon coming back from hiding does not play its draw again.
            clips->crossFade("Ready", 0.001F, platform::PlayMode::stopAll);
            setToEnd(clips, "Ready");
        }
        hideAnimState = false;
    }
    if (aim != nullptr) {
        aim->climbOffset = 0.0F;
    }
    const bool fireHeld = input != nullptr && input->fireHold;
    // Lowering needs a sprint or a prone player and none of the things that hold the weapon up: a
    // reload without sprintReload, crouching, a zoomed gun, a cancelled sprint, a jump, a fall of
    // over 0.75, or the trigger held by a player who is not prone.
    const bool mayLower = (motor->sprintActive || motor->prone) && (!reloading() || motor->sprintReload) &&
                          !motor->crouched && !(playerZoomed() && meleeSwingDelay == 0.0F) && !motor->cancelSprint &&
                          (motor->grounded || !motor->jumping) && motor->fallingDistance <= 0.75F &&
                          !(fireHeld && !motor->prone);
    if (!mayLower) {
        raise(true);
        return;
    }
    // With forwardSprintOnly a purely sideways move has vertical at 0 and keeps the weapon up,
    // unless the player is prone, when sideways movement lowers it too.
    const bool moves =
        (motor->forwardSprintOnly ? vertical != 0.0F : motor->moving) || (horizontal != 0.0F && motor->prone);
    if (moves) {
        sprintState = false;
        canShoot = false;
        return;
    }
    raise(false);
}

// Gives one click per press when both magazine and reserve are empty. cantFireState is the latch:
// the click clears it and letting go of the trigger sets it again, which also ends the underwater
// block held in waterFireState.
void WeaponBehavior::dryClick() {
    const kit::InputMapper* input = InputComponent.get();
    if (input == nullptr) {
        return;
    }
    if (!input->fireHold) {
        waterFireState = false;
        cantFireState = true;
        return;
    }
    const float pose =
        normalizedTime(AnimationComponent.get(), PistolSprintAnim ? "PistolSprinting" : "RifleSprinting");
    if (cantFireState && canShoot && bulletsLeft <= 0 && doReload && ammo <= 0 && !meleeIfNoAmmo && pose < 0.35F) {
        playOther(noammoSnd);
        cantFireState = false;
        shooting = false;
    }
}

// Changes the mode once per press, as fireModeState is cleared by a change and set again on
// release. With burstAndAuto the cycle runs from semi to burst to automatic and back to semi;
// without it, semi alternates with the weapon's other mode.
void WeaponBehavior::fireModeSwitch() {
    const kit::InputMapper* input = InputComponent.get();
    if (input == nullptr) {
        return;
    }
    const bool pressed = input->fireModePress || input->upPadPress;
    if (!pressed) {
        fireModeState = true;
        return;
    }
    const float pose =
        normalizedTime(AnimationComponent.get(), PistolSprintAnim ? "PistolSprinting" : "RifleSprinting");
    if (!fireModeState || !canShoot || reloading() || pose >= 0.35F) {
        return;
    }
    // A burst or a waiting release must not run on into the new mode, so both are dropped before
    // it changes.
    burstShotsFired = 0;
    burstState = false;
    doReleaseFire = false;
    if (!fireModeSelectable) {
        return;
    }
    const bool pellets = projectileCount > 1;
    if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto && !burstFire) {
            burstFire = true;
        }
        // The flash fade belongs to the mode as well and follows the values chosen in setUp;
        // weapons with several pellets keep 2 throughout.
        muzzleFlashReduction = pellets ? 2.0F : 6.5F;
    } else if (burstFire && burstAndAuto) {
        burstFire = false;
        muzzleFlashReduction = pellets ? 2.0F : 3.5F;
    } else {
        semiAuto = true;
        muzzleFlashReduction = pellets ? 2.0F : 3.5F;
    }
    fireModeState = false;
    playOther(noammoSnd);
}

// Starts the sprint clip forwards when the weapon goes down and backwards when it comes up.
// sprintAnimState holds the side last played, so the fade begins once per change and not in each
// frame.
void WeaponBehavior::sprintPose(float now) {
    Animation* poses = AnimationComponent.get();
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const std::string_view clip = PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
    const bool raised = canShoot || motor == nullptr || motor->hideWeapon || motor->crouched ||
                        (motor->midPos < motor->standingCamHeight && motor->risingFromProne) || reloading() ||
                        motor->cancelSprint || !motor->moving;
    kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
    platform::AnimationState* s = poses != nullptr ? poses->state(clip) : nullptr;
    if (raised) {
        if (!sprintAnimState) {
            return;
        }
        if (inv != nullptr) {
            inv->sprintSwitchTime = now;
        }
        if (s != nullptr) {
            // A clip left running counts on past 1. Reversed from 1.8 it would first spend 0.8 of
            // its length beyond the end with nothing to see, so it is pulled back to 1 first; the
            // lowering branch does the same at 0.
            if (s->normalizedTime() > 1.0F) {
                s->setNormalizedTime(1.0F);
            }
            s->speed = PistolSprintAnim ? -4.0F : -2.0F;
            poses->crossFade(clip, 0.35F);
        }
        sprintAnimState = false;
        return;
    }
    if (sprintAnimState) {
        return;
    }
    if (inv != nullptr) {
        inv->sprintSwitchTime = now;
    }
    if (s != nullptr) {
        if (s->normalizedTime() < 0.0F) {
            s->setNormalizedTime(0.0F);
        }
        s->speed = PistolSprintAnim ? 4.0F : 2.0F;
        poses->crossFade(clip, 0.35F);
    }
    sprintAnimState = true;
    if (inv != nullptr && inv->switching && reloading()) {
        if (Animation* clips = WeaponAnimationComponent.get()) {
            clips->crossFade("Reload", 0.35F);
        }
    }
}

// Handles weapons that fire on release, in three stages: holding builds the charge, letting go
// plays the release, and after releaseTime doReleaseFire tells fireInput to shoot.
// fireOnReleaseState marks a pull not yet let go, and releaseAnimState a shot still owed.
void WeaponBehavior::pullAndRelease(float now, float dt) {
    kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::InputMapper* input = InputComponent.get();
    if (!fireOnRelease || ammo < 1 || meleeActive || (inv != nullptr && inv->displayingGrenade) ||
        (motor != nullptr && motor->holdingObject) || input == nullptr) {
        return;
    }
    const bool offhand = inv != nullptr && inv->offhandThrowActive;
    const bool grenadeWeapon = inv != nullptr && weaponNumber == inv->grenadeWeapon;
    // During an off-hand throw the fire button does not count, and the pull comes from the
    // inventory's grenade state instead.
    const bool held = (input->fireHold && !offhand) || (grenadeWeapon && inv->pullGrenadeState);
    if (held && now - shootStartTime > fireRate && now > releaseTimer + releaseTime) {
        if (fireHoldTimer < maxHoldTime) {
            fireHoldTimer += dt;
            // The charge runs from 0 to 1 and later scales the force and the fuse. Held for 0.5 s
            // with a maxHoldTime of 2 it is 0.25.
            fireHoldMult = maxHoldTime > 0.0F ? std::min(fireHoldTimer / maxHoldTime, 1.0F) : 1.0F;
        }
        // Both flags are clear only when no shot is in progress, so sounds and animations start
        // once per pull even though this branch runs in each held frame.
        if (!pullAnimState && !releaseAnimState) {
            Animation* clips = WeaponAnimationComponent.get();
            if (platform::AnimationState* pull = clips != nullptr ? clips->state("Pull") : nullptr) {
                pull->layer = 1;
                rewindFade(clips, "Pull", PullAnimSpeed * (offhand ? 1.25F : 1.0F), 0.35F);
            }
            if (doCamPullAnim1) {
                rewindFade(CameraAnimationComponent.get(), "CameraMeleeSwingRight", CamPullAnim1speed, 0.35F);
            }
            if (doCamPullAnim2) {
                rewindFade(CameraAnimationComponent.get(), "CameraSwitch", CamPullAnim2speed, 0.1F);
            }
            playOther(pullSnd);
            pullAnimState = true;
            releaseAnimState = true;
            pullTimer = now;
            fireOnReleaseState = true;
            doReleaseFire = false;
        }
        // Clearing the state when the grenade key is up makes held false in the next frame, which
        // moves the throw on to its release.
        if (inv != nullptr && inv->pullGrenadeState && grenadeWeapon && !input->grenadeHold) {
            inv->pullGrenadeState = false;
        }
    } else if (fireOnReleaseState && now > pullTimer + pullTime && ready()) {
        // Reached only once pullTime has passed since the pull began, so a short tap still shows
        // the whole pull before it lets go.
        pullAnimState = false;
        releaseTimer = now;
        if (!(reloading() && doReload)) {
            Animation* clips = WeaponAnimationComponent.get();
            if (platform::AnimationState* fire = clips != nullptr ? clips->state("Fire") : nullptr) {
                fire->time = 0.0F;
                fire->layer = 1;
                rewindFade(clips, "Fire", fireAnimSpeed, 0.15F, platform::PlayMode::stopAll);
            }
            if (doCamReleaseAnim1) {
                rewindFade(CameraAnimationComponent.get(), "CameraMeleeSwingRight", CamReleaseAnim1speed, 0.35F);
            }
            if (doCamReleaseAnim2) {
                rewindFade(CameraAnimationComponent.get(), "CameraSwitch", CamReleaseAnim2speed, 0.1F);
            }
        }
        fireOnReleaseState = false;
    }
    if (!fireOnReleaseState && now > releaseTimer + releaseTime) {
        if (releaseAnimState) {
            if (!(reloading() && doReload)) {
                // Set once for each pull, because releaseAnimState is cleared just below. With a
                // magazine reload in progress the shot is dropped.
                doReleaseFire = true;
                if (AudioSource* other = otherfx.get()) {
                    other->stop();
                }
            }
            releaseAnimState = false;
        }
        if (offhand && grenadeWeapon) {
            inv->grenadeThrown = true;
        }
    }
}

void WeaponBehavior::quickHit(float now) {
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::InputMapper* input = InputComponent.get();
    const kit::MouseLook* look = MouseLookComponent.get();
    // Ends the previous blow by time. It stands before the other tests because it has to run even
    // when no new blow is allowed, or meleeActive would go on blocking the trigger.
    if (meleeActive && now > lastMeleeTime + meleeAttackTime) {
        meleeActive = false;
        if (shellByShell() && meleeBlendState) {
            Animation* clips = WeaponAnimationComponent.get();
            if (clips != nullptr) {
                clips->crossFade("Ready", 0.35F);
                setToEnd(clips, "Ready");
            }
            meleeBlendState = false;
        }
    }
    if (!offhandMeleeAttack || input == nullptr || (motor != nullptr && motor->holdingObject)) {
        return;
    }
    // Looking down by 70 degrees or more rules out a blow, unless allowDownwardMelee is set.
    const float pitch = look != nullptr ? look->rotationY : 0.0F;
    if (!(pitch > -70.0F || allowDownwardMelee)) {
        return;
    }
    // A press of fire serves as a blow when meleeIfNoAmmo is set on a gun with neither reserve nor
    // loaded rounds.
    const bool triggered = input->meleePress || (meleeIfNoAmmo && meleeSwingDelay == 0.0F && ammo == 0 &&
                                                 bulletsLeft == 0 && input->firePress && !playerReeling());
    const kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
    const bool proneMoving = motor != nullptr && motor->prone && motor->moving;
    if (!triggered || meleeActive || now - shootStartTime <= fireRate || now <= lastMeleeTime + meleeAttackTime ||
        (inv != nullptr && inv->offhandThrowActive) || fireHoldMult != 0.0F || !ready() || proneMoving || burstState) {
        return;
    }
    // Set before Fire is called, since Fire and FireOneShot read it to skip the ammunition tests
    // and to choose the melee path.
    meleeActive = true;
    // With the schedule at 0 the blow is not held back by the last gunshot: in Fire the time since
    // lastFireTime then exceeds the pause and the schedule restarts at the present.
    nextFireTime = 0.0;
    lastFireTime = 0.0;
    lastMeleeTime = now;
    meleeBlendState = true;
    stopRoutine("Reload");
    setReloading(false);
    if (AudioSource* other = otherfx.get()) {
        other->clip = {};
    }
    Animation* cam = CameraAnimationComponent.get();
    if (cam != nullptr) {
        cam->rewind("Reload");
        cam->rewind("CameraReloadAK47");
        cam->rewind("CameraReloadPistol");
        cam->rewind("CameraReloadMP5");
    }
    Animation* clips = WeaponAnimationComponent.get();
    setToEnd(clips, "Reload");
    setToEnd(clips, "Fire");
    Fire();
}

void WeaponBehavior::fireInput(float now) {
    const kit::InputMapper* input = InputComponent.get();
    if (input == nullptr) {
        return;
    }
    // For a weapon that fires on release the trigger is the flag left by pullAndRelease, held back
    // while waterFireState is set. For the others it is the held button, outside a quick hit.
    const bool triggered = fireOnRelease ? (doReleaseFire && !waterFireState) : (input->fireHold && !meleeActive);
    if (!triggered) {
        burstHold = false;
        semiState = false;
    } else if (semiAuto) {
        if (!semiState) {
            // semiState has to be set after the call, because Fire turns down a semi-automatic
            // shot while it is true. It stays set until the trigger is let go.
            Fire();
            semiState = true;
        }
    } else if (burstFire) {
        // burstState says that a burst is running, and burstHold that the trigger has not been let
        // go since it began, so a held button gives a single burst.
        if (!burstState && !burstHold) {
            burstState = true;
            if (burstShotsFired < burstShots) {
                burstHold = true;
            }
        }
    } else {
        Fire();
    }
    // Runs apart from the trigger, so a burst goes on after the button is let go. FireOneShot
    // counts the shots, and Fire turns down the frames that come too early; sprinting, reloading
    // or switching ends it.
    if (burstState && burstFire) {
        const kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
        const bool goesOn = canShoot && !reloading() && (inv == nullptr || !inv->switching) &&
                            normalizedTime(AnimationComponent.get(), "RifleSprinting") <= 0.35F && ready();
        if (!goesOn) {
            burstShotsFired = 0;
            burstState = false;
        }
        if (burstShotsFired >= burstShots) {
            burstShotsFired = 0;
            burstState = false;
        } else if (burstState) {
            Fire();
        }
    }
    (void)now;
}

// ---- reload -----------------------------------------------------------------------------------

bool WeaponBehavior::reloadConditions(float now) const {
    const kit::InputMapper* input = InputComponent.get();
    // Needs a weapon with a magazine that has room, a round in reserve, the last shot's interval
    // over and the trigger up. A full magazine fails the bulletsLeft test, so pressing reload then
    // does nothing.
    return !reloading() && ammo >= 1 && doReload && bulletsLeft < bulletsPerClip && now - shootStartTime > fireRate &&
           (input == nullptr || !input->fireHold);
}

void WeaponBehavior::startReload() {
    startRoutine("Reload", Reload());
}

// Checks in each frame whether a sprint, a hidden weapon or the trigger breaks off the reload;
// when nothing does, the automatic reload gets its chance instead.
void WeaponBehavior::reloadInterruption(float now) {
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::InputMapper* input = InputComponent.get();
    const bool fireHeld = input != nullptr && input->fireHold;
    bool interrupted = false;
    if (motor != nullptr) {
        interrupted =
            (motor->sprintActive && !motor->sprintReload && !fireHeld && !motor->cancelSprint && motor->moving) ||
            motor->hideWeapon;
    }
    // The trigger can cut a shell-by-shell reload short after two steps have gone in and the
    // current step has had its reloadTime. Fire asks for the same number of rounds and the same
    // wait.
    interrupted = interrupted || (fireHeld && shellByShell() && bulletsReloaded >= 2 * bulletsToReload &&
                                  now > reloadEndTime + reloadTime);
    if (!interrupted) {
        automaticReload(now);
        return;
    }
    if (!reloading()) {
        return;
    }
    setReloading(false);
    stopRoutine("Reload");
    Animation* clips = WeaponAnimationComponent.get();
    if (shellByShell()) {
        // Times well in the past let the waits counted from them pass at once, so the weapon can
        // fire without waiting out the abandoned step.
        reloadStartTime = -16.0F;
        reloadEndTime = -16.0F;
        reloadLastStartTime = -16.0F;
        bulletsReloaded = 0;
        if (clips != nullptr && clips->hasState("Neutral")) {
            setSpeed(clips, "Neutral", 1.5F);
            clips->play("Neutral");
        }
    }
    Animation* cam = CameraAnimationComponent.get();
    for (std::string_view c :
         {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle", "CameraSwitch"}) {
        setToEnd(cam, c);
    }
    // Broken off past the halfway point, the magazine still counts as changed: with a reloadTime
    // of 2 s that is after 1 s. With 10 of 30 loaded and 15 in reserve it ends at 25 and 0.
    if (!shellByShell() && now > reloadStartTime + 0.5F * reloadTime && !sprintReloadState) {
        bulletsNeeded = bulletsPerClip - bulletsLeft;
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
        }
        sprintReloadState = true;
        return;
    }
    if (AudioSource* other = otherfx.get()) {
        other->clip = {};
    }
    if (!shellByShell()) {
        rewindFade(clips, "Reload", -1.5F * reloadAnimSpeed, 0.35F);
        // Played backwards from where it stands, not from the start.
        if (platform::AnimationState* s = clips != nullptr ? clips->state("Reload") : nullptr) {
            s->setNormalizedTime(1.0F);
        }
    }
}

void WeaponBehavior::automaticReload(float now) {
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
    // Starts a reload by itself once the magazine is empty and the last shot's interval is over. A
    // lowered weapon has to wait, unless sprintReload allows reloading on the run.
    if (bulletsLeft > 0 || now - shootStartTime <= fireRate ||
        !(canShoot || (motor != nullptr && motor->sprintReload)) || ammo < 1 || reloading() ||
        (inv != nullptr && inv->switching) || !ready()) {
        return;
    }
    startReload();
    Animation* clips = WeaponAnimationComponent.get();
    if (!shellByShell()) {
        setSpeed(clips, "Reload", reloadAnimSpeed);
    }
    setSpeed(clips, "Ready", readyAnimSpeed);
}

void WeaponBehavior::reloadButton(float now) {
    const kit::InputMapper* input = InputComponent.get();
    if (input == nullptr || !input->reloadPress || !reloadConditions(now)) {
        return;
    }
    sprintReloadState = true;
    startReload();
}

// Tries to start a reload and tells whether it got under way. The answer depends on startReload
// running Reload as far as the line that sets mReloadBegun before it returns.
bool WeaponBehavior::CheckForReload() {
    if (unarmed || !reloadConditions(world().clock().time())) {
        return false;
    }
    sprintReloadState = true;
    mReloadBegun = false;
    startReload();
    return mReloadBegun;
}

// Plays the reload movement without touching any count. The second pistol calls it on its partner
// so that both hands move together.
void WeaponBehavior::reloadddd() {
    rewindFade(WeaponAnimationComponent.get(), "Reload", reloadAnimSpeed, 0.35F);
}

// One routine for two kinds of reload. With a magazine it waits reloadTime once and then moves the
// rounds; shell by shell it adds one step, starts itself again for the next and finds out there
// whether anything is left to do.
platform::Routine WeaponBehavior::Reload() {
    // Every early end clears the shared flag, so an abandoned step never leaves it set.
    if (meleeActive) {
        setReloading(false);
        co_return;
    }
    if (secondpistol) {
        bulletsLeft = platform::addSaturating(bulletsLeft, bulletsPerClip);
        if (GameObject* partner = secondweapon.get()) {
            if (WeaponBehavior* w = partner->get<WeaponBehavior>()) {
                w->reloadddd();
            }
        }
    }
    if (world().clock().timeSinceLoad() <= 2.0F) {
        setReloading(false);
        co_return;
    }
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    if (motor != nullptr && motor->sprintActive && (std::abs(horizontal) > 0.75F || std::abs(vertical) > 0.75F) &&
        !motor->cancelSprint && !motor->sprintReload) {
        setReloading(false);
        co_return;
    }
    // A shell-by-shell reload that has used up the reserve also ends here, on the step after its
    // last round.
    if ((motor != nullptr && motor->hideWeapon) || ammo < 1) {
        setReloading(false);
        co_return;
    }
    // From here on the reload counts as begun, which is what CheckForReload reports; the returns
    // above leave it false.
    mReloadBegun = true;
    if (kit::PlayerLink* p = player()) {
        p->zoomed = false;
    }
    // Skipped for shell-by-shell weapons, which play their sound and movement with each step
    // further down.
    if (!shellByShell() && !rpg) {
        if (AudioSource* other = otherfx.get(); other != nullptr && !reloadSnd.empty()) {
            other->volume = 1.0F;
            other->clip = reloadSnd;
            other->play();
        }
        const std::string_view cameraClip = PistolSprintAnim                           ? "CameraReloadPistol"
                                            : (weaponNumber >= 5 && weaponNumber <= 7) ? "CameraReloadAK47"
                                                                                       : "CameraReloadMP5";
        rewindFade(CameraAnimationComponent.get(), cameraClip, 1.0F, 0.35F);
        rewindFade(WeaponAnimationComponent.get(), "Reload", reloadAnimSpeed, 0.35F);
    }
    // Raised before the wait, so that firing, the weapon's pose and a second reload request see
    // the reload while it runs.
    setReloading(true);
    reloadStartTime = world().clock().time();
    burstState = false;
    burstShotsFired = 0;
    // The first shell goes in without a wait, as bulletsReloaded is still 0; the following ones
    // each take reloadTime.
    if (!shellByShell() || bulletsReloaded > 0) {
        co_await platform::seconds(reloadTime);
    }
    // Worked out after the wait, from the count as it stands then.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!shellByShell()) {
        setReloading(false);
        // With 30 per clip and 10 loaded, 20 are needed. A reserve of 50 gives 30 loaded and 30
        // left, and a reserve of 15 gives 25 loaded and 0 left.
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
        }
        co_return;
    }
    // The last step may need less than a full one. With 8 per clip, a step of 2 and 7 loaded, 1 is
    // taken from the reserve and not 2, so the magazine does not overfill.
    if (bulletsNeeded < bulletsToReload) {
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
            bulletsReloaded += bulletsToReload;
        }
    } else if (ammo < bulletsToReload) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsToReload;
        bulletsLeft += bulletsToReload;
        bulletsReloaded += bulletsToReload;
    }
    // The need was measured before this step added its rounds, so the routine runs once more after
    // the magazine is full and ends on that extra pass.
    if (bulletsNeeded <= 0) {
        setReloading(false);
        bulletsReloaded = 0;
        co_return;
    }
    // The next step starts before the sounds are chosen. That step raises the reloading flag, and
    // in the last-shell case below the flag is then cleared, so the order decides that the weapon
    // may fire again.
    startReload();
    const float scale = world().clock().timeScale();
    AudioSource* other = otherfx.get();
    Animation* clips = WeaponAnimationComponent.get();
    // Compares with the need from before this step. With a step of 1 and 6 of 8 loaded the need is
    // 2 and more follows; with 7 loaded it is 1 and this is the last shell, with its own sound and
    // speed.
    if (bulletsToReload < bulletsNeeded && ammo > 0) {
        if (other != nullptr) {
            other->clip = reloadSnd;
        }
        setSpeed(clips, "Reload", shellRldAnimSpeed);
    } else {
        if (other != nullptr) {
            other->clip = reloadLastSnd;
        }
        setSpeed(clips, "Reload", 1.0F);
        // update reports lastReload for reloadLastTime seconds from this stamp.
        reloadLastStartTime = world().clock().time();
        setReloading(false);
    }
    if (other != nullptr) {
        other->volume = 1.0F;
        other->pitch = world().random().rangeClosed(0.95F * scale, scale);
        if (!other->clip.empty()) {
            other->playOneShot(other->clip, 1.0F);
        }
    }
    if (clips != nullptr && clips->hasState("Reload")) {
        clips->rewind("Reload");
        clips->crossFade("Reload", 0.35F);
    }
    rewindFade(CameraAnimationComponent.get(), "CameraReloadSingle", 1.0F, 0.35F);
    // Marks the end of this step; Fire and reloadInterruption add reloadTime to it before the
    // trigger may break in.
    reloadEndTime = world().clock().time();
}

// ---- firing -----------------------------------------------------------------------------------

void WeaponBehavior::Fire() {
    // A row of tests, each of which drops the shot by returning, followed by the effects of an
    // accepted one. Callers may therefore call it in each frame the trigger is held and leave the
    // rate of fire to it.
    const platform::Clock& clock = world().clock();
    const float now = clock.time();
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::InputMapper* input = InputComponent.get();
    kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
    // A quick hit needs no ammunition, so meleeActive passes this test. For a gun the magazine
    // counts, and for a weapon without one the reserve.
    if (!meleeActive && ((bulletsLeft <= 0 && doReload) || (ammo < 1 && !doReload) || (semiAuto && semiState))) {
        return;
    }
    if (const kit::PlayerCameraRig* rig = CameraControlComponent.get(); rig != nullptr && rig->rotating) {
        return;
    }
    if (motor != nullptr && motor->holdingBreath && !meleeActive) {
        // Under water only a weapon marked fireableUnderwater goes on, and only while the motor
        // does not lower it for swimming. The others click once per press, and waterFireState then
        // blocks a release shot until the trigger is up.
        if (!(fireableUnderwater && !motor->lowerGunForSwim)) {
            if (cantFireState) {
                playOther(noammoSnd);
                waterFireState = true;
                cantFireState = false;
            }
            return;
        }
    }
    if ((shellByShell() || reloading()) && !meleeActive) {
        // During a reload three cases may fire: a weapon that feeds from its reserve, a
        // shell-by-shell weapon between steps with a round loaded, and one in mid-step with two
        // steps' worth loaded and the step's time over. A magazine change blocks the shot.
        const bool mayFire =
            (!doReload && ammo > 0) || (!reloading() && shellByShell() && bulletsLeft > 0) ||
            (reloading() && shellByShell() && bulletsLeft >= 2 * bulletsToReload && now > reloadEndTime + reloadTime);
        if (!mayFire) {
            return;
        }
    }
    const bool switching = inv != nullptr && inv->switching;
    // A released pull and a quick hit go through even while the weapon is lowered or being
    // switched; the recovery test below makes the same exceptions.
    if (!((canShoot && !switching) || doReleaseFire || meleeActive)) {
        return;
    }
    if (!(now > recoveryTime + recoveryTimeAmt || doReleaseFire || meleeActive)) {
        return;
    }
    if (!ready()) {
        return;
    }
    // The rate of fire is kept on the audio clock, so that shot sounds can be scheduled at exact
    // times and their spacing does not depend on when frames fall.
    const double d = clock.dspTime();
    // Keeps two shots at least 0.8 of fireRate apart. The slack of a fifth lets a shot through
    // whose frame comes a little early.
    if (lastFireTime + 0.8 * fireRate > d) {
        return;
    }
    // After a pause the planned time lies in the past, and adding fireRate from there would allow
    // a rush of overdue shots. With a last shot at 5.0 and the trigger pulled at 7.0, the schedule
    // restarts at 7.0.
    if (d > lastFireTime + firingPauseMinimumTime) {
        nextFireTime = d;
    }
    const float scale = clock.timeScale();
    // In slow motion the interval must also have passed on the game clock, so the rate of fire
    // slows down with the rest of the scene.
    if (scale < 1.0F && now < shootStartTime + fireRate) {
        return;
    }
    // A shot is accepted up to schedulingTime ahead of its planned moment, so its sound can be
    // queued for the exact time. Planned for 5.10 with a lead of 0.02, it passes after 5.08.
    if (!(d > nextFireTime - schedulingTime)) {
        return;
    }
    firePitch = world().random().rangeClosed(0.96F, 1.0F);
    const bool throwable = pupkinweapon || knife;
    // A throw needs a new press and no throw still running. A held button brings later calls this
    // far too, but they make no sound and start nothing.
    const bool freshThrow = !throwobj && input != nullptr && input->firePress && !playerReeling();
    if (!throwable || freshThrow) {
        AudioSource* fire = firefx.get();
        if (meleeActive) {
            if (fire != nullptr) {
                fire->clip = meleeSnd;
                if (!meleeSnd.empty()) {
                    fire->playOneShot(meleeSnd, fireVol);
                }
            }
            // silentShots is borrowed for the blow; the next ordinary shot puts back the value
            // saved in setUp.
            silentShots = true;
        } else if (scale != 1.0F) {
            if (fire != nullptr) {
                fire->clip = fireSnd;
                if (!fireSnd.empty()) {
                    fire->playOneShot(fireSnd, fireVol);
                }
            }
            silentShots = initialSilentShots;
        } else {
            // Scheduled playback is used at normal speed only. At any other time scale the shot is
            // played at once, as its pitch is changed too.
            PlayerAltAutoFireSources(nextFireTime);
            silentShots = initialSilentShots;
        }
    }
    // Records the planned time and not the present one, so small frame delays do not add up: shots
    // planned at 5.10 and 5.20 stay 0.1 apart even if the first was accepted at 5.09.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (shellByShell()) {
        reloadStartTime = -16.0F;
        reloadEndTime = -16.0F;
        reloadLastStartTime = -16.0F;
        bulletsReloaded = 0;
    }
    if (throwable) {
        if (freshThrow) {
            throwobj = true;
            stopRoutine("FireOneShot");
            startRoutine("FireOneShot", FireOneShot());
            if (pupkinweapon) {
                startRoutine("delaytrhow", delaytrhow());
            } else {
                startRoutine("delaytrhowknife", delaytrhowknife());
            }
            setThrowBools(true);
        }
    } else {
        // An earlier FireOneShot may still be waiting for its swing delay; it is stopped so that
        // its blow does not land beside the new one.
        stopRoutine("FireOneShot");
        startRoutine("FireOneShot", FireOneShot());
    }
    if (GameObject* gun = minigun.get()) {
        if (Animation* a = gun->get<Animation>()) {
            a->play("MG_Weapon_Shooting");
        }
    }
    if (GameObject* rocket = rpg.get()) {
        if (Transform* parent = rocket->transform().parent()) {
            if (Animation* a = parent->gameObject().get<Animation>()) {
                a->play("rpgIddle");
            }
        }
        rewindFade(CameraAnimationComponent.get(), "CameraMeleeSwingRight", 1.7F, 0.35F);
        startRoutine("delayrocket", delayrocket());
    }
    // A shot ends any reload still running and clears the shared flag, which the stopped routine
    // can no longer do itself.
    stopRoutine("Reload");
    setReloading(false);
    if (AudioSource* other = otherfx.get()) {
        other->clip = {};
    }
    // Flash, shell and recoil count belong to gunshots alone. In third person the flash on the
    // first-person model is left out.
    if (meleeSwingDelay == 0.0F && !meleeActive) {
        if (!thirdPerson()) {
            MuzzFlash();
        }
        if (spawnShell) {
            startRoutine("SpawnShell", SpawnShell());
        }
        ++bulletsJustFired;
    }
    if (motor != nullptr && motor->holdingObject) {
        return;
    }
    shootStartTime = now;
    shooting = true;
    // Uses up the released pull, so one release gives one shot.
    doReleaseFire = false;
}

// Two sources take turns, so a shot that starts while the last one is still sounding does not cut
// it off. The volume and clip are set before scheduling, and the pitch is kept up to date by
// update.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    if (AudioSource* fire = firefx.get()) {
        fire->clip = fireSnd;
    }
    if (AudioSource* second = autoFireAsource2.get()) {
        second->clip = fireSnd;
    }
    AudioSource* source = curAutofireAsource ? autoFireAsource1.get() : autoFireAsource2.get();
    if (source != nullptr) {
        source->clip = fireSnd;
        source->volume = fireVol;
        source->playScheduled(playTime);
    }
    curAutofireAsource = !curAutofireAsource;
}

void WeaponBehavior::setThrowBools(bool throwing) {
    platform::Animator* body = mBodyAnimator.get();
    if (body == nullptr) {
        return;
    }
    body->setBool("Throw", throwing);
    // The movement flags of the body are cleared so that they do not compete with the throw.
    // Ending the throw does not set them again here.
    if (throwing) {
        for (std::string_view b : {"slide", "RightSide", "LeftSide", "back", "jump"}) {
            body->setBool(b, false);
        }
    }
}

platform::Routine WeaponBehavior::delaytrhow() {
    return throwAndPutAway(bottlepupkin);
}

platform::Routine WeaponBehavior::delaytrhowknife() {
    return throwAndPutAway(knifeobj);
}

// Shows the thrown object for half a second, then waits as long again before ending the throw and
// switching the weapon off. The handle is passed by value and read again after each wait, because
// the object may be gone by then.
platform::Routine WeaponBehavior::throwAndPutAway(platform::Handle<GameObject> thrown) {
    if (GameObject* o = thrown.get()) {
        o->setActive(true);
    }
    co_await platform::seconds(0.5F);
    if (GameObject* o = thrown.get()) {
        o->setActive(false);
    }
    co_await platform::seconds(0.5F);
    throwobj = false;
    // The body's pose and throwobj are put back before the object is switched off, so onDisable
    // finds no throw left to clean up.
    setThrowBools(false);
    gameObject().setActive(false);
}

// Hides the loaded rocket at the shot and shows the next one half a second later.
platform::Routine WeaponBehavior::delayrocket() {
    if (GameObject* rocket = rpg.get()) {
        rocket->setActive(false);
    }
    co_await platform::seconds(0.5F);
    if (GameObject* rocket = rpg.get()) {
        rocket->setActive(true);
    }
}

void WeaponBehavior::onDisable() {
    // A throw cut off by a weapon switch must not leave the next throw blocked or the body posed.
    if (throwobj) {
        throwobj = false;
        setThrowBools(false);
    }
}

platform::Routine WeaponBehavior::FireOneShot() {
    // Copied before the first wait: meleeActive may be cleared by quickHit while this routine
    // sleeps, and the shot must stay the kind it started as.
    const bool quick = meleeActive;
    if (quick) {
        if (const kit::PlayerMotor* motor = FPSWalkerComponent.get(); motor != nullptr && motor->sprintActive) {
            co_await platform::seconds(0.15F);
        }
    }
    if (pupkinweapon || knife) {
        // Matches the first half second of throwAndPutAway, so the projectile appears about when
        // the object in the hand is hidden.
        co_await platform::seconds(0.5F);
    }
    // Counts flesh hits within one shot, so HitObject shows the impact once however many pellets
    // strike.
    hitCount = 0;
    const bool melee = meleeSwingDelay != 0.0F || quick;
    if (melee) {
        Animation* cam = CameraAnimationComponent.get();
        Animation* clips = WeaponAnimationComponent.get();
        // Swings alternate between left and right through swingSide. A possible backstab takes the
        // right swing whichever side is due, and a quick hit uses the left camera move without
        // changing the turn.
        if (quick || (!swingSide && !playerCanBackstab())) {
            rewindFade(cam, "CameraMeleeSwingLeft", 1.6F, 0.35F);
            if (!quick) {
                rewindFade(clips, "MeleeSwingLeft", fireAnimSpeed, 0.1F);
                swingSide = true;
            } else if (clips != nullptr && clips->hasState("Melee")) {
                rewindFade(clips, "Melee", meleeAnimSpeed, 0.1F);
            }
        } else {
            rewindFade(cam, "CameraMeleeSwingRight", 1.7F, 0.35F);
            rewindFade(clips, "MeleeSwingRight", fireAnimSpeed, 0.1F);
            swingSide = false;
        }
        // The blow lands this long after the swing starts, so the checks below see the scene as it
        // is at that moment.
        co_await platform::seconds(quick ? offhandMeleeDelay : meleeSwingDelay);
    } else {
        if (useWeaponKick) {
            rewindFade(WeaponAnimationComponent.get(), "Fire", fireAnimSpeed, fireAnimFadeSpeed);
            WeaponKick();
        }
        if (doReload && !secondpistol) {
            // Each round fired from a magazine adds one to the reserve, so the two together stay
            // the same: 30 and 90 become 29 and 91. The saturating add keeps a huge reserve from
            // overflowing.
            ammo = platform::addSaturating(ammo, 1);
            bulletsLeft =
                readKey(world().store(), keys::Touch) != 0 ? static_cast<int>(kTouchBullets) : bulletsLeft - 1;
        }
        if (burstFire) {
            ++burstShotsFired;
        }
        // A weapon without a magazine spends its reserve: an arrow, a grenade, a rocket or a round.
        if (!doReload) {
            ammo = std::max(ammo - 1, 0);
        }
    }
    // Fetched after the waits above, since the camera or the player may have gone in the meantime.
    const Transform* cam = mainCamTransform.get();
    const GameObject* playerObject = playerObj.get();
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    if (cam == nullptr || playerObject == nullptr || physics == nullptr) {
        co_return;
    }
    const int count = std::max(projectileCount, 1);
    for (int i = 0; i < count; ++i) {
        direction = SprayDirection();
        const Transform& body = playerObject->transform();
        const Vec3 chest = body.position() + 0.8F * body.up();
        const Vec3 camPos = cam->position();
        const Vec3 camFwd = cam->forward();
        // The aim ray starts as far ahead of the camera as the chest is away from it. In third
        // person this skips whatever stands between the camera and the player.
        const Vec3 start = camPos + camFwd * platform::distance(camPos, chest);
        const Vec3 aimDir = camFwd + direction;
        const auto aimHit = physics->raycast(start, aimDir, range, bulletMask, platform::QueryTriggers::ignore);
        // With nothing hit, a point 20 units out stands in for the target, so the direction from
        // the chest is still defined.
        const Vec3 aimed = aimHit ? aimHit->point : camPos + 20.0F * aimDir;
        lookDirection = platform::normalizeSafe(aimed - chest);
        if (projectilePoolIndex != 0 && !quick) {
            fireProjectile(chest, aimed);
        } else if (!melee) {
            fireBullet(chest);
        } else {
            fireMelee(quick);
            // A quick hit strikes once, whatever projectileCount the gun has. It also leaves
            // before the pull is reset below.
            if (quick) {
                co_return;
            }
        }
    }
    // Every projectile of a pulled shot takes the same pull; it is spent once the shot has gone.
    if (projectilePoolIndex != 0 && !quick) {
        fireHoldTimer = 0.0F;
        fireHoldMult = 0.0F;
    }
}

void WeaponBehavior::fireProjectile(Vec3 chest, Vec3 /*aimed*/) {
    kit::ObjectPool* pool = kit::ObjectPool::find(world());
    const Transform* cam = mainCamTransform.get();
    const GameObject* playerObject = playerObj.get();
    if (pool == nullptr || cam == nullptr || playerObject == nullptr) {
        return;
    }
    const bool third = thirdPerson();
    const kit::MouseLook* look = MouseLookComponent.get();
    const bool dz = look != nullptr && look->dzAiming;
    // In first person the projectile starts ahead of the camera, 0.5 in dead-zone aiming and
    // projSpawnForward otherwise; in third person it leaves from the chest.
    const Vec3 at = third ? chest : cam->position() + cam->forward() * (dz ? 0.5F : projSpawnForward);
    const platform::Quat rot = third ? playerObject->transform().rotation() : cam->rotation();
    GameObject* spawned = pool->spawn(projectilePoolIndex, at, rot);
    projectile = spawned;
    if (spawned == nullptr) {
        return;
    }
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    if (const platform::CapsuleCollider* body = capsule.get(); body != nullptr && physics != nullptr) {
        if (platform::Collider* own = spawned->getInChildren<platform::Collider>()) {
            // Without this the projectile could strike the player's own capsule as it sets off.
            platform::PhysicsSystem::of(world())->ignoreCollision(*own, *body, true);
        }
    }
    projBody = spawned->get<platform::Rigidbody>();
    if (platform::Rigidbody* rb = projBody.get()) {
        // A pooled body still has the motion of its last flight, which would add to the new
        // impulse.
        rb->setVelocity(Vec3{0.0F});
        rb->setAngularVelocity(Vec3{0.0F});
        // With pullProjectileForce the charge scales the force above a floor: for a force of 20, a
        // minimum of 5 and half a pull it is 15.
        projectileForceAmt = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
        rb->addForce((third ? lookDirection : direction) * projectileForceAmt, platform::ForceMode::impulse);
        if (projRotUp > 0.0F || projRotSide > 0.0F) {
            rb->setMaxAngularVelocity(10.0F);
            platform::Random& random = world().random();
            rb->addRelativeTorque(Vec3{0.0F, random.rangeClosed(projRotSide, 1.5F * projRotSide), 0.0F});
            rb->addRelativeTorque(Vec3{random.rangeClosed(projRotUp, 1.5F * projRotUp), 0.0F, 0.0F});
        }
    }
    if (kit::ThrownGrenade* grenade = spawned->get<kit::ThrownGrenade>()) {
        // A longer hold burns down the fuse. With a fuseTime of 4 half a pull leaves 2.2 s and a
        // full one 0.2 s, the least it can be given.
        grenade->fuseTime = fuseTime * (1.0F - fireHoldMult) + 0.2F;
    }
}

// Casts the bullet as a ray: from the chest along lookDirection in third person, from the camera
// in first person. A hit on a "Water" object is followed by a second ray from the surface with
// liquidMask, whose hit does damage but shows no impact.
void WeaponBehavior::fireBullet(Vec3 chest) {
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    const Transform* cam = mainCamTransform.get();
    if (physics == nullptr || cam == nullptr) {
        return;
    }
    if (thirdPerson()) {
        const auto hit = physics->raycast(chest, lookDirection, range, bulletMask, platform::QueryTriggers::hit);
        if (!hit) {
            return;
        }
        const Vec3 point = hit->point;
        // Read before HitObject, so the answer does not depend on what the damage does to the
        // struck object.
        const bool water = hit->transform != nullptr && hit->transform->gameObject().compareTag("Water");
        HitObject(*hit, lookDirection, false);
        if (water) {
            if (const auto below =
                    physics->raycast(point, direction, range, liquidMask, platform::QueryTriggers::hit)) {
                HitObject(*below, lookDirection, true);
            }
        }
        return;
    }
    const kit::MouseLook* look = MouseLookComponent.get();
    const bool dz = look != nullptr && look->dzAiming;
    // The ray starts at the camera, as the aim ray does.
    const Vec3 dir = dz ? weaponLookDirection + direction : direction;
    const auto hit = physics->raycast(cam->position(), dir, range, bulletMask, platform::QueryTriggers::hit);
    if (BulletTracer* tracer = mTracer.get()) {
        // The streak begins shotOriginDist ahead of origin, which makes up for shotOriginStep
        // setting origin that far behind the muzzle. A bullet that hits nothing draws out to its
        // full range.
        tracer->shot(origin + platform::normalizeSafe(dir) * shotOriginDist,
                     hit ? hit->point : cam->position() + platform::normalizeSafe(dir) * range);
    }
    if (!hit) {
        return;
    }
    const Vec3 point = hit->point;
    const bool water = hit->transform != nullptr && hit->transform->gameObject().compareTag("Water");
    HitObject(*hit, weaponLookDirection + direction, false);
    if (water) {
        if (const auto below = physics->raycast(point, direction, range, liquidMask, platform::QueryTriggers::hit)) {
            HitObject(*below, weaponLookDirection + direction, true);
        }
    }
}

void WeaponBehavior::fireMelee(bool quick) {
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    const Transform* cam = mainCamTransform.get();
    if (physics == nullptr || cam == nullptr) {
        return;
    }
    rangeAmt = quick ? offhandMeleeRange : range;
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const float h = motor != nullptr ? motor->playerHeightFactor : 1.0F;
    const platform::CapsuleCollider* body = capsule.get();
    // A sphere of 0.3 times the body's radius makes the blow forgiving: 0.105 for the fallback
    // radius of 0.35.
    const float r = 0.3F * (body != nullptr ? body->radius() : 0.35F);
    const Vec3 from = cam->position();
    if (thirdPerson()) {
        const kit::PlayerCameraRig* rig = CameraControlComponent.get();
        const float zoom = rig != nullptr ? rig->zoomDistance : 0.0F;
        // The camera stands zoomDistance behind the player here, so that distance is added to the
        // reach.
        auto hit = physics->sphereCast(from, r, cam->forward(), rangeAmt + zoom + 0.5F * rangeAmt * h, bulletMask,
                                       platform::QueryTriggers::hit);
        if (!hit) {
            hit = physics->raycast(from, cam->forward(), rangeAmt + zoom, bulletMask, platform::QueryTriggers::hit);
        }
        if (hit) {
            HitObject(*hit, cam->forward(), false);
        }
        return;
    }
    const Vec3 dir = weaponLookDirection + direction;
    // The sphere reaches half a range further, scaled by the player's height: a range of 2 at
    // height factor 1 gives 3. If it finds nothing, a thin ray is tried at the plain range.
    auto hit =
        physics->sphereCast(from, r, dir, rangeAmt + 0.5F * rangeAmt * h, bulletMask, platform::QueryTriggers::hit);
    if (!hit) {
        hit = physics->raycast(from, dir, rangeAmt, bulletMask, platform::QueryTriggers::hit);
    }
    if (hit) {
        HitObject(*hit, direction, false);
    }
}

void WeaponBehavior::HitObject(const platform::RaycastHit& hit, Vec3 directionArg, bool isSecondCast) {
    if (hit.transform == nullptr || hit.collider == nullptr) {
        return;
    }
    GameObject& struck = hit.transform->gameObject();
    if (platform::Rigidbody* rb = hit.rigidbody; rb != nullptr && rb->useGravity()) {
        const float step = world().clock().fixedDeltaTime();
        // The push is divided by a hundred fixed steps' time: at a step of 0.02 s the divisor is
        // 2. Bodies without gravity are not pushed.
        rb->addForceAtPosition(static_cast<float>(force) * directionArg / (step * 100.0F), hit.point);
    }
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
    dispatchDamage(struck, hit, directionArg);
    // The ray below the water surface stops here, so its target is pushed and damaged, but the
    // splash on the surface stays the one visible effect.
    if (isSecondCast) {
        return;
    }
    const bool m = meleeSwingDelay != 0.0F || meleeActive;
    kit::ImpactEffects* effects = WeaponEffectsComponent.get();
    if (struck.compareTag("Flesh")) {
        // Each pellet does its damage, but only the first flesh hit of the shot shows an effect:
        // eight pellets in one body give one.
        ++hitCount;
        if (hitCount == 1 && effects != nullptr) {
            effects->showImpact(*hit.collider, hit.point, false, m, hit.normal);
        }
        return;
    }
    if (effects != nullptr) {
        effects->showImpact(*hit.collider, hit.point, false, m, hit.normal);
        // A trigger has no surface to carry a mark, so it gets the impact effect alone.
        if (!hit.collider->isTrigger()) {
            effects->placeBulletMark(hit, m);
        }
    }
}

// Builds one hit record and hands it on by the struck object's layer: 13 goes to characters, 1 to
// breakables, and 0 is tried both as an apple and as a prop. Objects on other layers take no
// damage here.
void WeaponBehavior::dispatchDamage(GameObject& struck, const platform::RaycastHit& hit, Vec3 directionArg) {
    const Transform* cam = mainCamTransform.get();
    kit::Hit h;
    h.amount = damageAmt;
    h.attacker = &gameObject();
    h.point = hit.point;
    h.direction = platform::normalizeSafe(directionArg);
    // The camera's position stands for where the attack came from, and the weapon's own position
    // replaces it when there is no camera.
    h.origin = cam != nullptr ? cam->position() : transform().position();
    h.kind = meleeSwingDelay != 0.0F || meleeActive ? kit::HitKind::Melee : kit::HitKind::Bullet;
    h.fromPlayer = true;
    kit::PlayerLink* p = player();
    const auto hitTime = [p] {
        if (p != nullptr) {
            p->UpdateHitTime();
        }
    };
    switch (struck.layer()) {
    case 13:
        deliverToCharacter(struck, h, [&] {
            hitTime();
            if (baseball) {
                playOther(blockSound);
            }
        });
        break;
    case 1:
        if (deliverToBreakable(struck, h)) {
            hitTime();
        }
        break;
    case 0:
        if (baseball) {
            playOther(blockSound);
        }
        if (deliverToApple(struck, h)) {
            hitTime();
        }
        if (deliverToProp(struck, h)) {
            hitTime();
        }
        break;
    default:
        break;
    }
}

// ---- recoil, spread, shells, flash ------------------------------------------------------------

Vec3 WeaponBehavior::SprayDirection() {
    // Works on a copy, so shotSpread stays as set. A spread of 3 becomes 1 when a gun is zoomed,
    // 0.6 when zoomed in selectable semi-automatic mode and 1.5 in that mode unzoomed; crouching
    // takes off another quarter.
    float s = shotSpread;
    const bool gun = meleeSwingDelay == 0.0F;
    const bool selectSemi = fireModeSelectable && semiAuto;
    if (playerZoomed() && gun) {
        s = shotSpread / (selectSemi ? 5.0F : 3.0F);
    } else if (selectSemi) {
        s = 0.5F * shotSpread;
    }
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    shotSpreadAmt = motor != nullptr && motor->crouched ? s * 0.75F : s;
    float g = 1.0F;
    if (useRecoilIncrease) {
        // Spread grows once a run of shots passes shotsBeforeRecoil. With a limit of 4, five shots
        // fired and aimDirRecoilIncrease at 2 the factor is 2 to the power 0.6, about 1.5; up to
        // the limit it is 1.2.
        g = bulletsJustFired > shotsBeforeRecoil
                ? std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil), 1.2F / aimDirRecoilIncrease)
                : 1.2F;
    }
    platform::Random& random = world().random();
    const float a = random.rangeClosed(0.0F, 1.0F);
    const float b = random.rangeClosed(0.0F, 1.0F);
    // Each random number from 0 to 1 is mapped to between 1 and -1, so the offset is even to both
    // sides. The forward part is 1, and the vector is turned by the weapon but not brought to unit
    // length.
    const Vec3 local{g * shotSpreadAmt * (1.0F - 2.0F * a), g * shotSpreadAmt * (1.0F - 2.0F * b), 1.0F};
    return transform().transformDirection(local);
}

void WeaponBehavior::WeaponKick() {
    if (thirdPerson()) {
        return;
    }
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const bool prone = motor != nullptr && motor->prone;
    const bool gun = meleeSwingDelay == 0.0F;
    // A zoomed or prone gunner gets the plain kick and the full roll. Otherwise the kick is
    // multiplied by 1.75, or by 2.75 when moving crouched, and the roll is halved.
    if ((playerZoomed() || prone) && gun) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        kickRollAmt = 0.5F * kickRoll;
        const bool crouchMoving = motor != nullptr && motor->crouched && (horizontal != 0.0F || vertical != 0.0F);
        const float f = crouchMoving ? 2.75F : 1.75F;
        kickUpAmt = f * kickUp;
        kickSideAmt = f * kickSide;
    }
    platform::Random& random = world().random();
    // The sideways kick goes either way, while the upward one stays between 1.5 and 2 times its
    // amount: an amount of 2 gives 3 to 4 degrees.
    const float ks = random.rangeClosed(-2.0F * kickSideAmt, 2.0F * kickSideAmt);
    const float ku = random.rangeClosed(1.5F * kickUpAmt, 2.0F * kickUpAmt);
    if (Transform* cam = mainCamTransform.get()) {
        const Vec3 angles = cam->localEulerAngles() - Vec3{ku, ks, 0.0F};
        kickRotation = platform::fromEuler(angles);
        kit::kickViewToward(*cam, CameraControlComponent.get(), kickRotation, 0.1F);
    }
    kit::MouseLook* look = MouseLookComponent.get();
    // View climb moves the player's aim itself through MouseLook, unlike the camera kick above.
    // Dead-zone aiming leaves it out.
    if (!useViewClimb || look == nullptr || look->dzAiming) {
        return;
    }
    float v = 0.0F;
    if (useRecoilIncrease) {
        v = bulletsJustFired > shotsBeforeRecoil && !prone
                ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2F / viewKickIncrease)
                : (prone ? 0.5F : 1.2F);
    }
    if (viewClimbUp > 0.0F) {
        // With ku at 4 and viewClimbUp at 1 the climb is 0.5. Under growing recoil it is
        // multiplied by v / 6, so the base v of 1.2 turns it into 0.1.
        const float up = 0.125F * ku * viewClimbUp;
        look->recoilY += useRecoilIncrease ? (v / 6.0F) * up : up;
    }
    if (viewClimbSide > 0.0F || viewClimbRight > 0.0F) {
        // viewClimbRight is a steady drift to one side, and the share from ks sways either way
        // with this shot's random kick.
        const float side = viewClimbRight + 0.25F * ks * viewClimbSide;
        look->recoilX += useRecoilIncrease ? 0.5F * v * side : side;
    }
}

platform::Routine WeaponBehavior::SpawnShell() {
    if (shellEjectDelay > 0.0F) {
        co_await platform::seconds(shellEjectDelay);
    }
    // Asked after the delay, so the shell suits the view at the moment it appears.
    const bool third = thirdPerson();
    const kit::WeaponMount* mount = WeaponPivotComponent.get();
    shellEjectPos = shellEjectPosition;
    // Zoomed in first person the weapon sits elsewhere on the screen, so the shell leaves from its
    // own zoom position, if there is one and the mount is not zooming in its dead zone.
    if (!third && shellEjectPositionZoom && playerZoomed() && (mount == nullptr || !mount->deadzoneZooming)) {
        shellEjectPos = shellEjectPositionZoom;
    }
    const Transform* at = shellEjectPos.get();
    kit::ObjectPool* pool = kit::ObjectPool::find(world());
    if (at == nullptr || pool == nullptr) {
        co_return;
    }
    GameObject* spawned = pool->spawn(shellRBPoolIndex, at->position(), at->rotation());
    shell = spawned;
    if (spawned == nullptr) {
        co_return;
    }
    platform::Rigidbody* body = spawned->get<platform::Rigidbody>();
    if (kit::ShellCasing* casing = spawned->get<kit::ShellCasing>()) {
        casing->playerObj = playerObj;
        const kit::MouseLook* look = MouseLookComponent.get();
        casing->dzAiming = look != nullptr && look->dzAiming;
        if (const kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
            casing->playerRigidbody = motor->rigidbody();
        }
        casing->weapon = static_cast<kit::WeaponLink*>(this);
        casing->shellRigidbody = body;
        casing->player = FPSPlayerComponent;
        casing->weaponObj = &gameObject();
        casing->poolSlot = shellRBPoolIndex;
    }
    if (const Transform* eject = shellEjectPosition.get()) {
        // Joined to the eject point's parent before the scale is set, since setLocalScale counts
        // from the parent.
        spawned->transform().setParent(eject->parent(), true);
    }
    Vec3 scale = shellScale;
    if (third) {
        scale *= shellScale.x > 3.0F ? 0.75F : 2.0F;
    }
    spawned->transform().setLocalScale(scale);
    platform::Random& random = world().random();
    const float r1 = random.rangeClosed(0.0F, 1.0F);
    const float r2 = random.rangeClosed(0.0F, 1.0F);
    const float r3 = random.rangeClosed(0.0F, 1.0F);
    // Random shares vary the path of each shell: 0.7 to 1.1 of the side speed, 0.6 to 1.1 of the
    // upward one and 0.4 to 0.6 of the forward one.
    shellEjectDirection =
        Vec3{shellSide * (0.7F + 0.4F * r1), shellUp * (0.6F + 0.5F * r2), shellForward * (0.4F + 0.2F * r3)};
    if (body != nullptr) {
        Vec3 impulse = transform().transformDirection(shellEjectDirection) * shellForce;
        if (third && shellScale.x <= 3.0F) {
            impulse *= 1.5F;
        }
        body->addForce(impulse, platform::ForceMode::impulse);
    }
    if (kit::ShellCasing* casing = spawned->get<kit::ShellCasing>()) {
        casing->rotateUp = shellRotateUp;
        casing->rotateSide = shellRotateSide;
        casing->lifetime = shellDuration;
        // Comes last, once the spin, the lifetime and the links set above are in place for it to
        // use.
        casing->initialize();
    }
}

void WeaponBehavior::MuzzFlash() {
    Transform* flash = muzzleFlash.get();
    if (flash == nullptr) {
        return;
    }
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const bool underwater = motor != nullptr && motor->holdingBreath;
    platform::Light* light = muzzleLightComponent.get();
    // Under water the flash takes the inventory's water colour and the light stays off.
    if (!underwater && light != nullptr) {
        light->setEnabled(true);
        light->setIntensity(8.0F);
    }
    if (underwater) {
        const kit::WeaponInventory* inv = PlayerWeaponsComponent.get();
        const platform::Color water = inv != nullptr ? inv->waterMuzzleFlashColor : platform::Color::white();
        muzzleFlashColor = platform::Color{water.r, water.g, water.b, 0.0F};
    } else {
        muzzleFlashColor = platform::Color{1.0F, 1.0F, 1.0F, 0.0F};
    }
    muzzleFlashColor.a = world().random().rangeClosed(0.4F, 0.5F);
    platform::MeshRenderer* renderer = muzzleRendererComponent.get();
    if (renderer != nullptr) {
        renderer->material().setColor("_TintColor", muzzleFlashColor);
    }
    const float angle = world().random().rangeClosed(0.0F, 360.0F);
    // A random turn about the forward axis keeps successive flashes from looking alike. The closed
    // range can return 360 itself, which is the same as 0.
    flash->setLocalRotation(platform::angleAxis(angle >= 360.0F ? 0.0F : angle, platform::kWorldForward));
    if (renderer != nullptr) {
        renderer->setEnabled(true);
    }
}

void WeaponBehavior::flashFade(float dt, float now) {
    const bool third = thirdPerson();
    if (muzzleFlash) {
        if (platform::MeshRenderer* renderer = muzzleRendererComponent.get()) {
            if (third) {
                renderer->setEnabled(false);
            } else if (renderer->enabled()) {
                if (muzzleFlashColor.a > 0.0F) {
                    // The alpha set by MuzzFlash is lowered by time and held at 0, at which point
                    // the renderer goes off. The colour is written back only while something is
                    // left to fade.
                    muzzleFlashColor.a = std::max(muzzleFlashColor.a - muzzleFlashReduction * dt, 0.0F);
                    renderer->material().setColor("_TintColor", muzzleFlashColor);
                }
                if (muzzleFlashColor.a <= 0.0F) {
                    renderer->setEnabled(false);
                }
            }
        }
    }
    if (platform::Light* light = muzzleLightComponent.get(); light != nullptr && muzzleLightObj && !third) {
        if (light->enabled()) {
            if (light->getIntensity() > 0.0F) {
                // The light holds its full strength for muzzleLightDelay after the shot and then
                // falls. From 8, with a reduction of 100 a second, it is out 0.08 s later.
                if (now - shootStartTime > muzzleLightDelay) {
                    light->setIntensity(light->getIntensity() - muzzleLightReduction * dt);
                }
            }
            if (light->getIntensity() <= 0.0F) {
                light->setEnabled(false);
            }
        }
    }
}

// ---- presentation -----------------------------------------------------------------------------

void WeaponBehavior::aimRay() {
    const Transform* cam = mainCamTransform.get();
    const Transform* parent = transform().parent();
    if (cam == nullptr) {
        return;
    }
    // The parent's forward is used, so the swing that weaponAngles gives to the weapon's own
    // transform does not bend the aim.
    const Vec3 fwd = parent != nullptr ? parent->forward() : transform().forward();
    weaponRay = platform::Ray{cam->position(), fwd};
    weaponLookDirection = platform::normalizeSafe(weaponRay.point(20.0F) - cam->position());
}

void WeaponBehavior::thirdPersonScale() {
    GameObject* model = weaponMesh.get();
    const bool third = thirdPerson();
    const bool animated = model != nullptr && model->get<Animation>() != nullptr;
    // Compares with the state last applied, so the scale is written only when the view changes.
    // The model is shrunk to almost nothing and stays active, and only models with an Animation
    // are treated this way.
    if (third && !thirdpersonState) {
        if (animated) {
            model->transform().setLocalScale(Vec3{0.001F});
        }
        thirdpersonState = true;
    } else if (!third && thirdpersonState) {
        if (animated) {
            model->transform().setLocalScale(initialWeaponMeshScale);
        }
        thirdpersonState = false;
    }
}

void WeaponBehavior::shading() {
    const platform::Clock& clock = world().clock();
    const float now = clock.time();
    const Transform* cam = mainCamTransform.get();
    const Transform* sun = sunLightObj.get();
    if (shadeWeapon) {
        // The line to the sun is tested once per updateInterval, and shaded keeps its last answer
        // in between. With manualShadingMode it is left to whoever sets it.
        if (sun != nullptr && cam != nullptr && now > lastUpdate + updateInterval) {
            litPos = cam->position() - 0.25F * cam->up();
            if (!manualShadingMode) {
                const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
                shaded = physics != nullptr &&
                         physics->linecast(litPos, sun->position(), bulletMask, platform::QueryTriggers::ignore);
            }
            lastUpdate = now;
        }
    } else {
        shaded = false;
    }
    const platform::Color target = shadeWeapon && shaded ? shadeColor : platform::Color::white();
    // The darkening stops once the red channel is down to that of shadeColor, as the blend would
    // otherwise creep on without end.
    if (shadeWeapon && shaded && !(smoothedColor.r > shadeColor.r)) {
        return;
    }
    // mTintApplied lets the first pass through even when the colours already match, so the
    // materials are written at least once.
    if (smoothedColor == target && mTintApplied) {
        return;
    }
    const float t = std::clamp(5.0F * clock.smoothDeltaTime(), 0.0F, 1.0F);
    smoothedColor =
        platform::Color{platform::lerp(smoothedColor.r, target.r, t), platform::lerp(smoothedColor.g, target.g, t),
                        platform::lerp(smoothedColor.b, target.b, t), platform::lerp(smoothedColor.a, target.a, t)};
    for (std::size_t i = 0; i < materialList.size(); ++i) {
        platform::MeshRenderer* r = materialList[i].renderer.get();
        const auto index = static_cast<std::size_t>(materialList[i].index);
        // A renderer may have lost materials since set-up; the index is tested so that a stale
        // entry is passed over.
        if (r == nullptr || index >= r->materialList().size()) {
            continue;
        }
        // The tint multiplies the material's own colour, so a coloured model keeps its colours.
        const platform::Color base = i < mMaterialBase.size() ? mMaterialBase[i] : platform::Color::white();
        r->materialList()[index].setColor("_Color", platform::Color{base.r * smoothedColor.r, base.g * smoothedColor.g,
                                                                    base.b * smoothedColor.b, base.a});
    }
    mTintApplied = true;
}

void WeaponBehavior::shotOriginStep() {
    // An explicit shotOrigin wins. Otherwise the point is taken shotOriginDist behind the flash,
    // before the flash's own angles are set back to 0, since that could change its forward
    // direction.
    if (const Transform* o = shotOrigin.get()) {
        origin = o->position();
    } else if (Transform* flash = muzzleFlash.get()) {
        origin = flash->position() - shotOriginDist * flash->forward();
        flash->setLocalEulerAngles(Vec3{0.0F});
    }
}

void WeaponBehavior::ammoReadout() {
    // The second pistol writes nothing, so the numbers on screen stay those of its partner.
    if (secondpistol) {
        return;
    }
    const auto write = [this](kit::AmmoReadout* r) {
        if (r == nullptr) {
            return;
        }
        r->shownMagazine = bulletsLeft;
        r->shownReserve = ammo;
        if (meleeSwingDelay == 0.0F && !unarmed) {
            r->horizontalOffset = r->configuredHorizontalOffset;
            r->verticalOffset = r->configuredVerticalOffset;
            // Without a magazine only the reserve means anything, so the magazine figure is turned
            // off.
            r->showMagazine = doReload;
        } else {
            r->horizontalOffset = 5.0F;
            r->verticalOffset = 5.0F;
        }
    };
    write(AmmoText1.get());
    if (AmmoText2.size() > 1) {
        write(AmmoText2[1].get());
    }
}

// Eases each angle towards its target by the shorter way round, in about 0.14 s. The speeds in
// gunAngleVel carry over between frames and have to be kept for the motion to stay smooth.
void WeaponBehavior::weaponAngles() {
    const float dt = world().clock().smoothDeltaTime();
    gunAngles.x =
        platform::smoothDampAngle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, 0.14F, platform::kInfinity, dt);
    gunAngles.y =
        platform::smoothDampAngle(gunAngles.y, gunAnglesTarget.y, gunAngleVel.y, 0.14F, platform::kInfinity, dt);
    gunAngles.z =
        platform::smoothDampAngle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, 0.14F, platform::kInfinity, dt);
    transform().setLocalEulerAngles(gunAngles);
}

void WeaponBehavior::flashlight() {
    platform::Light* s = spot.get();
    if (s != nullptr) {
        if (const Transform* base = lightBaseObj.get()) {
            // Follows the base in each frame, also while the lamp is off, so it points the right
            // way when it is switched on.
            platform::Quat rot = base->rotation();
            if (flipLightFacing) {
                rot = rot * platform::angleAxis(180.0F, platform::kWorldUp);
            }
            s->transform().setRotation(rot);
        }
    }
    const kit::InputMapper* input = InputComponent.get();
    if (input == nullptr || !(input->flashlightPress || (useZoomSwitch && input->zoomPress))) {
        return;
    }
    playOther(noammoSnd);
    // One flag drives cone, spot and point light together, and InitializeWeapon reads it to bring
    // them back at the next draw.
    lightOn = !lightOn;
    if (platform::MeshRenderer* cone = lightConeMesh.get()) {
        cone->setEnabled(lightOn);
    }
    if (s != nullptr) {
        s->setEnabled(lightOn);
    }
    if (platform::Light* p = point.get()) {
        p->setEnabled(lightOn);
    }
}

void WeaponBehavior::lateUpdate() {
    const platform::Clock& clock = world().clock();
    // A stopped clock leaves the model in its last rolled pose.
    if (!doWeaponRoll || clock.timeScale() <= 0.0F || clock.deltaTime() <= 0.0F) {
        return;
    }
    modelRoll();
}

void WeaponBehavior::modelRoll() {
    GameObject* model = weaponMesh.get();
    if (model == nullptr) {
        return;
    }
    const platform::Clock& clock = world().clock();
    const float sdt = clock.smoothDeltaTime();
    const float now = clock.time();
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::AimZoom* aim = IronsightsComponent.get();
    const bool zoomed = playerZoomed();
    const bool melee = meleeSwingDelay != 0.0F;
    // Running takes the sprint bob. The zoom bob needs a zoomed gun that is not reloading, and
    // everything else gets the walking one.
    if (motor != nullptr && motor->canRun) {
        rollBobAmt = sprintRollBob;
    } else if (!zoomed || reloading() || melee) {
        rollBobAmt = walkRollBob;
    } else {
        rollBobAmt = zoomRollBob;
    }
    rollSmoothSpeedAmt = zoomed && melee ? 0.2F : rollSmoothSpeed;
    const bool backstab = playerCanBackstab();
    // Within the interval after a shot or blow the extra roll is 0, so a block or backstab tilt
    // does not hold during the strike.
    if (now - shootStartTime <= fireRate) {
        weapRollAmt = 0.0F;
    } else if (zoomIsBlock && zoomed) {
        weapRollAmt = backstab ? backstabRoll : blockRoll;
    } else {
        weapRollAmt = backstab ? backstabRoll : 0.0F;
    }
    const float strafe = motor != nullptr ? axisValue(motor->inputX) : 0.0F;
    strafeSmoothed = platform::lerp(strafeSmoothed, strafe, 7.0F * sdt);
    Transform& mt = model->transform();
    // The roll still to go back to the neutral angle: rollRot turns the model on by itself every
    // frame, so this pull must point home. Measured the other way round (neutral to current) it
    // pushes the roll further off each frame, and from a float's rounding the model turns over
    // within seconds.
    rollNeutralAngle = platform::deltaAngle(mt.localEulerAngles().z, initialRollAngle + weapRollAmt);
    // Each frame's roll is laid over the model's unrolled pose, not heaped on the last frame's:
    // heaped up, a steady sway (a strafe) leaned the model on until the pull's share of the lean
    // matched the sway's, some 60 degrees; laid over the pose, it leans by about the sway's turn.
    if (mRolled && mt.localRotation() == mRolledRotation && mt.localPosition() == mRolledPosition) {
        // Undone only when the model still stands exactly where the last roll left it. If
        // something else, such as an animation, has posed it since, that new pose is taken as the
        // base.
        mt.setLocalPosition(mUnrolledPosition);
        mt.setLocalRotation(mUnrolledRotation);
    }
    // Cleared before the return for a missing pivot further down, so an old stored pose is not put
    // back in a later frame.
    mRolled = false;
    // Scales the per-frame amounts to a rate of 60 frames a second: 1 at 60 and 2 at 30.
    const float d = 60.0F * sdt;
    const float sway = aim != nullptr ? aim->sideSway : 0.0F;
    const float bob = aim != nullptr ? aim->horizontalBobDamped : 0.0F;
    if (!zoomed || zoomIsBlock) {
        const float target = d * rollNeutralAngle * rollSmoothSpeedAmt + d * sway * rollSwayAmt -
                             d * strafeSmoothed * strafeRoll + d * bob * (-2.5F) * rollBobAmt;
        rollRot = platform::smoothDampAngle(rollRot, target, rollVel, sdt, platform::kInfinity, sdt);
    } else {
        // A zoomed gun keeps only the pull to the neutral roll, without sway, strafe or bob, and
        // its model drifts back to the resting position at 0.05 units a second.
        const float target = d * rollNeutralAngle * rollSmoothSpeedAmt;
        rollRot = platform::smoothDampAngle(rollRot, target, rollVel, sdt, platform::kInfinity, sdt);
        mt.setLocalPosition(platform::moveTowards(mt.localPosition(), weaponMeshInitalPos, 0.05F * sdt));
    }
    const Transform* pivot = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
    if (pivot == nullptr) {
        return;
    }
    // The pose is stored on both sides of the turn: the unrolled one to go back to in the next
    // frame, and the rolled one to tell whether anything else has moved the model.
    mUnrolledPosition = mt.localPosition();
    mUnrolledRotation = mt.localRotation();
    mt.rotateAround(pivot->position(), pivot->forward(), rollRot);
    mRolledPosition = mt.localPosition();
    mRolledRotation = mt.localRotation();
    mRolled = true;
}

// ---- reflection -------------------------------------------------------------------------------

std::string WeaponBehavior::validate() const {
    // Zero passes for all of these: a weapon may have no magazine and no waiting times.
    if (bulletsPerClip < 0 || fireRate < 0.0F || reloadTime < 0.0F || readyTime < 0.0F || range < 0.0F) {
        return "bulletsPerClip, fireRate, reloadTime, readyTime, range: expected 0 or more";
    }
    if (projectileCount < 1) {
        return fmt::format("projectileCount: expected at least 1, got {}", projectileCount);
    }
    if (maxHoldTime < 0.0F || burstShots < 0) {
        return "maxHoldTime, burstShots: expected 0 or more";
    }
    return {};
}

} // namespace game
