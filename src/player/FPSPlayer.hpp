#pragma once
// The player's hub: health, hunger and thirst, damage with shield blocking and the reactions to
// Vorna's bat, spray and taser, death and restart, bullet time, the reticle and hit marker, and the
// per-frame control (menu and pause, punches, the pee stream, zoom, the use action and the commands
// given to friendly NPCs). It lives on the player object next to the kit's PlayerMotor,
// InputMapper, AimZoom and OriginShifter and four audio sources; everything else reaches it
// through the main camera's PlayerCameraRig.
//
// Dead means `hitPoints` < 1, everywhere. Death is one-way within a scene: every damage, heal,
// hunger and thirst operation returns at once for a dead player, and `Die` runs once.

#include "kit/PlayerLink.hpp"

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class AudioSource;
class Collider;
class GameObject;
class ScreenImage;
class ScreenText;
class Transform;
class TypeRegistry;
} // namespace platform

namespace kit {
class AimZoom;
class FactionRoster;
class HealthReadout;
class HungerReadout;
class ImpactEffects;
class InGameMenu;
class InputMapper;
class MouseLook;
class NpcLink;
class OriginShifter;
class PainOverlay;
class PlayerCameraRig;
class PlayerMotor;
class ThirstReadout;
class WeaponInventory;
class WeaponLink;
class WeaponMount;
} // namespace kit

namespace game {

/// The last hit of one of the player's rays, kept across frames (the struck collider may die).
struct PlayerRayHit {
    platform::Handle<platform::Collider> collider;
    platform::Vec3 point{0.0F};
    platform::Vec3 normal{0.0F};
    float distance = 0.0F;
};

class FPSPlayer final : public kit::PlayerLink {
public:
    /// After the PlayerMotor (-100) and the weapons (-50) in every pass: the hub reads the motor's
    /// flags (hideWeapon among them) and the weapon's state in the frame they are set.
    static constexpr int kExecutionOrder = 0;

    // ---- the kit components, found at start ---------------------------------------------------
    platform::Handle<kit::AimZoom> IronsightsComponent;
    platform::Handle<kit::InputMapper> InputComponent;
    platform::Handle<kit::PlayerMotor> FPSWalkerComponent;
    platform::Handle<kit::WeaponInventory> PlayerWeaponsComponent;
    platform::Handle<kit::OriginShifter> WorldRecenterComponent;
    /// The weapon in hand, set by the WeaponInventory on selection.
    platform::Handle<kit::WeaponLink> WeaponBehaviorComponent;
    platform::Handle<kit::MouseLook> MouseLookComponent;
    platform::Handle<kit::ImpactEffects> WeaponEffectsComponent;
    platform::Handle<kit::WeaponMount> WeaponPivotComponent;
    platform::Handle<kit::PlayerCameraRig> CameraControlComponent;
    platform::Handle<kit::FactionRoster> NPCRegistryComponent;
    /// The object named "NPC Manager", holder of the FactionRoster.
    platform::Handle<platform::GameObject> NPCMgrObj;
    /// The NPC under the reticle.
    platform::Handle<kit::NpcLink> AIComponent;
    std::vector<platform::Handle<platform::GameObject>> children;
    platform::Handle<platform::GameObject> weaponCameraObj;
    /// The rig's weapon object (holder of the weapons).
    platform::Handle<platform::GameObject> weaponObj;

