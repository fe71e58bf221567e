#pragma once
// The title selection screen: five buttons, "scene 1" to "scene 5", that open the title scenes at
// build positions 1 to 5.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class scenes_control final : public platform::Behaviour {
public:
    void onGUI() override;

    static void reflect(platform::TypeBuilder<scenes_control>& t);
};

} // namespace game
