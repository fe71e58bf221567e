/*
 * Ties the player's health, hunger, thirst, zoom, menu and death together. start() looks up the
 * neighbouring components and creates the screen objects; update() then handles input and the menu
 * before zoom and vitals. Every change of health ends in refreshHealth() and, once alive() turns
 * false, in die(), which fades out and reloads the scene after a delay. Components are held
 * through handles and checked at each use, so the player also works without a menu, motor, weapon
 * or read-outs.
 */
#include "kit/PlaceholderPlayer.hpp"

#include "kit/HealthReadout.hpp"
#include "kit/HungerReadout.hpp"
#include "kit/InGameMenu.hpp"
#include "kit/InputMapper.hpp"
#include "kit/PainOverlay.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/ScreenFader.hpp"
#include "kit/ThirstReadout.hpp"
#include "kit/WeaponLink.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace kit {

namespace {

// Creates the prototype and returns the read-out found on it or its children. The handle is null
// when there is no prototype or it carries no such read-out, and the refresh methods then skip it.
template <typename R>
platform::Handle<R> makeReadout(platform::World& world, const platform::TemplateRef& prototype, float number) {
    platform::GameObject* source = prototype.get();
    if (source == nullptr) {
        return nullptr;
    }
    platform::GameObject& made = world.instantiate(*source);
    R* readout = made.getInChildren<R>(true);
    if (readout != nullptr) {
        readout->shownNumber = number;
    }
    return readout;
}

} // namespace

void PlaceholderPlayer::start() {
    mInput = gameObject().get<InputMapper>();
    mAimZoom = gameObject().get<AimZoom>();
    mMotor = gameObject().get<PlayerMotor>();
    mMenu = world().findObjectOfType<InGameMenu>();
    mHealth = makeReadout<HealthReadout>(world(), healthGuiObj, hitPoints);
    if (usePlayerHunger) {
        mHunger = makeReadout<HungerReadout>(world(), hungerGuiObj, hungerPoints);
    }
    if (usePlayerThirst) {
        mThirst = makeReadout<ThirstReadout>(world(), thirstGuiObj, thirstPoints);
    }
    if (platform::GameObject* pain = painOverlayObj.get()) {
        mPain = world().instantiate(*pain).getInChildren<PainOverlay>(true);
    }
    if (platform::GameObject* fade = levelLoadFadeObj.get()) {
        if (auto* fader = world().instantiate(*fade).getInChildren<ScreenFader>(true)) {
            fader->fade(false, 3.5F);
        }
    }
    const float now = world().clock().time();
    // Counting from now makes the first hunger and thirst points come a full interval after the
    // start, not at once.
    mLastHungerTime = now;
    mLastThirstTime = now;
    refreshHealth();
    refreshHunger();
    refreshThirst();
}

WeaponLink* PlaceholderPlayer::currentWeapon() const {
    return mWeapon.get();
}

HealthReadout* PlaceholderPlayer::healthReadout() const {
    return mHealth.get();
}
HungerReadout* PlaceholderPlayer::hungerReadout() const {
    return mHunger.get();
}
ThirstReadout* PlaceholderPlayer::thirstReadout() const {
    return mThirst.get();
}

void PlaceholderPlayer::update() {
    InputMapper* input = mInput.get();
    if (input != nullptr) {
        // The mapper is refreshed here before anything reads it, so menuPress and the zoomHold
        // used in stepZoom() belong to this update.
        input->refresh();
        if (input->menuPress) {
            toggleMenu();
        }
    }
    // toggleMenu() changes the menu and menuDisplayed together, so a mismatch here means something
    // else disabled the menu.
    if (InGameMenu* menu = mMenu.get(); menuDisplayed && menu != nullptr && !menu->enabled()) {
        menuDisplayed = false; // closed by its own resume button
    }
    stepZoom();
    stepVitals();
}

// Goes by the menu's own enabled state, not menuDisplayed. It is refused during a restart, so the
// time scale RestartMap() set to 1 is not stopped again.
void PlaceholderPlayer::toggleMenu() {
    InGameMenu* menu = mMenu.get();
    if (menu == nullptr || restarting) {
        return;
    }
    platform::Clock& clock = world().clock();
    if (!menu->enabled()) {
        menu->setEnabled(true);
        menuDisplayed = true;
        // Remembers only a running time scale: opened at 0.5, the menu stops time and closing it
        // returns to 0.5. If none was remembered, closing uses 1.
        if (clock.timeScale() > 0.0F) {
            mMenuTime = clock.timeScale();
        }
        clock.setTimeScale(0.0F);
    } else {
        menu->setEnabled(false);
        menuDisplayed = false;
        clock.setTimeScale(mMenuTime > 0.0F ? mMenuTime : 1.0F);
    }
}

