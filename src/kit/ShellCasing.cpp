/*
 * Runs an ejected casing from launch to removal. initialize takes spin and lifetime from the
 * weapon, moves the casing under the pool and adds the carrier's velocity; update then counts the
 * time down and retire hands the object back. The weapon and playerRigidbody handles must be set
 * before initialize, which falls back to the casing's own settings without a weapon.
 */
#include "kit/ShellCasing.hpp"

#include "kit/ObjectPool.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/WeaponLink.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/World.hpp"

namespace kit {

namespace {
/// Radians per second of spin for each unit of the weapon's shell rotation settings.
constexpr float kSpinPerUnit = 40.0F;
} // namespace

void ShellCasing::awake() {
    if (!shellRigidbody.alive()) {
        shellRigidbody = platform::Handle<platform::Rigidbody>(gameObject().get<platform::Rigidbody>());
    }
}

// Gives a reused casing a fresh lifetime. It overwrites mTimeLeft, so initialize has to come after
// enabling for the weapon's shellDuration to hold.
void ShellCasing::onEnable() {
    mTimeLeft = lifetime;
}

WeaponLink* ShellCasing::weaponLink() const {
    return weapon.get();
}

PlayerLink* ShellCasing::playerLink() const {
    return player.get();
}

void ShellCasing::initialize() {
    float up = rotateUp;
    float side = rotateSide;
    mTimeLeft = lifetime;
    if (const WeaponLink* w = weaponLink()) {
        up = w->shellRotateUp;
        side = w->shellRotateSide;
        mTimeLeft = w->shellDuration;
    }
    // Searched once per casing, even when nothing is found; a pool created later is not picked up.
    if (!mPoolSearched) {
        mPoolSearched = true;
        mPool = platform::Handle<ObjectPool>(ObjectPool::find(world()));
    }
    // Free of the weapon, so it does not follow the view.
    if (ObjectPool* pool = mPool.get(); pool != nullptr && transform().parent() != &pool->transform()) {
        transform().setParent(&pool->transform(), true);
    }
    platform::Rigidbody* body = shellRigidbody.get();
    if (body == nullptr) {
        return;
    }
    if (const platform::Rigidbody* carrier = playerRigidbody.get()) {
        // Added to the velocity the body already has, so a second call would add the carrier's
        // motion twice.
        body->setVelocity(body->velocity() + carrier->velocity());
    }
    platform::Random& random = world().random();
    // With up and side at 1, the casing spins 20 to 40 rad/s about its own x axis and up to 40
    // either way about y.
    const platform::Vec3 spin{random.rangeClosed(0.5F, 1.0F) * up, random.rangeClosed(-1.0F, 1.0F) * side, 0.0F};
    body->setAngularVelocity(transform().rotation() * (spin * kSpinPerUnit));
}

void ShellCasing::update() {
    mTimeLeft -= world().clock().deltaTime();
    if (mTimeLeft <= 0.0F) {
        retire();
    }
}

void ShellCasing::retire() {
    // The lifetime can run out without initialize having been called, so the pool may still need
    // finding.
    if (!mPoolSearched) {
        mPoolSearched = true;
        mPool = platform::Handle<ObjectPool>(ObjectPool::find(world()));
    }
    // Slot 0 means the casing belongs to no pool slot; it is then only switched off, not
    // destroyed.
    if (ObjectPool* pool = mPool.get(); pool != nullptr && poolSlot != 0) {
        pool->recycle(gameObject(), poolSlot);
    } else {
        gameObject().setActive(false);
    }
}

void ShellCasing::reflect(platform::TypeBuilder<ShellCasing>& t) {
    t.field("playerObj", &ShellCasing::playerObj)
        .field("dzAiming", &ShellCasing::dzAiming)
        .field("playerRigidbody", &ShellCasing::playerRigidbody)
        .field("weapon", &ShellCasing::weapon)
        .field("shellRigidbody", &ShellCasing::shellRigidbody)
        .field("player", &ShellCasing::player)
        .field("weaponObj", &ShellCasing::weaponObj)
        .field("poolSlot", &ShellCasing::poolSlot)
        .field("rotateUp", &ShellCasing::rotateUp)
        .field("rotateSide", &ShellCasing::rotateSide)
        .field("lifetime", &ShellCasing::lifetime);
}

} // namespace kit
