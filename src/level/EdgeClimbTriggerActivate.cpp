/*
 * Switches on one box collider when any collider enters this zone, whatever its tag; a dead handle
 * is ignored, and nothing here switches it off again.
 */
#include "level/EdgeClimbTriggerActivate.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"

namespace game {

void EdgeClimbTriggerActivate::onTriggerEnter(platform::Collider&) {
    if (platform::BoxCollider* edge = triggerToActivate.get()) {
        edge->setEnabled(true);
    }
}

void EdgeClimbTriggerActivate::reflect(platform::TypeBuilder<EdgeClimbTriggerActivate>& t) {
    t.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

} // namespace game
