/*
 * Runs the player's health, hunger and thirst, death and restart, slow motion, the hit marker and
 * the reticle. Blows enter through ApplyDamage, which may weaken them for a block, lowers
 * hitPoints, refreshes the bar and the readouts, and sends the Die message once the player is no
 * longer alive. Die then starts two timed routines, one for the losing panel and one for the
 * body's fall. stepVitals and stepBulletTime compare stored times and flags with the world clock,
 * so they need to be called again and again to have their effect.
 */
#include "player/FPSPlayer.hpp"

#include "player/FirstPersonBody.hpp"
#include "player/VisibleBody.hpp"
#include "state/ProgressKeys.hpp"

#include "kit/AimZoom.hpp"
#include "kit/FactionRoster.hpp"
#include "kit/HealthReadout.hpp"
#include "kit/HungerReadout.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/InGameMenu.hpp"
#include "kit/InputMapper.hpp"
#include "kit/MouseLook.hpp"
#include "kit/NpcLink.hpp"
#include "kit/NumberReadout.hpp"
#include "kit/OriginShifter.hpp"
#include "kit/PainOverlay.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/ScreenFader.hpp"
#include "kit/ThirstReadout.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"
#include "kit/WeaponMount.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/UiImage.hpp"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>

namespace game {

namespace {

// Compares with the object's own flag first, so repeated calls from the step methods change
// nothing once the state is right. An empty handle is ignored.
void setActive(const platform::Handle<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get(); o != nullptr && o->activeSelf() != active) {
        o->setActive(active);
    }
}

/// The fill of the first child of `bar` (a UI image); a bar without one is left alone.
void setFirstChildFill(const platform::Handle<platform::GameObject>& bar, float fill) {
    platform::GameObject* o = bar.get();
    if (o == nullptr) {
        return;
    }
    // Only child 0 is looked at, so the order of the bar's children matters: the fill image has to
    // come first.
    if (platform::Transform* child = o->transform().child(0)) {
        if (auto* image = child->gameObject().get<platform::UiImage>()) {
            image->setFillAmount(fill);
        }
    }
}

template <typename R>
void collectReadouts(platform::GameObject& instance, platform::Handle<R>& main, std::vector<platform::Handle<R>>& all,
                     float number) {
    main = instance.getInChildren<R>(true);
    all.clear();
    for (R* r : instance.getAllInChildren<R>(true)) {
        all.emplace_back(r);
    }
    if (R* m = main.get()) {
        m->shownNumber = number;
    }
    if (all.size() > 1) {
        if (R* mirror = all[1].get()) {
            mirror->shownNumber = number;
        }
    }
}

// Writes one value to the main readout and to entry 1 of the list, its mirror. A list with fewer
// than two entries has no mirror to write.
template <typename R>
void showNumber(const platform::Handle<R>& main, const std::vector<platform::Handle<R>>& all, float number) {
    if (R* m = main.get()) {
        m->shownNumber = number;
    }
    if (all.size() > 1) {
        if (R* mirror = all[1].get()) {
            mirror->shownNumber = number;
        }
    }
}

// A missing source or an empty clip means silence, so callers need not test for either.
void playOn(const platform::Handle<platform::AudioSource>& source, const platform::AssetRef& clip) {
    if (platform::AudioSource* s = source.get(); s != nullptr && !clip.empty()) {
        s->playOneShot(clip);
    }
}

} // namespace

// ---- look-ups ---------------------------------------------------------------------------------

kit::WeaponLink* FPSPlayer::weapon() const {
    // May be null, so callers test the result before they read the weapon's settings.
    return WeaponBehaviorComponent.get();
}

void FPSPlayer::setCurrentWeapon(platform::Handle<kit::WeaponLink> w) {
    WeaponBehaviorComponent = w;
}

// Starts from the motor's visible body and prefers the object its VisibleBody component points to;
// without that component or that object, the body itself stands in. The result is null when there
// is no motor or no visible body.
platform::GameObject* FPSPlayer::bodyAnimatorObject() const {
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    platform::GameObject* body = motor != nullptr ? motor->visibleBody.get() : nullptr;
    if (body == nullptr) {
        return nullptr;
    }
    if (const VisibleBody* visible = body->get<VisibleBody>()) {
        if (platform::GameObject* holder = visible->Animatorcomponent.get()) {
            return holder;
        }
    }
    return body;
}

// Without a body or an animator the call does nothing, so the damage and death code can use it
// unconditionally.
void FPSPlayer::setBodyTrigger(const char* name) {
    if (platform::GameObject* holder = bodyAnimatorObject()) {
        if (auto* animator = holder->getInChildren<platform::Animator>(true)) {
            animator->setTrigger(name);
        }
    }
}

// Tells whether zooming with this weapon means blocking rather than aiming; a null weapon counts
// as no.
bool FPSPlayer::weaponBlocks(const kit::WeaponLink* w) const {
    return w != nullptr && w->zoomIsBlock;
}

// Each call instantiates the prototype again and starts the fade on the copy, leaving the
// prototype as it is.
void FPSPlayer::fade(bool toBlack, float seconds) {
    if (platform::GameObject* prototype = levelLoadFadeObj.get()) {
        if (auto* fader = world().instantiate(*prototype).getInChildren<kit::ScreenFader>(true)) {
            fader->fade(toBlack, seconds);
        }
    }
}

// Clears the motor's inputs once; it sets no lock that would hold them at zero afterwards.
void FPSPlayer::stopMotor() {
    if (kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
        motor->inputX = 0.0F;
        motor->inputY = 0.0F;
        motor->cancelSprint = true;
    }
}

