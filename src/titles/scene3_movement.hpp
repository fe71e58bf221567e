#pragma once
// A copy of a light line: it wiggles and drifts along its own forward axis, more slowly as it goes.
// "unfocused_lines" move at once, "unfocused_lines_2" after 1 s and "lines" after 2 s.

#include "platform/data/ReflectFwd.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class scene3_movement final : public platform::Behaviour {
public:
    float t = 1.0f;
    platform::Vec3 start_rot{0.0f};
    float extra_force = 0.99f;
    bool coll = false;
    float wiggle_x = 0.0f;
    float wiggle_y = 0.0f;
    float wiggle_z = 0.0f;
    float time_c = 0.0f;
    /// Kept for the scene data; nothing reads them.
    platform::Handle<platform::Transform> collide_p;
    platform::Handle<platform::LensFlare> lf;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<scene3_movement>& t);
};

} // namespace game
