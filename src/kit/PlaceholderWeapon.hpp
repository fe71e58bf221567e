#pragma once
// A working stand-in for the game's weapon, so the kit runs on its own (the range scene, the kit's
// tests): fires on the fire input at its fire rate (the shot clip and a ray from the camera that
// shows an impact and damages kit receivers), keeps a magazine and a reserve and reloads, throws
// off-hand grenades, and builds a simple model from primitives. Lives on each weapon object.

#include "kit/WeaponLink.hpp"

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class AudioSource;
class GameObject;
class Transform;
} // namespace platform

namespace kit {

class AimZoom;
class ImpactEffects;
class InputMapper;
class PlayerMotor;
class WeaponInventory;

class PlaceholderWeapon final : public WeaponLink {
public:
    float damage = 10.0F;
    /// Ray length (m); the reach of a melee weapon.
    float range = 100.0F;
    /// Push given to a struck rigid body.
    float force = 200.0F;
    /// Spread of each ray, degrees.
    float shotSpread = 0.5F;
    float reloadTime = 1.75F;
    float readyTime = 0.6F;
    /// What the shots hit (not the player's own layers 11 and 20).
    platform::LayerMask bulletMask{~((1U << 11) | (1U << 20))};
    platform::AssetRef fireSnd;
    platform::AssetRef reloadSnd;
    platform::AssetRef noammoSnd;
    platform::AssetRef readySnd;
    /// The model built at creation: "pistol", "shotgun", "smg", "rifle", "sniper", "knife", "bow",
    /// "katana", "grenade", "shield", "bottle", "fists" or "none".
    std::string model = "rifle";
    platform::Color modelColor{0.22F, 0.22F, 0.24F, 1.0F};

    // Running state.
    /// The muzzle flash shows (for 0.05 s after each shot).
    bool muzzleFlash = false;
    bool reloading = false;
    float startTime = 0.0F;
    float readyTimeAmt = 0.0F;
    int shotsFired = 0;
    /// Where the last ray struck (zero when it missed), and what.
    platform::Vec3 lastHitPoint{0.0F};
    platform::Handle<platform::GameObject> lastHitObject;

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    void InitializeWeapon() override;
    bool CheckForReload() override;
    void CancelWeaponPull() override;

    /// The weapon is drawn and may act.
    bool ready() const;
    /// Fires one shot now (no checks): spends a round and casts the rays.
    void Fire();

    static void reflect(platform::TypeBuilder<PlaceholderWeapon>& t);
    std::string validate() const;

private:
    void findLinks();
    void buildModel();
    void castShot(const platform::Transform& from);
    void startReload();
    void updateReadout();
    void throwOffhand();
    platform::Routine reload();

    platform::Handle<WeaponInventory> mInventory;
    platform::Handle<platform::GameObject> mPlayer;
    platform::Handle<InputMapper> mInput;
    platform::Handle<AimZoom> mAimZoom;
    platform::Handle<PlayerMotor> mMotor;
    platform::Handle<ImpactEffects> mEffects;
    platform::Handle<platform::Transform> mCamera;
    platform::Handle<platform::AudioSource> mFireSource;
    platform::Handle<platform::AudioSource> mOtherSource;
    float mNextFire = 0.0F;
    float mFlashEnd = 0.0F;
    bool mLinked = false;
};

} // namespace kit