void FPSPlayer::setHealthBarFill(float fill) {
    setFirstChildFill(lifeplayerbar, fill);
}

// The readouts hold a copy of the number, so this has to follow a change to hitPoints. The
// readout's textColor serves as the base colour; without a readout the text's present colour is
// used.
void FPSPlayer::refreshHealthText() {
    showNumber(HealthText, HealthText2, hitPoints);
    if (platform::ScreenText* text = healthGuiText.get()) {
        const kit::HealthReadout* r = HealthText.get();
        text->setColor(kit::healthTextColor(hitPoints, r != nullptr ? r->textColor : text->getColor()));
    }
}

// Same steps as for health, but with another colour rule: hunger counts up toward starvation,
// while hitPoints count down toward death.
void FPSPlayer::refreshHungerText() {
    showNumber(HungerText, HungerText2, hungerPoints);
    if (platform::ScreenText* text = HungerScreenText.get()) {
        const kit::HungerReadout* r = HungerText.get();
        text->setColor(kit::vitalTextColor(hungerPoints, r != nullptr ? r->textColor : text->getColor()));
    }
}

// Thirst also grows toward its maximum, so it shares the colour rule with hunger.
void FPSPlayer::refreshThirstText() {
    showNumber(ThirstText, ThirstText2, thirstPoints);
    if (platform::ScreenText* text = ThirstScreenText.get()) {
        const kit::ThirstReadout* r = ThirstText.get();
        text->setColor(kit::vitalTextColor(thirstPoints, r != nullptr ? r->textColor : text->getColor()));
    }
}

// ---- damage and healing -----------------------------------------------------------------------

void FPSPlayer::ApplyDamage(float damage, platform::GameObject* attacker, bool isMeleeAttack) {
    // A dead player takes no further damage and no second Die is sent from here. Unless
    // showHpUnderZero is set, the points left below zero by the last blow are put back to 0.
    if (!alive()) {
        if (!showHpUnderZero) {
            hitPoints = 0.0F;
        }
        return;
    }
    const float now = world().clock().time();
    kit::WeaponLink* w = weapon();
    // A block needs an attacker, a weapon that blocks by zooming, the player zoomed, a kind of
    // blow the weapon stops, and more than fireRate seconds since its last shot began. With
    // shootStartTime 10 and fireRate 0.5, blocking works again after 10.5. A blow without an
    // attacker, as HealPlayer sends, cannot be blocked.
    if (attacker != nullptr && w != nullptr && w->zoomIsBlock && w->blockDefenseAmt > 0.0F && zoomed &&
        (!w->onlyBlockMelee || isMeleeAttack) && now > w->shootStartTime + w->fireRate) {
        const platform::Vec3 toAttacker = attacker->transform().position() - transform().position();
        const float length = glm::length(toAttacker);
        // An attacker at the player's own position gives length 0; the zero vector avoids the
        // division and makes blockAngle 0.
        const platform::Vec3 d = length > 0.0F ? toAttacker / length : platform::Vec3{0.0F};
        // Despite its name this is the cosine of the angle between the view and the attacker: 1
        // straight ahead, 0 at the side, -1 behind. A blockCoverage of 0.5 therefore covers just
        // under 60 degrees to either side.
        blockAngle = glm::dot(d, transform().forward());
        if (blockAngle > w->blockCoverage) {
            playOn(otherfx, w->blockSound);
            const kit::PlayerCameraRig* rig = CameraControlComponent.get();
            const platform::Transform* cam = mainCamTransform.get();
            // The one particle object is moved, not copied, to a point on the camera's line of
            // view. With blockParticlesPos 0.5 and rig distances of 0 and 2 it lands 2.5 units
            // ahead.
            if (platform::GameObject* particles = blockParticles.get(); particles != nullptr && cam != nullptr) {
                const float extra = rig != nullptr ? rig->zoomDistance + rig->currentDistance : 0.0F;
                particles->transform().setPosition(cam->position() + cam->forward() * (blockParticlesPos + extra));
            }
            // Has to be set before the steps below, which read it: it keeps lowlife from being
            // set, silences the bat and spray sounds and fixes the strength of the camera kick.
            blockState = true;
            // Keeps the share the block does not absorb: a blockDefenseAmt of 0.75 turns 40 damage
            // into 10, of which the halving below takes 5 points.
            damage = (1.0F - w->blockDefenseAmt) * damage;
        }
    }
    // Set for an invulnerable player too. stepVitals waits healthRegenDelay seconds from this
    // moment before it regenerates.
    timeLastDamaged = now;
    if (!invulnerable) {
        // Only half of the remaining damage is taken: a blow of 30 costs 15 points and lowers the
        // bar by 0.15. The pain flash gets the halved amount, the camera kick further down the
        // full one.
        hitPoints -= 0.5F * damage;
        setHealthBarFill(hitPoints / 100.0F);
        if (kit::PainOverlay* pain = painOverlay.get(); pain != nullptr && damage > 0.0F) {
            pain->flash(0.5F * damage);
        }
        // The flags are read here and left set. Each one that is set fires its own trigger, so one
        // blow can fire several.
        if (vornabat) {
            setBodyTrigger("Slide");
        }
        if (vornaspray) {
            setBodyTrigger("block");
        }
        if (hittaser) {
            setBodyTrigger("stunned");
            startRoutine("delayshock", delayshock());
        }
        startRoutine("delaygethit", delaygethit());
    }
    refreshHealthText();
    // Set at 25 points or fewer and cleared by stepVitals only above 75, so the flag does not
    // flicker while health moves around 25.
    if (!blockState && hitPoints > 0.0F && hitPoints <= 25.0F) {
        lowlife = true;
    }
    // Both calls read blockState and kickCamera also reads zoomed, so they have to come before the
    // lines that reset these.
    painSound();
    kickCamera(damage);
    // A hit either breaks the guard by ending the zoom, or leaves the guard up and clears
    // blockState so that the next blow is judged afresh.
    if (weaponBlocks(w)) {
        if (w->hitCancelsBlock) {
            zoomed = false;
        } else {
            blockState = false;
        }
    }
    // hitPoints may have gone below zero, so the bar is emptied explicitly. The message finds its
    // method through the name registered in reflect, and the two strings have to match.
    if (!alive()) {
        setHealthBarFill(0.0F);
        world().sendMessage(gameObject(), "Die");
    }
}

