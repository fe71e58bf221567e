#pragma once
// Makes its object's button clickable 1 s after the object is shown (so a tap meant for the screen
// before does not press it).

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class activatenext final : public platform::Behaviour {
public:
    void onEnable() override;

    static void reflect(platform::TypeBuilder<activatenext>& t);

private:
    platform::Routine activate();
};

} // namespace game