void PlaceholderPlayer::stepZoom() {
    const InputMapper* input = mInput.get();
    const AimZoom* aim = mAimZoom.get();
    const PlayerMotor* motor = mMotor.get();
    if (aim != nullptr) {
        zoomDelay = zoomDelayForMode(aim->zoomMode, zoomDelay);
    }
    const WeaponLink* w = currentWeapon();
    // Zooming needs input and an armed weapon, so either one missing means not held. A missing
    // AimZoom or motor does not block it; they only matter when they report reloading or a hidden
    // weapon.
    const bool held = input != nullptr && input->zoomHold && w != nullptr && !w->unarmed && alive() &&
                      (aim == nullptr || !aim->reloading) && (motor == nullptr || !motor->hideWeapon);
    const platform::Clock& clock = world().clock();
    mZoom.step(held, clock.time(), zoomDelay, clock.timeScale());
    zoomed = mZoom.zoomed;
}

// Adds one point per elapsed interval, and at the maximum also applies starveDmgAmt once per
// starveInterval. UpdateHunger() and UpdateThirst() restart their own timers, so eating or
// drinking also delays the next point.
void PlaceholderPlayer::stepVitals() {
    if (!alive()) {
        return;
    }
    const float now = world().clock().time();
    if (usePlayerHunger) {
        if (now > mLastHungerTime + hungerInterval) {
            UpdateHunger(1.0F);
        }
        if (hungerPoints >= maxHungerPoints && now > mLastStarveTime + starveInterval) {
            mLastStarveTime = now;
            // The amount is added to the hit points, so it takes health when negative. The flag
            // keeps it out of ApplyDamage().
            HealPlayer(starveDmgAmt, true);
        }
    }
    // Starvation above may just have killed the player, so alive() is asked again before thirst.
    if (usePlayerThirst && alive()) {
        if (now > mLastThirstTime + thirstInterval) {
            UpdateThirst(1.0F);
        }
        if (thirstPoints >= maxThirstPoints && now > mLastDehydrateTime + starveInterval) {
            mLastDehydrateTime = now;
            HealPlayer(starveDmgAmt, true);
        }
    }
}

// The check at the top keeps a hit on a dead player from calling die() a second time. An
// invulnerable player loses nothing and sees no flash.
void PlaceholderPlayer::ApplyDamage(float damage, platform::GameObject* /*attacker*/, bool /*isMelee*/) {
    if (!alive()) {
        return;
    }
    if (!invulnerable) {
        hitPoints -= damage;
        if (PainOverlay* pain = mPain.get(); pain != nullptr && damage > 0.0F) {
            pain->flash(damage);
        }
    }
    refreshHealth();
    if (!alive()) {
        die();
    }
}