    // ---- head-up display ------------------------------------------------------------------------
    /// Carries a ScreenFader; one instance is made for each fade.
    platform::TemplateRef levelLoadFadeObj;
    platform::TemplateRef healthGuiObj;
    platform::Handle<platform::GameObject> healthGuiObjInstance;
    /// The ammunition read-out, made by the weapon code.
    platform::TemplateRef ammoGuiObj;
    platform::TemplateRef hungerGuiObj;
    platform::Handle<platform::GameObject> hungerGuiObjInstance;
    platform::TemplateRef thirstGuiObj;
    platform::Handle<platform::GameObject> thirstGuiObjInstance;
    platform::TemplateRef helpGuiObj;
    platform::Handle<platform::GameObject> helpGuiObjInstance;
    platform::TemplateRef CrosshairGuiObj;
    platform::Handle<platform::GameObject> CrosshairGuiObjInstance;
    platform::Handle<platform::ScreenImage> CrosshairGuiTexture;
    platform::TemplateRef hitmarkerGuiObj;
    platform::Handle<platform::GameObject> hitmarkerGuiObjInstance;
    platform::Handle<platform::ScreenImage> hitmarkerGuiTexture;
    /// The red flash round the view when the player is hurt (its PainOverlay), made at start.
    platform::TemplateRef painOverlayObj;
    platform::Handle<kit::PainOverlay> painOverlay;
    /// The main health number, and every health number of the read-out (entry 1 mirrors it).
    platform::Handle<kit::HealthReadout> HealthText;
    std::vector<platform::Handle<kit::HealthReadout>> HealthText2;
    /// The text whose colour shows the health state.
    platform::Handle<platform::ScreenText> healthGuiText;
    platform::Handle<kit::HungerReadout> HungerText;
    std::vector<platform::Handle<kit::HungerReadout>> HungerText2;
    platform::Handle<platform::ScreenText> HungerScreenText;
    platform::Handle<kit::ThirstReadout> ThirstText;
    std::vector<platform::Handle<kit::ThirstReadout>> ThirstText2;
    platform::Handle<platform::ScreenText> ThirstScreenText;
    float crosshairWidth = 0.0F;
    /// The reticle rectangle in pixels.
    platform::Rect crossRect{0.0F, 0.0F, 0.0F, 0.0F};
    /// Reticle size as a fraction of the screen width.
    float crosshairSize = 0.035F;
    /// Screen width at the last reticle layout.
    float oldWidth = 0.0F;
    /// Time of the last confirmed hit on a target.
    float hitTime = -10.0F;
    /// Health dropped to 25 or less and has not yet risen above 75.
    bool lowlife = false;
    /// The hit marker for the current hit has been shown.
    bool hitMarkerState = false;
    platform::Handle<platform::Transform> mainCamTransform;
    /// Detach the player from its template's root at start.
    bool removeTemplateRoot = true;

    // ---- vitals ---------------------------------------------------------------------------------
    float hitPoints = 100.0F;
    /// Healing cap.
    float maximumHitPoints = 200.0F;
    bool showHealth = true;
    bool showAmmo = true;
    /// Keep a negative health value instead of clamping it to 0.
    bool showHpUnderZero = true;
    /// Damage does not lower health (set once a level has ended).
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0F;
    /// Seconds after the last damage before regeneration starts.
    float healthRegenDelay = 7.0F;
    /// Health regained per second.
    float healthRegenRate = 25.0F;
    float timeLastDamaged = 0.0F;
    bool usePlayerHunger = false;
    /// Hunger at which starving starts.
    float maxHungerPoints = 100.0F;
    /// Seconds per hunger point.
    float hungerInterval = 7.0F;
    float hungerPoints = 0.0F;
    float lastHungerTime = 0.0F;
    float lastStarveTime = 0.0F;
    float starveInterval = 3.0F;
    /// Health change per starvation step.
    float starveDmgAmt = -5.0F;
    bool usePlayerThirst = false;
    float maxThirstPoints = 100.0F;
    float thirstInterval = 7.0F;
    float thirstPoints = 0.0F;
    float lastThirstTime = 0.0F;
    float lastThirstDmgTime = 0.0F;
    float thirstDmgInterval = 3.0F;
    float thirstDmgAmt = -5.0F;
    /// The bullet-time input and the time-scale steering are active.
    bool allowBulletTime = true;
    bool showHelpText = true;
    /// Earliest time of the next pain sound.
    float gotHitTimer = -1.0F;
    platform::Color PainColor{0.221F, 0.0F, 0.0F, 0.44F};
    platform::AssetRef painTexture;
    /// Divisor scale of the camera kick a hit gives.
    float painScreenKickAmt = 0.016F;
    /// Time scale during bullet time.
    float bulletTimeSpeed = 0.35F;
    /// Movement speed multiplier during bullet time.
    float sloMoMoveSpeed = 2.0F;
    float pausedTime = 0.0F;
    bool bulletTimeActive = false;
    float backstabBtTime = 0.0F;
    bool backstabBtState = false;
    /// The physics step of a normal-speed run, noted at the first player start of the program.
    float initialFixedTime = 0.02F;

