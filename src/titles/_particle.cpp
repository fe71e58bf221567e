/*
 * Takes a spark through its life by the timer t: a fade-in during the first 3 seconds, then
 * blinking until it destroys itself. The tint alpha doubles as the on/off state, so there is no
 * separate flag, and setLight() is called with each toggle to keep the child light in step.
 */
#include "titles/_particle.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

namespace game {

void _particle::start() {
    if (!_camera) {
        _camera = platform::Handle<platform::GameObject>(world().find("Main Camera"));
    }
    platform::Random& random = world().random();
    platform::Vec3 e = transform().eulerAngles();
    e.x += random.rangeClosed(-90.0f, 90.0f);
    e.y += random.rangeClosed(-90.0f, 90.0f);
    e.z += random.rangeClosed(-90.0f, 90.0f);
    transform().setEulerAngles(e);
    titles::setTintAlpha(gameObject(), 0.0f);
}

void _particle::setLight(float intensity) {
    if (platform::Transform* child = transform().findChild("Point light")) {
        if (auto* light = child->gameObject().get<platform::Light>()) {
            light->setIntensity(intensity);
        }
    }
}

void _particle::update() {
    const float dt = world().clock().deltaTime();
    t += dt;
    const float alpha = titles::tintAlphaOf(gameObject());
    // Stops at 0.99 because the fade approaches 1 without reaching it; that takes 44 frames from
    // 0.
    if (t < 3.0f && alpha < 0.99f) {
        titles::setTintAlpha(gameObject(), titles::fadeTowards(alpha, 1.0f, 10.0f));
    }
    if (platform::GameObject* camera = _camera.get()) {
        transform().lookAt(camera->transform().position());
        // Comes after lookAt, which sets the facing anew each frame; the tilt has to be added on
        // top every time.
        transform().rotate(platform::kWorldRight, 90.0f);
    }
    if (t > 3.0f) {
        t_blink += dt;
        // The wait shrinks with each blink: 0.2 s, then 0.1 s, then about 0.067 s.
        if (t_blink > 0.2f / static_cast<float>(blink)) {
            t_blink = 0.0f;
            if (titles::tintAlphaOf(gameObject()) > 0.5f) {
                titles::setTintAlpha(gameObject(), 0.0f);
                setLight(0.0f);
                blink += 1;
            } else {
                setLight(0.3f);
                titles::setTintAlpha(gameObject(), 1.0f);
            }
        }
        // blink starts at 1 and rises at each switch-off, so the third one makes it 4 and ends the
        // spark.
        if (blink > 3) {
            world().destroy(gameObject());
        }
    }
}

void _particle::reflect(platform::TypeBuilder<_particle>& t) {
    t.field("_camera", &_particle::_camera)
        .field("t", &_particle::t)
        .field("t_blink", &_particle::t_blink)
        .field("blink", &_particle::blink);
}

} // namespace game
