#pragma once
// One blow dealt to something that can take damage: what every weapon, projectile, kick, fall
// and explosion hands to a kit::Damageable (see Damageable.hpp). Small and JSON-free, so any
// component header may include it.

#include "platform/core/Math.hpp"
#include "platform/scene/Handle.hpp"

#include <cstdint>

namespace platform {
class GameObject;
}

namespace kit {

enum class HitKind : std::uint8_t { Bullet, Melee, Explosion, Fall, Fire, Projectile };

struct Hit {
    /// Damage points.
    float amount = 0.0F;
    /// Who dealt it; may be empty or gone by the time the receiver looks.
    platform::Handle<platform::GameObject> attacker{};
    /// World point struck.
    platform::Vec3 point{0.0F};
    /// Direction the blow travelled (unit, or zero when it has none, as for a blast).
    platform::Vec3 direction{0.0F};
    /// Where the attacker stood when it struck (a blast: its centre).
    platform::Vec3 origin{0.0F};
    HitKind kind = HitKind::Bullet;
    /// The player dealt it.
    bool fromPlayer = false;
    /// The collider object struck (a body part), if any.
    platform::Handle<platform::GameObject> body{};
    /// Push given to the struck body.
    float force = 0.0F;
};

} // namespace kit
