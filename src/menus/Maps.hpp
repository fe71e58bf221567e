#pragma once
// On the map-choice screen: opens the non-stop mode once it is earned, keeps the unlock counter
// in range and shows the check marks of the three enemy options.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class Maps final : public platform::Behaviour {
public:
    /// The lock cover over the non-stop button.
    platform::Handle<platform::GameObject> UnlockNonstopmode;
    /// The "on" and "off" marks of the zombie ("Easy"), robot ("Robot") and Vorna ("Vorna")
    /// options.
    platform::Handle<platform::GameObject> Easycheck;
    platform::Handle<platform::GameObject> Easycheck2;
    platform::Handle<platform::GameObject> Easyrobotcheck;
    platform::Handle<platform::GameObject> Easyrobotcheck2;
    platform::Handle<platform::GameObject> Easyvornacheck;
    platform::Handle<platform::GameObject> Easyvornacheck2;

    void update() override;

    static void reflect(platform::TypeBuilder<Maps>& t);
};

} // namespace game
