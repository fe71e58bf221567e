#pragma once
// The title camera: it follows the pointer by a few degrees and shakes while `shake_value` lasts.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class PanWM final : public platform::Behaviour {
public:
    /// Camera shake strength and speed, shared by every instance (the light streak sets them).
    static inline float shake_value = 0.0f;
    static inline float shake_speed = 10.0f;

    /// Degrees the pointer turns the camera at the screen's edge, about y (x) and x (y).
    platform::Vec2 degrees{5.0f, 3.0f};
    platform::Vec2 shake{5.0f, 3.0f};
    float range = 1.0f;
    float t = 0.0f;
    platform::Vec2 mRot{0.0f};

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<PanWM>& t);

private:
    platform::Quat mStart{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace game
