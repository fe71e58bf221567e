#pragma once
// A physical projectile of the player's projectile weapons: an arrow, a thrown knife (`knife`:
// 1000 on a body part, a metal ring) or a pupkin weapon's thrown object (`pupkinweapon`: sets off
// its own explosive on impact and does not stick). Physics carries it; each frame it turns along
// its flight and looks a short ray ahead (longer the harder the shot: hitCheckDist ×
// (1 + 3 × velFactor)). A hit deals damage + damageAddAmt through the one damage entry point,
// pushes the struck body, sticks the projectile to what it struck (it moves with it, and drops
// when that collider is switched off) and returns it to the pool `waitDuration` seconds later, or
// 3 s after a launch that hit nothing.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
class BoxCollider;
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
} // namespace platform

namespace kit {
class AmmoCrate;
class ImpactEffects;
class ObjectPool;
class PlayerCameraRig;
class PlayerLink;
} // namespace kit

namespace game {

class ArrowObject : public platform::Behaviour {
public:
    /// Seconds of flight without a hit before the projectile goes back to the pool.
    static constexpr float kFlightTime = 3.0F;
    /// What a thrown knife deals to a body part.
    static constexpr float kKnifeDamage = 1000.0F;
    /// A knife in a body part divides its NPC's walking and running speeds by this.
    static constexpr float kKnifeSlowdown = 1.2F;

    platform::Handle<platform::Rigidbody> myRigidbody;
    platform::Handle<platform::MeshRenderer> myMeshRenderer;
    platform::Handle<platform::MeshRenderer> myMeshRenderer2;
    /// The projectile has hit something.
    bool hit = false;
    /// The projectile has come loose and falls freely.
    bool falling = false;
    float damage = 50.0F;
    /// Bonus damage at full draw.
    float damageAdd = 20.0F;
    /// Impulse given to a struck body along the flight.
    float force = 3.0F;
    /// Bonus of this shot: the weapon's draw multiplier × damageAdd.
    float damageAddAmt = 0.0F;
    platform::Handle<kit::PlayerLink> FPSPlayerComponent;
    platform::Handle<kit::AmmoCrate> AmmoPickupComponent;
    float hitTime = 0.0F;
    float startTime = 0.0F;
    /// Seconds a stuck projectile stays before it goes back to the pool.
    float waitDuration = 30.0F;
    /// The pool slot it returns to.
    int objectPoolIndex = 0;
    platform::Handle<platform::Collider> hitCol;
    platform::Handle<platform::BoxCollider> myBoxCol;
    /// The anchor made at the hit point; the projectile hangs under it.
    platform::Handle<platform::GameObject> emptyObject;
    /// Local scale and collider size restored at launch.
    platform::Vec3 scale{1.0F};
    platform::Vec3 initialColSize{0.05F, 0.05F, 0.8F};
    /// Base look-ahead, metres.
    float hitCheckDist = 0.4F;
    platform::LayerMask rayMask = platform::LayerMask::all();
    /// Speed factor of this shot (the weapon's draw multiplier).
    float velFactor = 0.0F;
    /// Seconds after launch before an arrow shows.
    float visibleDelay = 0.0F;
    bool pupkinweapon = false;
    bool knife = false;
    platform::Handle<kit::ImpactEffects> WeaponEffectsComponent;
    platform::Handle<kit::PlayerCameraRig> CameraControlComponent;
    platform::Handle<platform::GameObject> weaponObj;

    void awake() override;
    void start() override;
    /// A launch: the pool switched the projectile on. It is prepared and takes the draw of the
    /// weapon in the player's hands.
    void onEnable() override;
    void update() override;

    void InitializeProjectile();
    void DeleteEmptyObj();
    /// The look-ahead length of this shot.
    float lookAhead() const { return hitCheckDist * (1.0F + 3.0F * velFactor); }
    /// The damage of this shot.
    float shotDamage() const { return damage + damageAddAmt; }

    std::string validate() const;
    static void reflect(platform::TypeBuilder<ArrowObject>& t);

private:
    void findRig();
    void takeDraw();
    bool passesThrough(const platform::Collider& collider) const;
    void resolveHit(const platform::RaycastHit& rayHit);
    void dealDamage(platform::GameObject& struck, platform::Vec3 point);
    void returnToPool();
    void showModel(bool shown);

    std::vector<platform::RaycastHit> mRayHits;
};

} // namespace game
