/*
 * Turns one "PickUpItem" message into a stored flag, a sound and the object's removal, after start
 * has reset that flag for the level.
 */
#include "level/PagePickup.hpp"

#include "level/UsablePiece.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

void PagePickup::start() {
    storeKey(world().store(), keys::Page, 0);
}

void PagePickup::PickUpItem() {
    // A repeated message finds the flag set, so storing, sound and removal happen once per object.
    if (mTaken) {
        return;
    }
    mTaken = true;
    platform::World& w = world();
    storeKey(w.store(), keys::Page, 1);
    playUseSound(w, pickupSound, transform().position());
    w.destroy(gameObject());
}

void PagePickup::reflect(platform::TypeBuilder<PagePickup>& t) {
    t.field("pickupSound", &PagePickup::pickupSound);
    t.message("PickUpItem", &PagePickup::PickUpItem);
}

} // namespace game
