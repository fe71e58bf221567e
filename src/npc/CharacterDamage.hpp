#pragma once
// An NPC's hit points and what a hit does: turning on the attacker, Vorna's reduced damage and
// reeling, death as a ragdoll (several bodies) or through Die (one body, or a robot), the
// survival-mode gold with its pop-up, bullet time on a kill, and the pee knock-down. Every
// source reaches it through kit::deliverHit (takeDamage) or a body part's ApplyDamage; both run
// ApplyDamage, the one arithmetic.

#include "kit/Damageable.hpp"
#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/Ragdoll.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

#include <vector>

namespace platform {
class GameObject;
class Rigidbody;
class Transform;
} // namespace platform

namespace game {

class AI;

class CharacterDamage : public kit::Damageable {
public:
    platform::Handle<AI> AIComponent;
    float hitPoints = 100.0F;
    /// Base hit points in the scene data; on enable replaced by the starting hit points.
    float initialHitPoints = 100.0F;
    float attackForce = 2.75F;
    bool jumping1 = false;
    float sloMoKillChance = 0.2F;
    bool ragdollActive = false;
    bool ragdollState = false;
    bool down = false;
    bool fall = false;
    bool crawling = false;
    bool die = false;
    bool notParent = false;
    bool removeBody = false;
    bool robot = false;
    platform::Vec3 attackerPos2{0.0F};
    platform::Vec3 attackDir2{0.0F};
    bool explosionCheck = false;
    /// A robot's explosive, set off when it dies.
    platform::Handle<platform::GameObject> exploder;
    /// The weapon the NPC holds, hidden when the ragdoll falls.
    platform::Handle<platform::GameObject> gunObj;
    platform::Handle<platform::GameObject> brawlobj;
    /// The NPC's death cry; NPCs without one fall silently.
    platform::AssetRef dieSound;
    /// Cries when a blow hurts without killing (one at a time).
    std::vector<platform::AssetRef> painSnds;

    /// The one damage receiver.
    void ApplyDamage(float damage, platform::Vec3 attackDir, platform::Vec3 attackerPos, platform::Transform* attacker,
                     bool isPlayer, bool isExplosion, platform::Rigidbody* hitBody, float bodyForce);
    void takeDamage(const kit::Hit& hit) override;
    void Die();
    void RagDollDie(platform::Rigidbody* hitBody, float bodyForce);
    /// The pee knock-down (started on the AI, so that it stops with the AI's routines).
    platform::Routine up();
    platform::Routine jumping();

    /// Starting hit points without drift: base + 2 × "Level" (250 in free mode).
    float startingHitPoints() const;
    /// The ragdoll's bodies (the rigid bodies below the NPC).
    const std::vector<platform::Handle<platform::Rigidbody>>& bodies() const { return mBodies; }
    /// The jointed ragdoll of a character model, when the NPC has one: released, it carries the
    /// bones, and the body parts (kinematic on the bones) ride along.
    platform::Ragdoll* ragdoll() const { return mRagdoll.get(); }

    void onEnable() override;
    void update() override;

    static void reflect(platform::TypeBuilder<CharacterDamage>& t);

private:
    platform::Routine delayhitvorna();
    platform::Routine delaysound();
    /// A flinch that reads: the hit clip and a cry.
    void flinch(AI& ai);
    platform::Routine ApplyForce(platform::Handle<platform::Rigidbody> body);
    void survivalReward(bool byPlayer);
    /// Releases the bodies: the jointed ragdoll goes limp, or the loose bodies stop being kinematic.
    void releaseBodies();
    /// A push on the ragdoll body that carries `part` (the nearest ragdoll bone above it).
    void pushRagdollAt(const platform::Rigidbody& part, platform::Vec3 impulse);
    void leaveRosters();

    float mBaseHitPoints = 100.0F;
    bool mBaseKept = false;
    std::vector<platform::Handle<platform::Rigidbody>> mBodies;
    platform::Handle<platform::Ragdoll> mRagdoll;
};

} // namespace game
