#pragma once
// How an NPC actually hurts something: one attack ray (FireOneShot) from its eyes towards where
// it last saw its target, with the damage given by what it strikes, and the burst that follows
// a Fire over the next frames. Vorna's bat and spray set the player's reactions.

#include "platform/core/Math.hpp"
#include "platform/core/Random.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <vector>

namespace game {

class AI;

class NPCAttack : public platform::Behaviour {
public:
    platform::Handle<AI> AIComponent;
    platform::Vec3 targetPos{0.0F};
    float inaccuracy = 0.5F;
    float fireRate = 0.097F;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20.0F;
    float damage = 10.0F;
    bool isMeleeAttack = false;
    float damageAmt = 0.0F;
    bool doneShooting = true;
    int shotsFired = 0;
    bool randBurstState = false;
    int randShotsAmt = 0;
    bool shooting = false;
    bool mFlashState = false;
    platform::Vec3 rayOrigin{0.0F};
    platform::Vec3 targetDir{0.0F, 0.0F, 1.0F};
    bool hitObject = false;
    platform::Handle<platform::GameObject> muzzleFlash;
    float shootStartTime = 0.0F;

    /// One step of the attack: a shot unless one was fired in the last fireRate.
    void Fire();
    /// A single attack ray with its damage.
    void FireOneShot();
    /// Extra shots of a burst: none when randomShots is 0 or less.
    static int drawExtraShots(int randomShots, platform::Random& random);

    void onEnable() override;
    void update() override;
    void lateUpdate() override;

    static void reflect(platform::TypeBuilder<NPCAttack>& t);

private:
    std::vector<platform::RaycastHit> mHits;
};

} // namespace game