    // ---- use, zoom and reticle --------------------------------------------------------------------
    float usePressTime = 0.0F;
    float useReleaseTime = -8.0F;
    bool useState = false;
    bool pressButtonUpState = false;
    /// The collider under the reticle when use was pressed.
    platform::Handle<platform::Collider> objToPickup;
    /// Zoom released and its stop time recorded.
    bool zoomBtnState = true;
    float zoomStopTime = 0.0F;
    // `zoomed` (aiming down the sights or raising the shield) is the link's own field.
    float zoomStart = -2.0F;
    bool zoomStartState = false;
    bool zoomEndState = false;
    float zoomEnd = 0.0F;
    /// Tap-versus-hold threshold of the zoom button.
    float zoomDelay = 0.4F;
    /// Dead-zone aiming: the reticle follows the weapon.
    bool dzAiming = false;
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;
    /// The reticle shows the pick-up texture.
    bool crosshairTextureState = false;
    /// Show the swap texture when a pick-up would replace a weapon.
    bool useSwapReticle = true;
    platform::AssetRef aimingReticle;
    platform::AssetRef hitmarkerReticle;
    platform::AssetRef pickupReticle;
    platform::AssetRef swapReticle;
    platform::AssetRef noPickupReticle;
    /// The pick-up texture chosen now.
    platform::AssetRef pickupTex;
    platform::Color pickupReticleColor = platform::Color::white();
    platform::Color reticleColor = platform::Color::white();
    platform::Color hitmarkerColor = platform::Color::white();
    /// Layers the use and reticle rays hit.
    platform::LayerMask rayMask = platform::LayerMask::all();
    /// Use reach in metres.
    float reachDistance = 2.1F;
    /// The last use-ray and command-ray hits.
    PlayerRayHit hit;
    PlayerRayHit hit2;
    /// The reticle's position in pixels and in fractions of the screen.
    platform::Vec2 camCrosshairPos{0.0F};
    platform::Vec2 crosshairPos{0.0F};
    /// Place the reticle where the weapon points.
    bool raycastCrosshair = false;
    /// Use was released since the last use action.
    bool pickUpBtnState = true;
    /// A map restart is under way.
    bool restarting = false;

    // ---- sounds -----------------------------------------------------------------------------------
    platform::AssetRef painLittle;
    platform::AssetRef painBig;
    platform::AssetRef painDrown;
    platform::AssetRef gasp;
    platform::AssetRef catchBreath;
    platform::AssetRef die;
    platform::AssetRef dieDrown;
    platform::AssetRef jumpfx;
    platform::AssetRef enterBulletTimeFx;
    platform::AssetRef exitBulletTimeFx;
    platform::AssetRef hitMarker;
    /// Effect placed in front of the camera on a block.
    platform::Handle<platform::GameObject> blockParticles;
    float blockParticlesPos = 0.0F;
    /// The player object's four audio sources, in the object's order.
    std::vector<platform::Handle<platform::AudioSource>> aSources;
    platform::Handle<platform::AudioSource> otherfx;
    platform::Handle<platform::AudioSource> otherfx2;
    platform::Handle<platform::AudioSource> otherfx3;
    platform::Handle<platform::AudioSource> hitmarkfx;
    bool bullettimefxstate = false;
    /// The last hit was blocked.
    bool blockState = false;
    /// Facing of the last attacker (dot product with the player's forward direction).
    float blockAngle = 0.0F;
    /// The NPC under the reticle can be stabbed from behind.
    bool canBackstab = false;
    float moveCommandedTime = 0.0F;

    // ---- menu, pause and the level's objects ----------------------------------------------------
    bool menuDisplayed = false;
    /// Time scales saved by the menu and by pause.
    float menuTime = 0.0F;
    float pauseTime = 0.0F;
    bool paused = false;
    platform::Handle<kit::InGameMenu> MainMenuComponent;
    platform::Handle<platform::GameObject> pausemenu;
    /// The end panel shown after death.
    platform::Handle<platform::GameObject> lose;
    platform::Handle<platform::GameObject> GoldText;
    platform::Handle<platform::GameObject> Soldier;
    /// Score pop-ups re-enabled by kill and break rewards.
    platform::Handle<platform::GameObject> Score;
    platform::Handle<platform::GameObject> ScoreVorna;
    /// The health bar: its first child's fill shows health / 100.
    platform::Handle<platform::GameObject> lifeplayerbar;
    platform::Handle<platform::GameObject> bulletON;
    platform::Handle<platform::GameObject> bulletOFF;
    platform::Handle<platform::GameObject> iconminigun;
    platform::Handle<platform::GameObject> rpgicon;
    /// Survival read-out of the Vornas in play.
    platform::Handle<platform::GameObject> vornas;
    platform::Handle<platform::GameObject> Vorna0;
    platform::Handle<platform::GameObject> Vorna1;
    platform::Handle<platform::GameObject> Vorna2;
    platform::Handle<platform::GameObject> Vorna3;
    platform::Handle<platform::GameObject> Vorna4;
    /// The on-screen reload button.
    platform::Handle<platform::GameObject> reloadbut;
    /// The pee stream effects.
    platform::Handle<platform::GameObject> peeobj;
    platform::Handle<platform::GameObject> peedown;
    /// Pee meter, 0 to 1.
    float peenumber = 1.0F;
    platform::Handle<platform::GameObject> peebar;
    float timeLastPee = 0.0F;
    bool soccerinit = false;
    /// Set by Vorna's attack before it hits: a bat hit or a spray hit.
    bool vornabat = false;
    bool vornaspray = false;
    /// The player stands in a brawl zone.
    bool brawlactive = false;
    /// The player has been hit by a taser shot.
    bool hittaser = false;
    /// The player reels from a hit and cannot act.
    bool gethitbool = false;
    /// The pee meter refills.
    bool peecola = false;
    /// Holder of the level controller.
    platform::Handle<platform::GameObject> dinocount;
    /// The player has entered the level exit.
    bool exitbool = false;