// gotHitTimer holds the earliest time for the next hit sound, 0.5 to 0.75 seconds after the last
// one, which keeps rapid blows from stacking their sounds.
void FPSPlayer::painSound() {
    const float now = world().clock().time();
    platform::Random& random = world().random();
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    // While the breath is held only painDrown can play; the return keeps the other clips out even
    // when the timer blocks it or the clip is empty.
    if (motor != nullptr && motor->holdingBreath) {
        if (now > gotHitTimer && !painDrown.empty()) {
            playOn(otherfx, painDrown);
            gotHitTimer = now + random.rangeClosed(0.5F, 0.75F);
        }
        return;
    }
    // Both clips have to be set for either to play: an empty painLittle silences painBig as well.
    if (blockState || now <= gotHitTimer || painBig.empty() || painLittle.empty()) {
        return;
    }
    // The timer was tested once above, so with both flags set both clips play in this call and the
    // second draw decides the timer.
    if (vornabat) {
        playOn(otherfx, painBig);
        gotHitTimer = now + random.rangeClosed(0.5F, 0.75F);
    }
    if (vornaspray) {
        playOn(otherfx, painLittle);
        gotHitTimer = now + random.rangeClosed(0.5F, 0.75F);
    }
}

void FPSPlayer::kickCamera(float damage) {
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    platform::Transform* cam = mainCamTransform.get();
    // The kick is for the first-person view only. A missing rig counts as first person, a missing
    // camera ends the method.
    if (cam == nullptr || (rig != nullptr && rig->thirdPerson)) {
        return;
    }
    platform::Random& random = world().random();
    // Moves weak draws away from zero, so a kick is rarely faint: 20 becomes 50, -30 becomes -50,
    // -80 stays as it is, and a 0 stays 0.
    auto kickValue = [&random]() {
        const int v = random.rangeInclusive(-100, 100);
        if (v >= 1 && v <= 49) {
            return 50;
        }
        if (v >= -50 && v <= -1) {
            return -50;
        }
        return v;
    };
    // The first draw turns the view about x and the second about y, so the order of the two calls
    // decides which random value goes to which axis.
    const int first = kickValue();
    const int second = kickValue();
    const platform::Quat current = cam->localRotation();
    // The target lies far from the present view, up to 100 on either axis; the small factor t
    // below is what keeps the actual turn slight.
    const platform::Quat target = platform::fromEuler(
        platform::eulerAngles(current) - platform::Vec3{static_cast<float>(first), static_cast<float>(second), 0.0F});
    const kit::WeaponLink* w = weapon();
    // The share of the way toward the target. With painScreenKickAmt 10, a damage of 20 gives 0.2,
    // or about 0.067 when aiming with a weapon that does not block. validate() requires a
    // painScreenKickAmt above 0, which keeps the division defined.
    float k = damage / (painScreenKickAmt * 10.0F);
    if (zoomed && !weaponBlocks(w)) {
        k /= 3.0F;
    }
    // A blocked blow kicks by a fixed 0.025 whatever its damage. The limits cut the 0.2 of a heavy
    // blow to 0.15 and keep a negative damage from turning the view the other way.
    const float t = std::clamp(blockState ? 0.025F : k, 0.0F, 0.15F);
    kit::kickViewToward(*cam, CameraControlComponent.get(), target, t);
}

// Adds health, or takes it when the amount is negative. With isHungryThirsty a loss is subtracted
// as it is, without halving, pain effects or a Die message, so the caller has to test alive()
// afterwards; without it the loss goes through ApplyDamage.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (!alive()) {
        return;
    }
    // The cap lands exactly on the maximum: 95 plus 10 with a maximum of 100 gives 100.
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0.0F && !isHungryThirsty) {
        // A negative heal is a blow without an attacker.
        ApplyDamage(-healAmt, nullptr, false);
    } else {
        hitPoints += healAmt;
    }
    // Refreshes the numbers only; after regenerating, stepVitals sets the bar's fill itself.
    refreshHealthText();
}

// A positive amount makes the player hungrier and a negative one eases the hunger. The result
// stays between 0 and the maximum: 98 plus 5 with a maximum of 100 gives 100.
void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (!alive()) {
        return;
    }
    hungerPoints = std::max(0.0F, std::min(maxHungerPoints, hungerPoints + hungerAmt));
    refreshHungerText();
    // Any change restarts the interval, so a call from outside stepVitals also postpones the next
    // automatic point.
    lastHungerTime = world().clock().time();
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (!alive()) {
        return;
    }
    // At the top the clamp yields maxThirstPoints itself, which is what lets stepVitals compare
    // the two with ==.
    thirstPoints = std::max(0.0F, std::min(maxThirstPoints, thirstPoints + thirstAmt));
    refreshThirstText();
    lastThirstTime = world().clock().time();
}

