#pragma once
// The orbiting title camera: it creeps towards the object "tc" while looking at it, then swings
// half a turn around it, fast at first and slowing to a stop. Draws the "MENU" button.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

// The leading underscore is the title sequence's own name for it (scene data names the type).
class _Camera final : public platform::Behaviour { // NOLINT(bugprone-reserved-identifier)
public:
    /// How far the camera has turned, shared by every instance (the unfolding text waits for it).
    static inline float angle = 0.0f;

    /// The object named "tc", found before the first frame when the scene does not set it.
    platform::Handle<platform::GameObject> tc;
    float delay = 2.0f;
    float t = 0.0f;
    platform::Vec3 st_pos{0.0f};

    void start() override;
    void update() override;
    void onGUI() override;

    static void reflect(platform::TypeBuilder<_Camera>& t);
};

} // namespace game
