#pragma once
// A kit object that takes damage by a direct call: the landmine, the falling apple, and the
// game's explosive props. Weapons, projectiles and explosions find it with
// `object.get<kit::DamageReceiver>()`.

#include "platform/core/Math.hpp"

namespace kit {

class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;

    virtual void ApplyDamage(float damage) = 0;
    /// A kit explosion centred at `centre` dealt `damage` (already reduced by the distance).
    /// Receivers that care where a blast came from override this; the default is a plain hit.
    virtual void ApplyExplosionDamage(float damage, platform::Vec3 /*centre*/) { ApplyDamage(damage); }
};

} // namespace kit