// Healing stops at the maximum: 90 plus 20 with a maximum of 100 gives 100. A negative amount is
// passed to ApplyDamage() with its sign turned, so invulnerability counts, unless it comes from
// hunger or thirst, which is subtracted directly and ignores invulnerability.
void PlaceholderPlayer::HealPlayer(float amount, bool isHungryThirsty) {
    if (!alive()) {
        return;
    }
    if (hitPoints + amount > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (amount < 0.0F && !isHungryThirsty) {
        ApplyDamage(-amount, nullptr, false);
        // ApplyDamage() has already refreshed the read-out and handled death, so going on would do
        // both twice.
        return;
    } else {
        hitPoints += amount;
        if (PainOverlay* pain = mPain.get(); pain != nullptr && amount < 0.0F) {
            pain->flash(-amount);
        }
    }
    refreshHealth();
    if (!alive()) {
        die();
    }
}

// Positive amounts make the player hungrier and negative ones feed: 20 points with -30 ends at 0,
// not -10. UpdateThirst() follows the same rule.
void PlaceholderPlayer::UpdateHunger(float amount) {
    if (!alive()) {
        return;
    }
    hungerPoints = std::max(0.0F, std::min(maxHungerPoints, hungerPoints + amount));
    mLastHungerTime = world().clock().time();
    refreshHunger();
}

void PlaceholderPlayer::UpdateThirst(float amount) {
    if (!alive()) {
        return;
    }
    thirstPoints = std::max(0.0F, std::min(maxThirstPoints, thirstPoints + amount));
    mLastThirstTime = world().clock().time();
    refreshThirst();
}

// Number and colour are written together. The read-out's textColor is passed as the fallback, so
// the text regains its own colour once health rises above the warning limits.
void PlaceholderPlayer::refreshHealth() {
    if (HealthReadout* r = mHealth.get()) {
        r->shownNumber = hitPoints;
        if (platform::ScreenText* text = r->screenText()) {
            text->setColor(healthTextColor(hitPoints, r->textColor));
        }
    }
}

// Hunger is worse the higher it gets, so it uses the vital colours rather than the health ones;
// thirst does the same.
void PlaceholderPlayer::refreshHunger() {
    if (HungerReadout* r = mHunger.get()) {
        r->shownNumber = hungerPoints;
        if (platform::ScreenText* text = r->screenText()) {
            text->setColor(vitalTextColor(hungerPoints, r->textColor));
        }
    }
}

void PlaceholderPlayer::refreshThirst() {
    if (ThirstReadout* r = mThirst.get()) {
        r->shownNumber = thirstPoints;
        if (platform::ScreenText* text = r->screenText()) {
            text->setColor(vitalTextColor(thirstPoints, r->textColor));
        }
    }
}

// Creates a new fader from the template start() uses, this time with true to fade the other way.
void PlaceholderPlayer::fadeToBlack() {
    if (platform::GameObject* fade = levelLoadFadeObj.get()) {
        if (auto* fader = world().instantiate(*fade).getInChildren<ScreenFader>(true)) {
            fader->fade(true, 2.5F);
        }
    }
}

void PlaceholderPlayer::stopMotor() {
    if (PlayerMotor* motor = mMotor.get()) {
        motor->inputX = 0.0F;
        motor->inputY = 0.0F;
        motor->cancelSprint = true;
    }
}

void PlaceholderPlayer::die() {
    zoomed = false;
    // stepZoom() copies mZoom.zoomed into zoomed, so both are cleared to keep them in step.
    mZoom.zoomed = false;
    stopMotor();
    fadeToBlack();
    startRoutine("restartAfterDeath", restartAfterDeath());
}

// Runs as a routine, so the fade can play during the wait. A scene without a name cannot be loaded
// again by name and is left as it is.
platform::Routine PlaceholderPlayer::restartAfterDeath() {
    co_await platform::seconds(deathRestartDelay);
    platform::SceneManager& scenes = world().scenes();
    if (!scenes.activeSceneName().empty()) {
        scenes.loadScene(scenes.activeSceneName());
    }
}

// Prepares the player for a restart and loads no scene itself. Time is set running first because
// the open menu holds the time scale at 0.
void PlaceholderPlayer::RestartMap() {
    world().clock().setTimeScale(1.0F);
    fadeToBlack();
    restarting = true;
    stopMotor();
    if (WeaponLink* w = currentWeapon()) {
        w->shooting = false;
    }
}

void PlaceholderPlayer::UpdateHitTime() {
    hitTime = world().clock().time();
}

// An empty handle means no weapon, which also rules out zooming.
void PlaceholderPlayer::setCurrentWeapon(platform::Handle<WeaponLink> weapon) {
    mWeapon = weapon;
}

void PlaceholderPlayer::reflect(platform::TypeBuilder<PlaceholderPlayer>& t) {
    t.field("hitPoints", &PlaceholderPlayer::hitPoints)
        .field("maximumHitPoints", &PlaceholderPlayer::maximumHitPoints)
        .field("invulnerable", &PlaceholderPlayer::invulnerable)
        .field("usePlayerHunger", &PlaceholderPlayer::usePlayerHunger)
        .field("usePlayerThirst", &PlaceholderPlayer::usePlayerThirst)
        .field("hungerPoints", &PlaceholderPlayer::hungerPoints)
        .field("thirstPoints", &PlaceholderPlayer::thirstPoints)
        .field("maxHungerPoints", &PlaceholderPlayer::maxHungerPoints)
        .field("maxThirstPoints", &PlaceholderPlayer::maxThirstPoints)
        .field("hungerInterval", &PlaceholderPlayer::hungerInterval)
        .field("thirstInterval", &PlaceholderPlayer::thirstInterval)
        .field("starveInterval", &PlaceholderPlayer::starveInterval)
        .field("starveDmgAmt", &PlaceholderPlayer::starveDmgAmt)
        .field("healthGuiObj", &PlaceholderPlayer::healthGuiObj)
        .field("hungerGuiObj", &PlaceholderPlayer::hungerGuiObj)
        .field("thirstGuiObj", &PlaceholderPlayer::thirstGuiObj)
        .field("levelLoadFadeObj", &PlaceholderPlayer::levelLoadFadeObj)
        .field("painOverlayObj", &PlaceholderPlayer::painOverlayObj)
        .field("deathRestartDelay", &PlaceholderPlayer::deathRestartDelay)
        .field("zoomDelay", &PlaceholderPlayer::zoomDelay)
        .field("zoomed", &PlaceholderPlayer::zoomed)
        .field("menuDisplayed", &PlaceholderPlayer::menuDisplayed)
        .field("restarting", &PlaceholderPlayer::restarting)
        .field("hitTime", &PlaceholderPlayer::hitTime);
    // These two can be called by name through reflection, so the strings have to stay the same for
    // whoever uses them.
    t.operation("RestartMap", &PlaceholderPlayer::RestartMap);
    t.operation("UpdateHitTime", &PlaceholderPlayer::UpdateHitTime);
}

std::string PlaceholderPlayer::validate() const {
    if (maximumHitPoints <= 0.0F) {
        return fmt::format("maximumHitPoints: expected above 0, got {}", maximumHitPoints);
    }
    // With an interval of 0 the elapsed-time tests in stepVitals() would pass on nearly every
    // update, adding points or costing health frame by frame.
    if (hungerInterval <= 0.0F || thirstInterval <= 0.0F || starveInterval <= 0.0F) {
        return "hungerInterval, thirstInterval, starveInterval: expected seconds above 0";
    }
    return {};
}

} // namespace kit