// Advances regeneration, hunger and thirst, each with its own time stamps. They meet in
// timeLastDamaged: a loss from hunger or thirst resets it and so holds regeneration back.
void FPSPlayer::stepVitals() {
    const float now = world().clock().time();
    const float dt = world().clock().deltaTime();
    if (regenerateHealth && !invulnerable) {
        // The rate is per second: 5 points at a frame of 0.02 seconds adds 0.1. The limit is
        // tested before adding, so the last step may end slightly above maxRegenHealth; HealPlayer
        // itself caps only at maximumHitPoints.
        if (hitPoints < maxRegenHealth && now > timeLastDamaged + healthRegenDelay) {
            HealPlayer(healthRegenRate * dt, false);
            setHealthBarFill(hitPoints / 100.0F);
        }
        if (lowlife && hitPoints > 75.0F) {
            lowlife = false;
        }
    }
    if (usePlayerHunger) {
        setActive(hungerGuiObjInstance, true);
        // UpdateHunger moves lastHungerTime to now, so a long frame still adds a single point.
        // With an interval of 7 seconds and a maximum of 100, hunger fills up in about 700
        // seconds.
        if (now > lastHungerTime + hungerInterval) {
            UpdateHunger(1.0F);
        }
        // The exact comparison of floats relies on the clamp in UpdateHunger. Code that sets
        // hungerPoints by another route has to keep to the same maximum.
        if (hungerPoints == maxHungerPoints && now > lastStarveTime + starveInterval && alive() && !invulnerable) {
            // The amount is added, so it costs health only when negative. The flag true bypasses
            // ApplyDamage, which is why death has to be checked right after.
            HealPlayer(starveDmgAmt, true);
            if (!alive()) {
                setHealthBarFill(0.0F);
                world().sendMessage(gameObject(), "Die");
            }
            timeLastDamaged = now;
            lastStarveTime = now;
        }
    } else {
        setActive(hungerGuiObjInstance, false);
    }
    if (usePlayerThirst) {
        setActive(thirstGuiObjInstance, true);
        if (now > lastThirstTime + thirstInterval) {
            UpdateThirst(1.0F);
        }
        // Same scheme as starvation, with its own interval and time stamp, so a player who is both
        // starving and parched loses health from each.
        if (thirstPoints == maxThirstPoints && now > lastThirstDmgTime + thirstDmgInterval && alive() &&
            !invulnerable) {
            HealPlayer(thirstDmgAmt, true);
            if (!alive()) {
                setHealthBarFill(0.0F);
                // Called directly here rather than sent as a message; the mDied flag keeps a
                // second call from starting the sequence again.
                Die();
            }
            timeLastDamaged = now;
            lastThirstDmgTime = now;
        }
    } else {
        setActive(thirstGuiObjInstance, false);
    }
}

// ---- death and restart ------------------------------------------------------------------------

void FPSPlayer::Die() {
    // The message, the operation and the direct call in stepVitals all lead here. Without this
    // test the sound, the fade and both routines would start again.
    if (mDied) {
        return;
    }
    mDied = true;
    // Only drops the flag; while bullet time is allowed, stepBulletTime then eases the time scale
    // back to 1.
    bulletTimeActive = false;
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    playOn(otherfx, motor != nullptr && motor->drowning ? dieDrown : die);
    stopMotor();
    fade(true, 2.5F);
    // The routines run side by side: Dead shows the panel after 2 seconds, Deadanim starts the
    // fall after 3 and switches the animator off after 4.5.
    startRoutine("Dead", Dead());
    startRoutine("Deadanim", Deadanim());
}

platform::Routine FPSPlayer::Dead() {
    co_await platform::seconds(2.0F);
    // A level ends once: a level already won or timed out keeps its own panel.
    if (readKey(world().store(), keys::EndLevel) == 0) {
        setActive(lose, true);
    }
}

platform::Routine FPSPlayer::Deadanim() {
    co_await platform::seconds(3.0F);
    setBodyTrigger("Slide");
    co_await platform::seconds(1.5F);
    // Looked up only after the waits, as the body may have changed or gone by then. With the
    // animator off, later triggers no longer move the body.
    if (platform::GameObject* holder = bodyAnimatorObject()) {
        if (auto* animator = holder->getInChildren<platform::Animator>(true)) {
            animator->setEnabled(false);
        }
    }
}

// Keeps gethitbool set for 2 seconds and brackets that time with the effects' beginAttack and
// endAttack.
platform::Routine FPSPlayer::delaygethit() {
    gethitbool = true;
    if (kit::ImpactEffects* effects = WeaponEffectsComponent.get()) {
        effects->beginAttack();
    }
    co_await platform::seconds(2.0F);
    gethitbool = false;
    // The handles are resolved again after the wait, since the objects may be gone by now.
    // speedMult is set to 1 outright, not put back to an earlier value.
    if (kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
        motor->speedMult = 1.0F;
    }
    if (kit::ImpactEffects* effects = WeaponEffectsComponent.get()) {
        effects->endAttack();
    }
}

platform::Routine FPSPlayer::delayshock() {
    co_await platform::seconds(0.5F);
    // Fires the trigger at 0.5, 1, 1.5 and 2 seconds after the start, following the one
    // ApplyDamage fires at once. The test for i < 3 leaves out a wait after the last.
    for (int i = 0; i < 4; ++i) {
        setBodyTrigger("stunned");
        if (i < 3) {
            co_await platform::seconds(0.5F);
        }
    }
}

platform::Routine FPSPlayer::delayuppercut() {
    co_await platform::seconds(0.5F);
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    if (platform::Rigidbody* body = motor != nullptr ? motor->rigidbody() : nullptr) {
        // Adds to the present velocity instead of replacing it, so sideways motion is kept and a
        // falling body is slowed or turned upward.
        body->setVelocity(body->velocity() + platform::Vec3{0.0F, 7.0F, 0.0F});
    }
}

