#pragma once
// An enemy group or a money object of a map: when it is created it shows or hides its object once,
// by the enemy options and the mode. A group stays only while its option (or the option's survival
// override) is on; money marked `moneybase` is there outside free mode only; other money is left
// as the scene has it.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class wave final : public platform::Behaviour {
public:
    /// A robot group (option "Robot"/"Robot1"); otherwise a zombie group ("Easy"/"Easy1").
    bool robot = false;
    bool money = false;
    /// Money that free mode removes.
    bool moneybase = false;

    void awake() override;

    static void reflect(platform::TypeBuilder<wave>& t);
};

} // namespace game
