#pragma once
// One typed letter: it fades in while tipping upright and bobbing, stays, then tips back and fades
// out between 4 and 5 seconds.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class t_l_script final : public platform::Behaviour {
public:
    /// Its start height.
    float y = 0.0f;
    float t = 0.0f;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<t_l_script>& t);
};

} // namespace game