void FPSPlayer::RestartMap() {
    // A restart can be asked for while time is slowed or stopped, so the scale goes back to normal
    // at once.
    world().clock().setTimeScale(1.0F);
    fade(true, 2.5F);
    // From here on stepBulletTime returns before it touches the time scale.
    restarting = true;
    stopMotor();
    if (kit::WeaponLink* w = weapon()) {
        w->shooting = false;
    }
}

// ---- bullet time, hit marker, reticle, sounds ----------------------------------------------------

platform::Routine FPSPlayer::ActivateBulletTime(float duration) {
    // Slow motion that is already running, from the button or an earlier call, goes on as it is
    // and is not lengthened.
    if (bulletTimeActive) {
        co_return;
    }
    // The routine only switches the flag; the time scale itself is moved by stepBulletTime.
    bulletTimeActive = true;
    const float startTime = world().clock().time();
    // The time is checked at steps of 0.1 seconds, so slow motion can last slightly longer than
    // the duration asked for.
    while (world().clock().time() <= startTime + duration) {
        co_await platform::seconds(0.1F);
    }
    bulletTimeActive = false;
}

void FPSPlayer::StartBulletTime(float duration) {
    startRoutine("ActivateBulletTime", ActivateBulletTime(duration));
}

// Turns the bulletTimeActive flag into its effects: the time scale moves toward its goal a little
// on each call, and the sound pitch and the physics step follow it.
void FPSPlayer::stepBulletTime() {
    if (!allowBulletTime) {
        return;
    }
    platform::Clock& clock = world().clock();
    kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::InputMapper* input = InputComponent.get();
    if (input != nullptr && input->bulletTimePress) {
        bulletTimeActive = !bulletTimeActive;
        if (motor != nullptr) {
            // The lower limit of 1 keeps the setting from slowing the player further: 0.5 gives 1,
            // while 1.5 stays 1.5.
            motor->speedMult = bulletTimeActive ? std::max(1.0F, sloMoMoveSpeed) : 1.0F;
        }
    }
    setActive(bulletON, bulletTimeActive);
    setActive(bulletOFF, !bulletTimeActive);
    // Read before the scale is moved below, so the pitch trails it by one call. The loop runs
    // ahead of the early return, so at a scale of 0 the channels get a pitch of 0 too.
    const float scale = clock.timeScale();
    for (const platform::Handle<platform::AudioSource>* channel : {&otherfx, &otherfx2, &otherfx3, &hitmarkfx}) {
        if (platform::AudioSource* s = channel->get()) {
            s->pitch = scale;
        }
    }
    // At a scale of 0 the lines below would set a physics step of 0; during a restart they could
    // move the scale away from the 1 that RestartMap has set.
    if (scale <= 0.0F || restarting) {
        return;
    }
    // Shrinking the physics step along with time keeps the number of steps per real second the
    // same: 0.02 at a scale of 0.25 becomes 0.005.
    clock.setFixedDeltaTime(initialFixedTime * scale);
    // Limits the change of scale to 3 per second of deltaTime: a frame of 0.02 allows 0.06, so 1
    // becomes 0.94.
    const float step = 3.0F * clock.deltaTime();
    if (bulletTimeActive) {
        bullettimefxstate = true;
        clock.setTimeScale(platform::moveTowards(scale, bulletTimeSpeed, step));
        return;
    }
    // The flag remembers that slow motion has run, so speedMult is reset once when it ends and
    // left to other code on later calls.
    if (bullettimefxstate) {
        bullettimefxstate = false;
        if (motor != nullptr) {
            motor->speedMult = 1.0F;
        }
    }
    // Within 0.05 of normal the scale snaps to exactly 1, so 0.97 becomes 1 at once; a scale above
    // 1 does too. This runs on each call without bullet time, so a scale other code has lowered,
    // though not to 0, is drawn back as well.
    clock.setTimeScale(1.0F - scale > 0.05F ? platform::moveTowards(scale, 1.0F, step) : 1.0F);
}

// Opens a new 0.3 second window for the hit marker. Clearing the flag lets the marker sound again
// even when the last window is still open.
void FPSPlayer::UpdateHitTime() {
    hitTime = world().clock().time();
    hitMarkerState = false;
}

// Shows and sounds the marker once for each window that UpdateHitTime opens. It has to be called
// repeatedly, since only a later call hides the image again.
void FPSPlayer::UpdateHitmarker() {
    platform::ScreenImage* image = hitmarkerGuiTexture.get();
    if (world().clock().time() < hitTime + 0.3F) {
        const kit::WeaponLink* w = weapon();
        // During a melee swing the marker is held back without setting hitMarkerState, so it can
        // still appear if the swing ends within the window.
        const bool swinging = w != nullptr && (w->meleeSwingDelay != 0.0F || w->meleeActive);
        if (!hitMarkerState && !swinging) {
            if (image != nullptr) {
                image->setEnabled(true);
            }
            playOn(hitmarkfx, hitMarker);
            hitMarkerState = true;
        }
        return;
    }
    hitMarkerState = false;
    if (image != nullptr && image->enabled()) {
        image->setEnabled(false);
    }
}

// True selects the aiming reticle, false the pickup one, whose texture is read from pickupTex and
// so has to be chosen beforehand. crosshairTextureState is true while the pickup reticle is
// selected and is kept up to date even without an image.
void FPSPlayer::UpdateReticle(bool reticleType) {
    platform::ScreenImage* image = CrosshairGuiTexture.get();
    if (reticleType) {
        if (image != nullptr) {
            image->setTexture(aimingReticle);
            image->setColor(reticleColor);
        }
        crosshairTextureState = false;
    } else {
        if (image != nullptr) {
            image->setTexture(pickupTex);
            image->setColor(pickupReticleColor);
        }
        crosshairTextureState = true;
    }
}

