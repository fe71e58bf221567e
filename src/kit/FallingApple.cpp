/*
 * Lets the apple drop on its first hit: the flag blocks later hits, then the apple is detached,
 * given a moving rigid body and heard.
 */
#include "kit/FallingApple.hpp"

#include "kit/OneShotAudio.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/World.hpp"

namespace kit {

void FallingApple::ApplyDamage(float /*damage*/) {
    if (fallen) {
        return;
    }
    fallen = true;
    // Off the tree first, so the branch no longer carries it.
    transform().setParent(nullptr, true);
    platform::Rigidbody* body = gameObject().get<platform::Rigidbody>();
    // The mass is set only on a body added here; one already on the apple keeps its own.
    if (body == nullptr) {
        body = &gameObject().add<platform::Rigidbody>();
        body->setMass(0.15F);
    }
    body->setUseGravity(true);
    body->setKinematic(false);
    body->wakeUp();
    OneShotAudio::play(world(), fallSound, transform().position());
}

void FallingApple::reflect(platform::TypeBuilder<FallingApple>& t) {
    t.field("fallSound", &FallingApple::fallSound).field("fallen", &FallingApple::fallen);
}

} // namespace kit
