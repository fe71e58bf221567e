#pragma once
// A blinking spark: it fades in facing the camera, then blinks faster and faster with its point
// light and removes itself after its third blink.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class _particle final : public platform::Behaviour {
public:
    /// The object named "Main Camera", found before the first frame when the scene does not set it.
    platform::Handle<platform::GameObject> _camera;
    float t = 0.0f;
    float t_blink = 0.0f;
    int blink = 1;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<_particle>& t);

private:
    void setLight(float intensity);
};

} // namespace game