// Varies the pitch between 80 and 100 percent of the time scale, so at a scale of 0.5 it falls
// between 0.4 and 0.5. The next stepBulletTime call, while bullet time is allowed, sets this
// channel back to the plain scale.
void FPSPlayer::Destroysound() {
    if (platform::AudioSource* s = otherfx2.get(); s != nullptr && !gasp.empty()) {
        const float scale = world().clock().timeScale();
        s->pitch = world().random().rangeClosed(0.8F * scale, scale);
        s->playOneShot(gasp);
    }
}

// Same scheme as Destroysound but on a channel of its own, so the pitch drawn here leaves a gasp
// still playing on otherfx2 alone.
void FPSPlayer::moneysound() {
    if (platform::AudioSource* s = otherfx3.get(); s != nullptr && !catchBreath.empty()) {
        const float scale = world().clock().timeScale();
        s->pitch = world().random().rangeClosed(0.8F * scale, scale);
        s->playOneShot(catchBreath);
    }
}

// ---- reflection -------------------------------------------------------------------------------

void FPSPlayer::reflect(platform::TypeBuilder<FPSPlayer>& t) {
    // The strings are the names by which data refers to these fields, so they have to stay as they
    // are, odd spellings included, even when a member is renamed. mDied, the guard in Die, is not
    // among them.
    t.field("IronsightsComponent", &FPSPlayer::IronsightsComponent)
        .field("InputComponent", &FPSPlayer::InputComponent)
        .field("FPSWalkerComponent", &FPSPlayer::FPSWalkerComponent)
        .field("PlayerWeaponsComponent", &FPSPlayer::PlayerWeaponsComponent)
        .field("WorldRecenterComponent", &FPSPlayer::WorldRecenterComponent)
        .field("WeaponBehaviorComponent", &FPSPlayer::WeaponBehaviorComponent)
        .field("MouseLookComponent", &FPSPlayer::MouseLookComponent)
        .field("WeaponEffectsComponent", &FPSPlayer::WeaponEffectsComponent)
        .field("WeaponPivotComponent", &FPSPlayer::WeaponPivotComponent)
        .field("CameraControlComponent", &FPSPlayer::CameraControlComponent)
        .field("NPCRegistryComponent", &FPSPlayer::NPCRegistryComponent)
        .field("NPCMgrObj", &FPSPlayer::NPCMgrObj)
        .field("AIComponent", &FPSPlayer::AIComponent)
        .field("children", &FPSPlayer::children)
        .field("weaponCameraObj", &FPSPlayer::weaponCameraObj)
        .field("weaponObj", &FPSPlayer::weaponObj)
        .field("levelLoadFadeObj", &FPSPlayer::levelLoadFadeObj)
        .field("healthGuiObj", &FPSPlayer::healthGuiObj)
        .field("healthGuiObjInstance", &FPSPlayer::healthGuiObjInstance)
        .field("ammoGuiObj", &FPSPlayer::ammoGuiObj)
        .field("hungerGuiObj", &FPSPlayer::hungerGuiObj)
        .field("hungerGuiObjInstance", &FPSPlayer::hungerGuiObjInstance)
        .field("thirstGuiObj", &FPSPlayer::thirstGuiObj)
        .field("thirstGuiObjInstance", &FPSPlayer::thirstGuiObjInstance)
        .field("helpGuiObj", &FPSPlayer::helpGuiObj)
        .field("helpGuiObjInstance", &FPSPlayer::helpGuiObjInstance)
        .field("CrosshairGuiObj", &FPSPlayer::CrosshairGuiObj)
        .field("CrosshairGuiObjInstance", &FPSPlayer::CrosshairGuiObjInstance)
        .field("CrosshairGuiTexture", &FPSPlayer::CrosshairGuiTexture)
        .field("hitmarkerGuiObj", &FPSPlayer::hitmarkerGuiObj)
        .field("hitmarkerGuiObjInstance", &FPSPlayer::hitmarkerGuiObjInstance)
        .field("hitmarkerGuiTexture", &FPSPlayer::hitmarkerGuiTexture)
        .field("painOverlayObj", &FPSPlayer::painOverlayObj)
        .field("painOverlay", &FPSPlayer::painOverlay)
        .field("HealthText", &FPSPlayer::HealthText)
        .field("HealthText2", &FPSPlayer::HealthText2)
        .field("healthGuiText", &FPSPlayer::healthGuiText)
        .field("HungerText", &FPSPlayer::HungerText)
        .field("HungerText2", &FPSPlayer::HungerText2)
        .field("HungerScreenText", &FPSPlayer::HungerScreenText)
        .field("ThirstText", &FPSPlayer::ThirstText)
        .field("ThirstText2", &FPSPlayer::ThirstText2)
        .field("ThirstScreenText", &FPSPlayer::ThirstScreenText)
        .field("crosshairWidth", &FPSPlayer::crosshairWidth)
        .field("crossRect", &FPSPlayer::crossRect)
        .field("crosshairSize", &FPSPlayer::crosshairSize)
        .field("oldWidth", &FPSPlayer::oldWidth)
        .field("hitTime", &FPSPlayer::hitTime)
        .field("lowlife", &FPSPlayer::lowlife)
        .field("hitMarkerState", &FPSPlayer::hitMarkerState)
        .field("mainCamTransform", &FPSPlayer::mainCamTransform)
        .field("removeTemplateRoot", &FPSPlayer::removeTemplateRoot)
        .field("hitPoints", &FPSPlayer::hitPoints)
        .field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .field("showHealth", &FPSPlayer::showHealth)
        .field("showAmmo", &FPSPlayer::showAmmo)
        .field("showHpUnderZero", &FPSPlayer::showHpUnderZero)
        .field("invulnerable", &FPSPlayer::invulnerable)
        .field("regenerateHealth", &FPSPlayer::regenerateHealth)
        .field("maxRegenHealth", &FPSPlayer::maxRegenHealth)
        .field("healthRegenDelay", &FPSPlayer::healthRegenDelay)
        .field("healthRegenRate", &FPSPlayer::healthRegenRate)
        .field("timeLastDamaged", &FPSPlayer::timeLastDamaged)
        .field("usePlayerHunger", &FPSPlayer::usePlayerHunger)
        .field("maxHungerPoints", &FPSPlayer::maxHungerPoints)
        .field("hungerInterval", &FPSPlayer::hungerInterval)
        .field("hungerPoints", &FPSPlayer::hungerPoints)
        .field("lastHungerTime", &FPSPlayer::lastHungerTime)
        .field("lastStarveTime", &FPSPlayer::lastStarveTime)
        .field("starveInterval", &FPSPlayer::starveInterval)
        .field("starveDmgAmt", &FPSPlayer::starveDmgAmt)
        .field("usePlayerThirst", &FPSPlayer::usePlayerThirst)
        .field("maxThirstPoints", &FPSPlayer::maxThirstPoints)
        .field("thirstInterval", &FPSPlayer::thirstInterval)
        .field("thirstPoints", &FPSPlayer::thirstPoints)
        .field("lastThirstTime", &FPSPlayer::lastThirstTime)
        .field("lastThirstDmgTime", &FPSPlayer::lastThirstDmgTime)
        .field("thirstDmgInterval", &FPSPlayer::thirstDmgInterval)
        .field("thirstDmgAmt", &FPSPlayer::thirstDmgAmt)
        .field("allowBulletTime", &FPSPlayer::allowBulletTime)
        .field("showHelpText", &FPSPlayer::showHelpText)
        .field("gotHitTimer", &FPSPlayer::gotHitTimer)
        .field("PainColor", &FPSPlayer::PainColor)
        .field("painTexture", &FPSPlayer::painTexture)
        .field("painScreenKickAmt", &FPSPlayer::painScreenKickAmt)
        .field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed)
        .field("sloMoMoveSpeed", &FPSPlayer::sloMoMoveSpeed)
        .field("pausedTime", &FPSPlayer::pausedTime)
        .field("bulletTimeActive", &FPSPlayer::bulletTimeActive)
        .field("backstabBtTime", &FPSPlayer::backstabBtTime)
        .field("backstabBtState", &FPSPlayer::backstabBtState)
        .field("initialFixedTime", &FPSPlayer::initialFixedTime)
        .field("usePressTime", &FPSPlayer::usePressTime)
        .field("useReleaseTime", &FPSPlayer::useReleaseTime)
        .field("useState", &FPSPlayer::useState)
        .field("pressButtonUpState", &FPSPlayer::pressButtonUpState)
        .field("objToPickup", &FPSPlayer::objToPickup)
        .field("zoomBtnState", &FPSPlayer::zoomBtnState)
        .field("zoomStopTime", &FPSPlayer::zoomStopTime)
        .field("zoomed", &FPSPlayer::zoomed)
        .field("zoomStart", &FPSPlayer::zoomStart)
        .field("zoomStartState", &FPSPlayer::zoomStartState)
        .field("zoomEndState", &FPSPlayer::zoomEndState)
        .field("zoomEnd", &FPSPlayer::zoomEnd)
        .field("zoomDelay", &FPSPlayer::zoomDelay)
        .field("dzAiming", &FPSPlayer::dzAiming)
        .field("crosshairEnabled", &FPSPlayer::crosshairEnabled)
        .field("crosshairVisibleState", &FPSPlayer::crosshairVisibleState)
        .field("crosshairTextureState", &FPSPlayer::crosshairTextureState)
        .field("useSwapReticle", &FPSPlayer::useSwapReticle)
        .field("aimingReticle", &FPSPlayer::aimingReticle)
        .field("hitmarkerReticle", &FPSPlayer::hitmarkerReticle)
        .field("pickupReticle", &FPSPlayer::pickupReticle)
        .field("swapReticle", &FPSPlayer::swapReticle)
        .field("noPickupReticle", &FPSPlayer::noPickupReticle)
        .field("pickupTex", &FPSPlayer::pickupTex)
        .field("pickupReticleColor", &FPSPlayer::pickupReticleColor)
        .field("reticleColor", &FPSPlayer::reticleColor)
        .field("hitmarkerColor", &FPSPlayer::hitmarkerColor)
        .field("rayMask", &FPSPlayer::rayMask)
        .field("reachDistance", &FPSPlayer::reachDistance)
        .field("camCrosshairPos", &FPSPlayer::camCrosshairPos)
        .field("crosshairPos", &FPSPlayer::crosshairPos)
        .field("raycastCrosshair", &FPSPlayer::raycastCrosshair)
        .field("pickUpBtnState", &FPSPlayer::pickUpBtnState)
        .field("restarting", &FPSPlayer::restarting)
        .field("painLittle", &FPSPlayer::painLittle)
        .field("painBig", &FPSPlayer::painBig)
        .field("painDrown", &FPSPlayer::painDrown)
        .field("gasp", &FPSPlayer::gasp)
        .field("catchBreath", &FPSPlayer::catchBreath)
        .field("die", &FPSPlayer::die)
        .field("dieDrown", &FPSPlayer::dieDrown)
        .field("jumpfx", &FPSPlayer::jumpfx)
        .field("enterBulletTimeFx", &FPSPlayer::enterBulletTimeFx)
        .field("exitBulletTimeFx", &FPSPlayer::exitBulletTimeFx)
        .field("hitMarker", &FPSPlayer::hitMarker)
        .field("blockParticles", &FPSPlayer::blockParticles)
        .field("blockParticlesPos", &FPSPlayer::blockParticlesPos)
        .field("aSources", &FPSPlayer::aSources)
        .field("otherfx", &FPSPlayer::otherfx)
        .field("otherfx2", &FPSPlayer::otherfx2)
        .field("otherfx3", &FPSPlayer::otherfx3)
        .field("hitmarkfx", &FPSPlayer::hitmarkfx)
        .field("bullettimefxstate", &FPSPlayer::bullettimefxstate)
        .field("blockState", &FPSPlayer::blockState)
        .field("blockAngle", &FPSPlayer::blockAngle)
        .field("canBackstab", &FPSPlayer::canBackstab)
        .field("moveCommandedTime", &FPSPlayer::moveCommandedTime)
        .field("menuDisplayed", &FPSPlayer::menuDisplayed)
        .field("menuTime", &FPSPlayer::menuTime)
        .field("pauseTime", &FPSPlayer::pauseTime)
        .field("paused", &FPSPlayer::paused)
        .field("MainMenuComponent", &FPSPlayer::MainMenuComponent)
        .field("pausemenu", &FPSPlayer::pausemenu)
        .field("lose", &FPSPlayer::lose)
        .field("GoldText", &FPSPlayer::GoldText)
        .field("Soldier", &FPSPlayer::Soldier)
        .field("Score", &FPSPlayer::Score)
        .field("ScoreVorna", &FPSPlayer::ScoreVorna)
        .field("lifeplayerbar", &FPSPlayer::lifeplayerbar)
        .field("bulletON", &FPSPlayer::bulletON)
        .field("bulletOFF", &FPSPlayer::bulletOFF)
        .field("iconminigun", &FPSPlayer::iconminigun)
        .field("rpgicon", &FPSPlayer::rpgicon)
        .field("vornas", &FPSPlayer::vornas)
        .field("Vorna0", &FPSPlayer::Vorna0)
        .field("Vorna1", &FPSPlayer::Vorna1)
        .field("Vorna2", &FPSPlayer::Vorna2)
        .field("Vorna3", &FPSPlayer::Vorna3)
        .field("Vorna4", &FPSPlayer::Vorna4)
        .field("reloadbut", &FPSPlayer::reloadbut)
        .field("peeobj", &FPSPlayer::peeobj)
        .field("peedown", &FPSPlayer::peedown)
        .field("peenumber", &FPSPlayer::peenumber)
        .field("peebar", &FPSPlayer::peebar)
        .field("timeLastPee", &FPSPlayer::timeLastPee)
        .field("soccerinit", &FPSPlayer::soccerinit)
        .field("vornabat", &FPSPlayer::vornabat)
        .field("vornaspray", &FPSPlayer::vornaspray)
        .field("brawlactive", &FPSPlayer::brawlactive)
        .field("hittaser", &FPSPlayer::hittaser)
        .field("gethitbool", &FPSPlayer::gethitbool)
        .field("peecola", &FPSPlayer::peecola)
        .field("dinocount", &FPSPlayer::dinocount)
        .field("exitbool", &FPSPlayer::exitbool);
    // Die is registered twice: as a message for the sendMessage calls in ApplyDamage and
    // stepVitals, and as an operation that can be run by name like those below.
    t.message("Die", &FPSPlayer::Die);
    t.operation("Die", &FPSPlayer::Die);
    t.operation("RestartMap", &FPSPlayer::RestartMap);
    t.operation("HealPlayer", &FPSPlayer::HealPlayer);
    t.operation("UpdateHitTime", &FPSPlayer::UpdateHitTime);
    t.operation("UpdateHitmarker", &FPSPlayer::UpdateHitmarker);
    t.operation("Destroysound", &FPSPlayer::Destroysound);
    t.operation("moneysound", &FPSPlayer::moneysound);
}

