#pragma once
// Arms a climbable edge: anything entering this zone enables the edge's trigger collider.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
class BoxCollider;
}

namespace game {

class EdgeClimbTriggerActivate final : public platform::Behaviour {
public:
    platform::Handle<platform::BoxCollider> triggerToActivate;

    void onTriggerEnter(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<EdgeClimbTriggerActivate>& t);
};

} // namespace game
