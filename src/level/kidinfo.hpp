#pragma once
// A hint zone near the child: when the player's body walks in, the hint and its signal show; the
// hint hides again 10 s later while the signal stays.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class kidinfo final : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> info;
    platform::Handle<platform::GameObject> signal;

    void onTriggerEnter(platform::Collider& other) override;

    static void reflect(platform::TypeBuilder<kidinfo>& t);

private:
    platform::Routine hideInfo();
};

} // namespace game
