#pragma once
// A button that opens another screen by name (the shop from the map choice and the level
// selects): OpenScene.Open.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace game {

class OpenScene final : public platform::Behaviour {
public:
    std::string scene;

    void Open();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<OpenScene>& t);
};

} // namespace game
