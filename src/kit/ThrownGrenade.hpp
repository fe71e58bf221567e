#pragma once
// A thrown hand grenade: a rigid body that bounces off what it hits and, `fuseTime` seconds after
// it was thrown (enabled), explodes (Exploder). The throwing weapon sets the fuse right after it
// takes the grenade from the pool. Afterwards the grenade goes back to its pool slot, or is
// removed when it did not come from the pool.

#include "kit/Exploder.hpp"

#include <string>

namespace platform {
class Rigidbody;
struct Collision;
} // namespace platform

namespace kit {

class ObjectPool;

class ThrownGrenade : public Exploder {
public:
    /// Seconds from the throw to the blast.
    float fuseTime = 3.0F;
    /// Share of the speed into a surface it keeps, bouncing back (0 no bounce, 1 no loss).
    float bounciness = 0.45F;
    /// Share of the speed along a surface it keeps at each bounce.
    float bounceFriction = 0.8F;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    /// A thrown grenade goes off by its fuse alone: hits leave it be.
    void takeDamage(const Hit& /*hit*/) override {}

    /// Seconds since the throw.
    float elapsed() const { return mElapsed; }

    std::string validate() const;
    static void reflect(platform::TypeBuilder<ThrownGrenade>& t);

private:
    void goAway();

    platform::Handle<platform::Rigidbody> mBody;
    platform::Handle<ObjectPool> mPool;
    bool mPoolSearched = false;
    float mElapsed = 0.0F;
};

} // namespace kit