// Returns the first problem found, or an empty string when the settings can be used.
std::string FPSPlayer::validate() const {
    if (maximumHitPoints <= 0.0F) {
        return fmt::format("maximumHitPoints: expected above 0, got {}", maximumHitPoints);
    }
    // With an interval of 0 or less the timed changes in stepVitals would come on practically
    // every frame.
    if (hungerInterval <= 0.0F || thirstInterval <= 0.0F || starveInterval <= 0.0F || thirstDmgInterval <= 0.0F) {
        return "hungerInterval, thirstInterval, starveInterval, thirstDmgInterval: expected seconds above 0";
    }
    // kickCamera divides by this value.
    if (painScreenKickAmt <= 0.0F) {
        return fmt::format("painScreenKickAmt: expected above 0, got {}", painScreenKickAmt);
    }
    // stepBulletTime returns early at a scale of 0, so slow motion that got down to 0 could not
    // ease back by itself.
    if (bulletTimeSpeed <= 0.0F) {
        return fmt::format("bulletTimeSpeed: expected a time scale above 0, got {}", bulletTimeSpeed);
    }
    return {};
}

// Data that names one of these types can be resolved only once this has run on the registry in
// use.
void registerPlayerTypes(platform::TypeRegistry& registry) {
    platform::registerType<FPSPlayer>(registry, "FPSPlayer");
    platform::registerType<VisibleBody>(registry, "VisibleBody");
    platform::registerType<FirstPersonBody>(registry, "FirstPersonBody");
}

} // namespace game
