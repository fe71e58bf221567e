#pragma once
// A spent shell thrown out of a gun. The weapon takes it from its pool slot, fills in the
// references below, pushes it out and calls initialize(): the shell then flies free (it keeps
// the player's own speed, so it is not left behind a running player), spins by the weapon's
// shellRotateUp and shellRotateSide, and after the weapon's shellDuration seconds goes back into
// its pool slot.

#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
class Rigidbody;
} // namespace platform

namespace kit {

class ObjectPool;
class PlayerLink;
class WeaponLink;

class ShellCasing : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> playerObj;
    /// The MouseLook's dead-zone aiming flag at the shot.
    bool dzAiming = false;
    platform::Handle<platform::Rigidbody> playerRigidbody;
    /// The weapon that fired.
    platform::Handle<WeaponLink> weapon;
    /// The shell's own body (the weapon pushes it out).
    platform::Handle<platform::Rigidbody> shellRigidbody;
    /// The player's hub.
    platform::Handle<PlayerLink> player;
    platform::Handle<platform::GameObject> weaponObj;
    /// The pool slot it goes back to.
    int poolSlot = 0;

    /// Spin and lifetime used when no weapon is set.
    float rotateUp = 0.25F;
    float rotateSide = 0.25F;
    float lifetime = 5.0F;

    void awake() override;
    void onEnable() override;
    void update() override;

    /// Takes spin and lifetime from the weapon and lets the shell fly.
    void initialize();

    WeaponLink* weaponLink() const;
    PlayerLink* playerLink() const;
    /// Seconds left before the shell goes back to the pool.
    float timeLeft() const { return mTimeLeft; }

    static void reflect(platform::TypeBuilder<ShellCasing>& t);

private:
    void retire();

    platform::Handle<ObjectPool> mPool;
    bool mPoolSearched = false;
    float mTimeLeft = 0.0F;
};

} // namespace kit
