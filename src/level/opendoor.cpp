#include "level/opendoor.hpp"

#include "level/UsablePiece.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

namespace game {

void opendoor::start() {
    myTransform = platform::Handle<platform::Transform>(&transform());
}

void opendoor::PickUpItem() {
    const platform::Vec3 at = transform().position();
    if (key) {
        playUseSound(world(), closedSound, at);
    }
    if (!key && !code) {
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
