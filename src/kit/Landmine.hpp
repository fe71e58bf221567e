#pragma once
// A mine: any hit (takeDamage, ApplyDamage) sets it off, and so does a character stepping into
// (a collider on one of `triggerLayers`, the player's and the NPCs' by default). It clicks
// (`armSound`), explodes `detonationDelay` seconds later (Exploder) and is switched off.

#include "kit/Exploder.hpp"

#include <string>

namespace kit {

class Landmine : public Exploder {
public:
    /// Layers whose colliders set the mine off by entering its trigger: the player (11, 20) and
    /// NPC bodies (13).
    platform::LayerMask triggerLayers{(1U << 11) | (1U << 13) | (1U << 20)};
    float detonationDelay = 0.25F;
    platform::AssetRef armSound;
    /// Set off and waiting for the blast.
    bool triggered = false;

    void onEnable() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;

    /// The amount does not matter: any hit sets the mine off.
    void ApplyDamage(float damage);
    void takeDamage(const Hit& hit) override { ApplyDamage(hit.amount); }
    /// Sets the mine off (once).
    void setOff();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<Landmine>& t);

private:
    float mCountdown = 0.0F;
};

} // namespace kit
