#pragma once
// Places the child: when created, activates one of its four placements, chosen at random.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class kidposition final : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> kid;
    platform::Handle<platform::GameObject> kid2;
    platform::Handle<platform::GameObject> kid3;
    platform::Handle<platform::GameObject> kid4;

    void awake() override;

    static void reflect(platform::TypeBuilder<kidposition>& t);
};

} // namespace game
