/*
 * Runs a door that both the player and walking NPCs can open. The player's use arrives as
 * PickUpItem; update looks through the navigation agents and calls the same method for the first
 * one heading through the doorway. Both routes share the open, key and code flags, and start must
 * run first to fetch the collider and the navigation system that update relies on. Only PickUpItem
 * shuts the door, since update returns early while it is open.
 */
#include "level/opendoor.hpp"

#include "level/UsablePiece.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

#include <cmath>

namespace game {

void opendoor::start() {
    myTransform = platform::Handle<platform::Transform>(&transform());
    mLeaf = platform::Handle<platform::Collider>(useCollider(gameObject()));
    mNav = world().system<platform::NavSystem>();
}

void opendoor::update() {
    // Without this test an NPC near an open door would shut it, because PickUpItem toggles. A
    // locked door would sound locked on each update.
    if (open || key || code || mNav == nullptr) {
        return;
    }
    if (const platform::Collider* leaf = mLeaf.get(); leaf != nullptr && !leaf->enabled()) {
        return; // still swinging shut
    }
    for (const platform::NavMeshAgent* agent : mNav->agents()) {
        if (npcComingThrough(*agent)) {
            PickUpItem();
            return;
        }
    }
}

bool opendoor::npcComingThrough(const platform::NavMeshAgent& agent) const {
    if (!agent.isOnNavMesh() || agent.isStopped() || !agent.hasPath()) {
        return false;
    }
    // The offset is split into a part across the wall and a part along it, using only x and z, so
    // the reach is a box turned with the door. Height is handled on its own, with one unit allowed
    // up or down.
    const platform::Vec3 d = agent.transform().position() - transform().position();
    if (std::abs(d.y) > 1.0F) {
        return false; // on another floor
    }
    const platform::Vec3 across = transform().forward(); // through the doorway
    const platform::Vec3 along = transform().right();    // along the wall
    const float fromWall = d.x * across.x + d.z * across.z;
    if (std::abs(fromWall) > kNpcReach || std::abs(d.x * along.x + d.z * along.z) > kNpcAside) {
        return false;
    }
    const platform::Vec3 v = agent.velocity();
    // The sign makes approach positive from either side: at fromWall 1 with speed -0.5 across, or
    // at fromWall -1 with speed 0.5, the result is 0.5. Agents that stand still, walk away or pass
    // along the wall stay at or below the 0.1 limit.
    const float towards = -(v.x * across.x + v.z * across.z) * (fromWall < 0.0F ? -1.0F : 1.0F);
    return towards > 0.1F;
}

void opendoor::PickUpItem() {
    const platform::Vec3 at = transform().position();
    if (key) {
        playUseSound(world(), closedSound, at);
    }
    if (!key && !code) {
        // Kept from before the flip, so the clip and the sound below agree on the direction.
        const bool wasOpen = open;
        if (auto* animation = gameObject().get<platform::Animation>()) {
            animation->play(wasOpen ? "FPH_Door_Close" : "FPH_Door_Open");
        }
        open = !open;
        retard();
        playUseSound(world(), wasOpen ? closeSound : openSound, at);
    }
    if (code) {
        playUseSound(world(), closedSound, at);
    }
}

void opendoor::reflect(platform::TypeBuilder<opendoor>& t) {
    t.field("myTransform", &opendoor::myTransform)
        .field("open", &opendoor::open)
        .field("key", &opendoor::key)
        .field("code", &opendoor::code)
        .field("openSound", &opendoor::openSound)
        .field("closeSound", &opendoor::closeSound)
        .field("closedSound", &opendoor::closedSound)
        .field("unlock", &opendoor::unlock);
    t.message("PickUpItem", &opendoor::PickUpItem);
    t.operation("PickUpItem", &opendoor::PickUpItem);
}

} // namespace game
