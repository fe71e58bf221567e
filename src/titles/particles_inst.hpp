#pragma once
// Spawns the blinking sparks: three kinds, each at its own interval, scattered around the spawner.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class particles_inst final : public platform::Behaviour {
public:
    float t1 = 0.0f;
    float t2 = 0.0f;
    float t3 = 0.0f;
    platform::TemplateRef particle1;
    platform::TemplateRef particle2;
    platform::TemplateRef particle3;

    void update() override;

    static void reflect(platform::TypeBuilder<particles_inst>& t);

private:
    void spawn(const platform::TemplateRef& prototype, platform::Vec3 offset);
};

} // namespace game
