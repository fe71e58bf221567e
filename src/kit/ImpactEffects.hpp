#pragma once
// The player's hit effects, on the weapon-rig object: impact particles by surface, bullet marks,
// the explosion effects (normal and pupkin), the clip lists other components play on hits, and
// the attack-busy flag and counter shared by punches, hits and kicks.
//
// Surfaces go by the struck object's tag: "Flesh" (blood), "Water" (splash), "Metal" (sparks),
// "Wood" (splinters), anything else (dust). Every effect object is made once, when the
// component starts, and reused: the newest impact or mark takes the place of the oldest.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <array>
#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class AudioSource;
class Collider;
class GameObject;
class Light;
class ParticleEmitter;
class Transform;
} // namespace platform

namespace kit {

class PlayerCameraRig;

class ImpactEffects : public platform::Behaviour {
public:
    enum class Surface { flesh, water, metal, wood, other };

    // ---- attack-busy rule: every melee attack of the player (punch, kick, being hit) calls
    // beginAttack when it starts and endAttack when it ends; no attack starts while the flag is set.
    bool finishsound = false;
    int finishsoundnumber = 0;

    /// Played by others: at a dying NPC (flesh) and on a thrown knife's hit (stone).
    std::vector<platform::AssetRef> fleshImpactSounds;
    std::vector<platform::AssetRef> stoneImpactSounds;
    /// Played with the explosion effects (none: silent).
    platform::AssetRef explosionSound;
    platform::AssetRef pupkinExplosionSound;

    int impactEmitterCount = 8;
    int maxBulletMarks = 32;
    /// Metres across.
    float bulletMarkSize = 0.08F;
    float bulletMarkLifetime = 12.0F;
    float bulletMarkFadeTime = 2.0F;
    float explosionLightIntensity = 8.0F;
    /// Seconds the explosion's flash takes to fade.
    float explosionLightTime = 0.35F;
    /// The scorch an explosion leaves on the ground below it: metres across, seconds it stays
    /// (then it fades like a bullet mark).
    float scorchSize = 2.4F;
    float scorchLifetime = 20.0F;
    /// The jolt of the main camera at an explosion: metres at the centre, falling off to nothing
    /// at `shakeRadius`, for `shakeTime` seconds.
    float shakeStrength = 0.15F;
    float shakeRadius = 20.0F;
    float shakeTime = 0.6F;

    void start() override;
    void update() override;
    void onDestroy() override;

    /// Impact particles at `point`, facing along `normal`. Melee swings and projectiles
    /// (`meleeOrProjectile`) and NPC attacks make a smaller burst.
    void showImpact(const platform::Collider& collider, platform::Vec3 point, bool npcAttack, bool meleeOrProjectile,
                    platform::Vec3 normal);
    /// A dark mark on the struck surface, moving with the struck object, fading after its
    /// lifetime. Melee hits, triggers, flesh and water get none.
    void placeBulletMark(const platform::RaycastHit& hit, bool melee);
    void showExplosionEffect(platform::Vec3 position);
    void showPupkinExplosionEffect(platform::Vec3 position);

    /// A random clip of each list (the world's generator), or null when the list is empty.
    const platform::AssetRef* fleshImpactSound();
    const platform::AssetRef* stoneImpactSound();

    /// An attack starts: the counter goes up by one and the flag is set.
    void beginAttack();
    /// An attack ends: the counter goes down by one (never below 0); at 0 the flag clears.
    void endAttack();
    bool attackBusy() const { return finishsound; }

    static Surface surfaceOf(const platform::GameObject& object);
    /// The mark placed last, or null.
    platform::GameObject* lastBulletMark() const;
    /// Marks made (placed or waiting); never more than maxBulletMarks.
    int bulletMarkCount() const { return static_cast<int>(mMarks.size()); }

    std::string validate() const;
    static void reflect(platform::TypeBuilder<ImpactEffects>& t);

private:
    struct Blast {
        platform::Handle<platform::ParticleEmitter> emitter;
        platform::Handle<platform::ParticleEmitter> smoke;
        platform::Handle<platform::GameObject> scorch;
        platform::Handle<platform::Light> light;
        platform::Handle<platform::AudioSource> audio;
        float timeLeft = 0.0F;
    };
    /// A chain sets one off every 0.2 s and each shows for about a second.
    static constexpr int kBlastsPerKind = 6;

    bool ensureBuilt();
    void build();
    platform::GameObject& makeChild(const char* name, platform::Transform* parent);
    platform::GameObject* makeMark();
    void makeBlast(Blast& blast, bool pupkin);
    void showBlast(std::array<Blast, kBlastsPerKind>& blasts, int& next, platform::Vec3 position);
    void placeScorch(Blast& blast, platform::Vec3 position);
    void shakeCamera(platform::Vec3 position);

    platform::Handle<platform::GameObject> mContainer;
    platform::Handle<PlayerCameraRig> mRig;
    std::vector<platform::RaycastHit> mGroundHits;
    platform::Handle<platform::Transform> mMarkHome;
    std::vector<platform::Handle<platform::ParticleEmitter>> mImpacts;
    int mNextImpact = 0;
    std::vector<platform::Handle<platform::GameObject>> mMarks;
    int mNextMark = 0;
    int mLastMark = -1;
    std::array<Blast, kBlastsPerKind> mBlasts{};
    std::array<Blast, kBlastsPerKind> mPupkinBlasts{};
    int mNextBlast = 0;
    /// Degrees the last scorch was turned about the ground's normal.
    float mScorchTurn = 0.0F;
    int mNextPupkinBlast = 0;
};

} // namespace kit
