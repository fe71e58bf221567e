#pragma once
// Hides its object a while after it is shown: `bodyStayTime` seconds (1 s for good once
// `cameravorna` is set), counted anew at each showing and checked at each physics step.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class delay final : public platform::Behaviour {
public:
    float startTime = 0.0F;
    float bodyStayTime = 3.0F;
    bool cameravorna = false;

    void onEnable() override;
    void fixedUpdate() override;

    static void reflect(platform::TypeBuilder<delay>& t);
};

} // namespace game
