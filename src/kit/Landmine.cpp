/*
 * Runs a mine in two steps: setOff, reached from damage or a trigger contact, starts a countdown,
 * and update spends it and calls the inherited explode. The triggered and exploded flags gate both
 * steps, and onEnable clears them so that a mine switched on again starts fresh.
 */
#include "kit/Landmine.hpp"

#include "kit/OneShotAudio.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/World.hpp"

namespace kit {

void Landmine::onEnable() {
    triggered = false;
    exploded = false;
}

void Landmine::ApplyDamage(float /*damage*/) {
    setOff();
}

void Landmine::onTriggerEnter(platform::Collider& other) {
    if (triggerLayers.contains(other.gameObject().layer())) {
        setOff();
    }
}

void Landmine::setOff() {
    // A second hit during the countdown returns here, so it neither restarts the delay nor repeats
    // the sound.
    if (triggered || exploded || !isActiveAndEnabled()) {
        return;
    }
    triggered = true;
    mCountdown = detonationDelay;
    OneShotAudio::play(world(), armSound, transform().position());
}

void Landmine::update() {
    if (!triggered || exploded) {
        return;
    }
    // Never within the call that set it off: a blast's damage sets off the next mine a frame on.
    mCountdown -= world().clock().deltaTime();
    // With a delay of 0.25 and frames of 0.1 s the countdown goes 0.15, 0.05, -0.05 and the third
    // update explodes.
    if (mCountdown <= 0.0F) {
        explode();
        gameObject().setActive(false);
    }
}

std::string Landmine::validate() const {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(detonationDelay >= 0.0F)) {
        return "detonationDelay must be at least 0 seconds";
    }
    return Exploder::validate();
}

void Landmine::reflect(platform::TypeBuilder<Landmine>& t) {
    reflectExplosion(t);
    t.field("triggerLayers", &Landmine::triggerLayers)
        .field("detonationDelay", &Landmine::detonationDelay)
        .field("armSound", &Landmine::armSound)
        .field("triggered", &Landmine::triggered);
}

} // namespace kit