    // ---- engine hooks -----------------------------------------------------------------------------
    void start() override;
    void update() override;
    void lateUpdate() override;

    // ---- operations -------------------------------------------------------------------------------
    /// A blow of `damage` points (the player loses half of it), possibly blocked by a raised
    /// shield when an attacker is given.
    void ApplyDamage(float damage, platform::GameObject* attacker, bool isMeleeAttack) override;
    /// A negative amount hurts (as damage without attacker) unless it comes from hunger or thirst.
    void HealPlayer(float healAmt, bool isHungryThirsty) override;
    void UpdateHunger(float hungerAmt) override;
    void UpdateThirst(float thirstAmt) override;
    /// Death: sound, stop, fade, and the lose panel 2 s later. Runs once.
    void Die();
    void RestartMap() override;
    /// Bullet time for `duration` scaled seconds; a request while it is on ends at once.
    platform::Routine ActivateBulletTime(float duration);
    /// Starts ActivateBulletTime as a routine on the player (what other components call).
    void StartBulletTime(float duration);
    void UpdateHitTime() override;
    void UpdateHitmarker();
    /// true: the aiming reticle; false: the chosen pick-up texture.
    void UpdateReticle(bool reticleType);
    void Destroysound();
    void moneysound();
    void setCurrentWeapon(platform::Handle<kit::WeaponLink> weapon) override;

    // ---- routines -------------------------------------------------------------------------------
    platform::Routine delaygethit();
    platform::Routine delayshock();
    platform::Routine Dead();
    platform::Routine Deadanim();
    platform::Routine delayuppercut();

    /// The weapon in hand, or null.
    kit::WeaponLink* weapon() const;
    /// The object of the visible body's animator (its children are the fist and kick hit
    /// objects), or null without a visible body.
    platform::GameObject* bodyAnimatorObject() const;
    /// Sets a trigger of the visible body's animator.
    void setBodyTrigger(const char* name);
    bool alive() const { return hitPoints >= 1.0F; }
    /// `Die` has run in this scene.
    bool died() const { return mDied; }

    static void reflect(platform::TypeBuilder<FPSPlayer>& t);
    std::string validate() const;

private:
    void findComponents();
    void takeAudioSources();
    void makeDisplay();
    void placeVornas();
    void fade(bool toBlack, float seconds);
    void stopMotor();
    void setHealthBarFill(float fill);
    void refreshHealthText();
    void refreshHungerText();
    void refreshThirstText();
    bool weaponBlocks(const kit::WeaponLink* w) const;
    void kickCamera(float damage);
    void painSound();
    void stepMenu();
    void stepHitFreeze();
    void stepPunch();
    void stepPee();
    void stepPause();
    void stepBulletTime();
    void stepZoomDelay();
    void stepPeeRefill();
    void stepVitals();
    void stepZoom();
    void layoutReticle();
    void stepReticleVisibility();
    void stepReticleAlpha();
    void stepUseEdges();
    void stepUseRay();
    void choosePickupTexture(platform::GameObject& usable);
    void placeReticle();

    bool mDied = false;
    bool mBlocking = false;
};

/// Registers FPSPlayer and VisibleBody.
void registerPlayerTypes(platform::TypeRegistry& registry);

} // namespace game
