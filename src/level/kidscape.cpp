/*
 * Reacts to one tagged collider by recording the event in the key store, then halting and
 * relocating the character it belongs to.
 */
#include "level/kidscape.hpp"

#include "kit/NpcLink.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

void kidscape::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("kid1")) {
        return;
    }
    storeKey(world().store(), keys::Kid, 1);
    // The tagged collider may sit below the character's root, so the link found upwards names the
    // object to move; without a link the collider's own object is moved.
    kit::NpcLink* ai = other.gameObject().getInParent<kit::NpcLink>();
    platform::GameObject& child = ai != nullptr ? ai->gameObject() : other.gameObject();
    if (ai != nullptr) {
        ai->stopAllRoutines();
    }
    // Switched off before the move, so that the agent does not go on steering the position set
    // below.
    if (platform::NavMeshAgent* agent = child.get<platform::NavMeshAgent>()) {
        agent->setEnabled(false);
    }
    child.transform().setPosition(kHidingPlace);
    const auto& children = child.transform().children();
    for (const std::size_t i : {std::size_t{3}, std::size_t{4}}) {
        if (i < children.size()) {
            children[i]->gameObject().setActive(false);
        }
    }
}

void kidscape::reflect(platform::TypeBuilder<kidscape>&) {}

} // namespace game
