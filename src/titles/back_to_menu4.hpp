#pragma once
// A "MENU" button back to the title selection screen.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class back_to_menu4 final : public platform::Behaviour {
public:
    void onGUI() override;

    static void reflect(platform::TypeBuilder<back_to_menu4>& t);
};

} // namespace game
