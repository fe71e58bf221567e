#pragma once
// Opens and closes a panel of the same screen (the settings page, the credits): buttons call
// MenuPanel.Show and MenuPanel.Hide.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class MenuPanel final : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> panel;

    void Show();
    void Hide();

    static void reflect(platform::TypeBuilder<MenuPanel>& t);
};

} // namespace game
