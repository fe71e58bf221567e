/*
 * Keeps a list of handles to the NPCs in play and runs two jobs over it: choosing a target for one
 * NPC and sending orders to the followers. Handles go dead when their objects vanish, so the list
 * is pruned before it is added to, handed out or used for orders, while the target search skips
 * dead entries itself. The search returns nothing: it writes its choice into the searching
 * NpcLink, or leaves that NPC's target as it was. The player's handle is cached and looked up
 * again when it goes dead.
 */
#include "kit/FactionRoster.hpp"

#include "kit/NpcLink.hpp"
#include "kit/PlayerMotor.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace kit {

namespace {

/// Share of the capsule's height at which NPCs aim at the player.
constexpr float kPlayerAimShare = 0.25F;
/// Prone shortens the sneak range a further quarter.
constexpr float kProneFactor = 0.75F;
/// Seconds between searches for a missing player.
constexpr float kPlayerSearchInterval = 1.0F;

} // namespace

// Compares the objects behind the handles, so a second call for the same NPC finds it and adds
// nothing.
void FactionRoster::registerNpc(NpcLink& npc) {
    prune();
    const bool known =
        std::any_of(mNpcs.begin(), mNpcs.end(), [&npc](const platform::Handle<NpcLink>& h) { return h.get() == &npc; });
    if (!known) {
        mNpcs.emplace_back(&npc);
    }
}

void FactionRoster::unregisterNpc(const NpcLink& npc) {
    // Clears dead entries in the same pass; an NPC that is not listed is simply not found.
    std::erase_if(mNpcs, [&npc](const platform::Handle<NpcLink>& h) { return !h.alive() || h.get() == &npc; });
}

// The reference is to the roster's own list, so registering or unregistering an NPC while walking
// it invalidates iterators.
const std::vector<platform::Handle<NpcLink>>& FactionRoster::npcs() {
    prune();
    return mNpcs;
}

void FactionRoster::prune() {
    std::erase_if(mNpcs, [](const platform::Handle<NpcLink>& h) { return !h.alive(); });
}

bool FactionRoster::isEnemyFaction(int own, int other) {
    switch (own) {
    case 1:
        return other == 2 || other == 3;
    case 2:
        return other == 1 || other == 3;
    case 3:
        return other == 1 || other == 2;
    default:
        return false;
    }
}

PlayerMotor* FactionRoster::playerMotor() {
    if (PlayerMotor* p = player.get()) {
        return p;
    }
    const float now = world().clock().time();
    // The last search time starts far in the past, so the first call searches at once. After a
    // miss at 10.0 s, calls return null until 11.0 s.
    if (now - mLastPlayerSearch >= kPlayerSearchInterval) {
        mLastPlayerSearch = now;
        player = platform::Handle<PlayerMotor>(world().findObjectOfType<PlayerMotor>());
    }
    return player.get();
}

void FactionRoster::findClosestTarget(platform::GameObject& npcObject, NpcLink& npc, platform::Vec3 position,
                                      float range, int factionNum) {
    // 1. The player against the sneak-reduced range.
    PlayerMotor* motor = playerMotor();
    // Infinity stands for no player: the player then counts as out of reach and any candidate as
    // nearer.
    float playerDistance = platform::kInfinity;
    float sneakRange = range;
    if (motor != nullptr) {
        playerDistance = platform::distance(position, motor->transform().position());
        if (!npc.heardPlayer) {
            // With range 40 and sneakRangeMod 0.5, a crouching player counts within 20 and a prone
            // one within 15.
            if (motor->prone) {
                sneakRange = range * npc.sneakRangeMod * kProneFactor;
            } else if (motor->crouched) {
                sneakRange = range * npc.sneakRangeMod;
            }
        }
    }

    // 2. The nearest enemy NPC closer than the range.
    NpcLink* candidate = nullptr;
    float candidateDistance = platform::kInfinity;
    for (const platform::Handle<NpcLink>& h : mNpcs) {
        NpcLink* other = h.get();
        if (other == nullptr || other == &npc || &other->gameObject() == &npcObject) {
            continue;
        }
        if (!other->isActiveAndEnabled() || !isEnemyFaction(factionNum, other->factionNum) || other->npcUnhurtable()) {
            continue;
        }
        const float d = platform::distance(position, other->npcPosition());
        // Both tests are strict: an enemy exactly at the range is left out, and of two equally
        // near the earlier registered one stays.
        if (d < range && d < candidateDistance) {
            candidate = other;
            candidateDistance = d;
        }
    }

    // 3. A candidate, unless the player is the better target.
    const bool playerOutOfReach = playerDistance >= sneakRange;
    const bool candidateNearer = candidate != nullptr && candidateDistance <= playerDistance;
    // Being out of reach outweighs being nearer: with range 30, a sneak range of 15, the player at
    // 20 and an enemy NPC at 25, the NPC is taken. A hunter skips this branch and takes the player
    // at whatever distance.
    if ((factionNum == 1 || playerOutOfReach || candidateNearer) && !npc.huntPlayer) {
        if (candidate != nullptr) {
            npc.TargetAIComponent = platform::Handle<NpcLink>(candidate);
            platform::Transform* t = candidate->myTransform.get();
            npc.target = platform::Handle<platform::Transform>(t != nullptr ? t : &candidate->transform());
            npc.targetEyeHeight = candidate->eyeHeight;
            npc.lastVisibleTargetPosition = candidate->aimPoint();
        }
        return;
    }

    // 4. The player.
    if (motor == nullptr) {
        return;
    }
    // Cleared so that no earlier NPC target remains beside the player's transform.
    npc.TargetAIComponent = nullptr;
    npc.target = platform::Handle<platform::Transform>(&motor->transform());
    const platform::CapsuleCollider* capsule = motor->capsule();
    const float height = capsule != nullptr ? capsule->height() : motor->currentHeight();
    npc.targetEyeHeight = kPlayerAimShare * height;
}

void FactionRoster::MoveFolowingNpcs(platform::Vec3 point) {
    prune();
    // Indexed: an order may make an NPC register or leave.
    for (std::size_t i = 0; i < mNpcs.size(); ++i) {
        NpcLink* npc = mNpcs[i].get();
        // Handles are read afresh on each turn, since an earlier order may have removed an NPC.
        if (npc != nullptr && npc->followPlayer && npc->isActiveAndEnabled()) {
            npc->GoToPosition(point, true);
        }
    }
}

FactionRoster* FactionRoster::find(const platform::World& world) {
    platform::GameObject* manager = world.find("NPC Manager");
    return manager != nullptr ? manager->get<FactionRoster>() : nullptr;
}

void FactionRoster::reflect(platform::TypeBuilder<FactionRoster>& t) {
    t.field("player", &FactionRoster::player);
}

} // namespace kit
