#pragma once
// On each level-select screen: hides the lock covers of the levels that are open.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <array>

namespace game {

class Levels final : public platform::Behaviour {
public:
    /// ButtonK covers the button of level 10·map + K + 1.
    platform::Handle<platform::GameObject> Button00;
    platform::Handle<platform::GameObject> Button01;
    platform::Handle<platform::GameObject> Button02;
    platform::Handle<platform::GameObject> Button03;
    platform::Handle<platform::GameObject> Button04;
    platform::Handle<platform::GameObject> Button05;
    platform::Handle<platform::GameObject> Button06;
    platform::Handle<platform::GameObject> Button07;
    platform::Handle<platform::GameObject> Button08;
    platform::Handle<platform::GameObject> Button09;

    /// Covers are only ever hidden; level L is open when "LevelUnlock" is at least L.
    void update() override;

    static void reflect(platform::TypeBuilder<Levels>& t);

private:
    std::array<platform::Handle<platform::GameObject>*, 10> covers();
};

} // namespace game
