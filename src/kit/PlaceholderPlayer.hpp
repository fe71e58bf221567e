#pragma once
// A working stand-in for the game's player hub, so the kit runs on its own (the range scene, the
// kit's tests): hit points with a health read-out and a red flash when hurt, hunger and thirst
// that grow with time and starve the player when full, the zoom state the AimZoom follows, the
// in-game menu toggle, and a restart of the scene after death. Lives on the player object.

#include "kit/AimZoom.hpp"
#include "kit/PlayerLink.hpp"

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
} // namespace platform

namespace kit {

class HealthReadout;
class HungerReadout;
class InGameMenu;
class InputMapper;
class PainOverlay;
class PlayerMotor;
class ThirstReadout;

class PlaceholderPlayer final : public PlayerLink {
public:
    float hitPoints = 100.0F;
    float maximumHitPoints = 200.0F;
    bool invulnerable = false;
    /// Hunger and thirst grow by a point every interval; at their maximum the player loses
    /// `starveDmgAmt` (a negative heal) every `starveInterval`.
    bool usePlayerHunger = true;
    bool usePlayerThirst = true;
    float hungerPoints = 0.0F;
    float thirstPoints = 0.0F;
    float maxHungerPoints = 100.0F;
    float maxThirstPoints = 100.0F;
    float hungerInterval = 7.0F;
    float thirstInterval = 7.0F;
    float starveInterval = 3.0F;
    float starveDmgAmt = -5.0F;
    /// Templates of the read-outs, the fade and the pain flash, made at start.
    platform::TemplateRef healthGuiObj;
    platform::TemplateRef hungerGuiObj;
    platform::TemplateRef thirstGuiObj;
    platform::TemplateRef levelLoadFadeObj;
    platform::TemplateRef painOverlayObj;
    /// Seconds from death to the scene loading again.
    float deathRestartDelay = 3.0F;
    /// The zoom button's tap-versus-hold threshold in force (from the AimZoom's zoom mode).
    float zoomDelay = 0.4F;
    bool menuDisplayed = false;
    bool restarting = false;
    float hitTime = -10.0F;

    void start() override;
    void update() override;

    void ApplyDamage(float damage, platform::GameObject* attacker, bool isMelee) override;
    void HealPlayer(float amount, bool isHungryThirsty) override;
    void UpdateHunger(float amount) override;
    void UpdateThirst(float amount) override;
    void RestartMap() override;
    void UpdateHitTime() override;
    void setCurrentWeapon(platform::Handle<WeaponLink> weapon) override;

    /// The weapon the inventory last put in hand, or null.
    WeaponLink* currentWeapon() const;
    bool alive() const { return hitPoints >= 1.0F; }
    /// The read-outs made at start (null without their templates).
    HealthReadout* healthReadout() const;
    HungerReadout* hungerReadout() const;
    ThirstReadout* thirstReadout() const;

    static void reflect(platform::TypeBuilder<PlaceholderPlayer>& t);
    std::string validate() const;

private:
    void refreshHealth();
    void refreshHunger();
    void refreshThirst();
    void toggleMenu();
    void stepZoom();
    void stepVitals();
    void fadeToBlack();
    void stopMotor();
    void die();
    platform::Routine restartAfterDeath();

    /// The weapon in hand (checked: the weapon object may be destroyed).
    platform::Handle<WeaponLink> mWeapon;
    platform::Handle<InputMapper> mInput;
    platform::Handle<AimZoom> mAimZoom;
    platform::Handle<PlayerMotor> mMotor;
    platform::Handle<InGameMenu> mMenu;
    platform::Handle<HealthReadout> mHealth;
    platform::Handle<HungerReadout> mHunger;
    platform::Handle<ThirstReadout> mThirst;
    platform::Handle<PainOverlay> mPain;
    ZoomLatch mZoom;
    float mMenuTime = 1.0F;
    float mLastHungerTime = 0.0F;
    float mLastThirstTime = 0.0F;
    float mLastStarveTime = 0.0F;
    float mLastDehydrateTime = 0.0F;
};

} // namespace kit
